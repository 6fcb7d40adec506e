#include "screens/LocalizeText.hpp"

#include "ScreenFixture.hpp"
#include "engine/locale/RightToLeftText.hpp"

namespace yut::test {
namespace {

class LocalizeTextTest : public ScreenFixture {};

TEST_F(LocalizeTextTest, ArabicAssignmentsAreStoredInDisplayFormFromTheAssignedValue) {
    auto* text = Make<LocalizeText>(*canvas, "Label", {0, 0, 300, 40});
    const std::string arabic = "مرحبا";
    const std::string shown = engine::RightToLeftText::DisplayForm(arabic);
    ASSERT_NE(shown, arabic);

    text->SetText(arabic);  // Korean: unchanged
    EXPECT_EQ(text->text(), arabic);

    engine::Localization::SetLanguage("ar");
    text->SetText(arabic);
    EXPECT_EQ(text->text(), shown);
    text->SetText(arabic);  // the same text again converts the assigned value, not the shown one
    EXPECT_EQ(text->text(), shown);

    engine::Localization::SetLanguage("en");
    text->SetText(arabic);
    EXPECT_EQ(text->text(), arabic);
}

TEST_F(LocalizeTextTest, TextStoredWithTheSceneIsNotConverted) {
    auto* text = Make<LocalizeText>(*canvas, "Label", {0, 0, 300, 40});
    engine::Localization::SetLanguage("ar");
    text->Text::SetText("سلام");  // how a scene loader restores the authored text
    EXPECT_EQ(text->text(), "سلام");
}

}  // namespace
}  // namespace yut::test
