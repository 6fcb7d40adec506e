/*
 * Checks translation from the term table through to the text on screen. Most tests write small
 * Korean, English and Arabic tables into temporary assets, choose a language, and follow a term
 * through Localization, its parameters, a LocalizedText component and the Text it writes to.
 * Changing the language is the central event: enabled texts translate again at once, while a
 * right-to-left layout follows in the next frame. The tests at the end leave the fixture and check
 * the language enum and the shipped tables, so a missing term fails here rather than on a screen.
 */
#include "engine/locale/Localization.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "base/text/Utf8.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/RectTransform.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Settings.hpp"
#include "engine/locale/LanguageCode.hpp"
#include "engine/locale/LocalizationParams.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/locale/RightToLeftLayout.hpp"
#include "engine/locale/RightToLeftText.hpp"
#include "engine/locale/TermTable.hpp"
#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Table.hpp"
#include "engine/ui/Text.hpp"
#include "support/TempAssets.hpp"

namespace engine {
namespace {

// A UI text that counts what it is given.
class Label : public Text {
public:
    void SetText(std::string value) override {
        // Counts every call, even one with an unchanged value, which comparing the text could not
        // reveal.
        ++writes;
        Text::SetText(std::move(value));
    }
    int writes = 0;
};

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The chosen language is kept in the settings, so they move into the temporary directory:
        // no choice from elsewhere leaks in and none leaks out.
        Settings::SetPath((assets.root() / "settings.json").string());
        assets.Write("locale/ko.json", R"({"language": "ko", "terms": {
            "greeting": "안녕하세요", "start": "{param1}님이 먼저 시작합니다!", "pair": "{a}와 {b}, {c}"}})");
        assets.Write("locale/en.json", R"({"language": "en", "terms": {
            "greeting": "Hello", "start": "{param1} goes first!", "pair": "{a} and {b}, {c}"}})");
        assets.Write("locale/ar.json",
                     R"({"language": "ar", "terms": {"greeting": "مرحبا", "start": "يبدأ {param1}"}})");
    }

    // Declared before the runtime, so the files are still there while it is being destroyed.
    support::TempAssets assets;
    Runtime runtime;
    LogCapture log;
};

TEST_F(LocalizationTest, TranslatesTermsOfTheCurrentLanguageWithTheirParameters) {
    // Nothing has been chosen and the settings file does not exist, so this is the default.
    EXPECT_EQ(Localization::CurrentLanguageCode(), "ko");
    EXPECT_EQ(Localization::GetTranslation("greeting"), "안녕하세요");
    EXPECT_EQ(Localization::GetTranslation("start", {{"param1", "Kim"}}), "Kim님이 먼저 시작합니다!");
    ASSERT_TRUE(Localization::SetLanguage("en"));
    EXPECT_EQ(Localization::GetTranslation("greeting"), "Hello");
    EXPECT_EQ(Localization::GetTranslation("pair", {{"b", "B"}, {"a", "A"}, {"a", "second"}}), "A and B, {c}")
        << "the first of a name wins; a parameter nobody gives stays as written";
    // Each {param1} is replaced by the same characters, so the result equals the input; the extra
    // closing brace and the lone opening one pass through untouched.
    EXPECT_EQ(Localization::ApplyParameters("{param1} {param1}} {", {{"param1", "{param1}"}}), "{param1} {param1}} {")
        << "a value is not read for parameters again";

    EXPECT_EQ(Localization::TryGetTranslation("nothing"), std::nullopt);
    // Where TryGetTranslation gives nullopt, GetTranslation falls back to the term itself, so a
    // screen still shows something.
    EXPECT_EQ(Localization::GetTranslation("nothing"), "nothing");
    EXPECT_EQ(Localization::GetTranslation("nothing"), "nothing");
    // Three lookups missed, but the message appears once.
    EXPECT_EQ(log.Count("language \"en\" has no term \"nothing\""), 1u);
}

TEST_F(LocalizationTest, ALanguageWithoutATableIsLoggedOnceAndUnknownCodesNeverBecomePaths) {
    // Japanese is a known language, so the switch succeeds although the fixture wrote no table for
    // it.
    ASSERT_TRUE(Localization::SetLanguage("ja"));
    EXPECT_EQ(Localization::GetTranslation("greeting"), "greeting");
    EXPECT_EQ(Localization::GetTranslation("greeting"), "greeting");
    EXPECT_EQ(log.Count("no terms table \"locale/ja\""), 1u);
    // The code is looked up among the known languages first; used as a path it would have reached
    // a file outside the locale folder.
    EXPECT_EQ(Localization::Terms("../ko"), nullptr);
    EXPECT_FALSE(Localization::SetLanguage("fr"));
    // The refused "fr" must leave the earlier choice in place.
    EXPECT_EQ(Localization::CurrentLanguageCode(), "ja");

    // The file is named en but declares ko; such a table is refused as a whole, so Terms() gives
    // nullptr instead of Korean texts under an English name.
    assets.Write("locale/en.json", R"({"language": "ko", "terms": {}})");
    Runtime fresh;
    EXPECT_EQ(Localization::Terms("en"), nullptr);
    EXPECT_TRUE(log.Contains("the table says it is \"ko\" but is named en"));
}

TEST_F(LocalizationTest, ALocalizedTextTranslatesOnEnableOnChangesOfTermAndParametersAndOnLanguageChanges) {
    Object& box = runtime.CreateObject("NickNameBox");
    // The parameters sit on the parent, so the text on the child has to find its holder up the
    // hierarchy.
    auto* params = box.AddComponent<LocalizationParams>();
    Object& textObject = runtime.CreateObject("Text", &box);
    auto* label = textObject.AddComponent<Label>();
    auto* text = textObject.AddComponent<LocalizedText>();
    EXPECT_EQ(text->text(), "") << "no term yet";

    text->SetTerm("start");
    // A parameter without a value stays visible as its placeholder.
    EXPECT_EQ(label->text(), "{param1}님이 먼저 시작합니다!");
    params->SetParameterValue("param1", "Kim");
    EXPECT_EQ(label->text(), "Kim님이 먼저 시작합니다!") << "the holder's texts re-translate at once";
    text->SetParameter("param1", "Lee");
    EXPECT_EQ(label->text(), "Lee님이 먼저 시작합니다!") << "the text's own parameters come first";

    Localization::SetLanguage("en");
    EXPECT_EQ(text->text(), "Lee goes first!");
    EXPECT_EQ(label->text(), "Lee goes first!");

    textObject.SetActive(false);
    // Writes are compared rather than texts, since a repeated write of the same text would
    // otherwise go unnoticed.
    const int writes = label->writes;
    Localization::SetLanguage("ko");
    EXPECT_EQ(label->writes, writes) << "a disabled text does not follow the language";
    // "Park" causes one more write but no new name, because the text's own "Lee" still comes
    // first.
    params->SetParameterValue("param1", "Park");
    EXPECT_EQ(label->writes, writes + 1) << "but the holder reaches it even while it is inactive";
    textObject.SetActive(true);
    EXPECT_EQ(label->text(), "Lee님이 먼저 시작합니다!");

    runtime.Destroy(textObject);
    // The step lets the destruction finish, so the change below would reach a dead component if it
    // were still subscribed.
    runtime.Step(0.02);
    Localization::SetLanguage("en");  // the destroyed text is no longer called
}

TEST_F(LocalizationTest, WhileTheLanguageReadsRightToLeftTextsAreHandedOnInDisplayForm) {
    EXPECT_EQ(Localization::FixRightToLeft("مرحبا"), "مرحبا") << "unchanged in a left-to-right language";
    Localization::SetLanguage("ar");
    EXPECT_TRUE(Localization::IsCurrentRightToLeft());
    // Compares with the helper only; the actual code points are pinned down further below.
    EXPECT_EQ(Localization::FixRightToLeft("مرحبا"), RightToLeftText::DisplayForm("مرحبا"));

    Object& object = runtime.CreateObject("Label");
    auto* label = object.AddComponent<Label>();
    auto* text = object.AddComponent<LocalizedText>();
    text->SetTerm("start");
    // In reading order the text is the Arabic word, a space, then the name. In display form the
    // name stands first and the letters of the word follow in reverse.
    text->SetParameter("param1", "Ali");
    // ya initial, ba medial, dal final, alef with hamza isolated; the Latin name keeps its order.
    EXPECT_EQ(base::Utf8::Decode(label->text()), U"Ali \uFE83\uFEAA\uFE92\uFEF3");
    // A plain field that triggers nothing, so OnLocalize() is called by hand to write the text
    // again.
    text->rightToLeftFix = false;
    text->OnLocalize();
    EXPECT_EQ(label->text(), "يبدأ Ali") << "for a target that shapes text itself";
}

TEST_F(LocalizationTest, ARightToLeftLayoutMirrorsItsRowWhileTheLanguageReadsRightToLeft) {
    ASSERT_TRUE(Localization::SetLanguage("en"));
    // A 700-wide row: a name cell 40 in from the left with a label inside it, and a stretched
    // background.
    Object& row = runtime.CreateObject("Row", nullptr, TransformKind::Rect);
    row.rectTransform()->SetSizeDelta({700, 76});
    Object& name = runtime.CreateObject("Name", &row, TransformKind::Rect);
    RectTransform& cell = *name.rectTransform();
    cell.SetAnchors({0, 1}, {0, 1});
    cell.SetPivot({0, 1});
    // With the anchor and pivot at the left, the cell spans 40 to 290 of the 700 wide row.
    cell.SetSizeDelta({250, 28});
    cell.SetAnchoredPosition({40, -4});
    Object& label = runtime.CreateObject("Label", &name, TransformKind::Rect);
    label.rectTransform()->SetAnchors({0, 0}, {0.5f, 1});
    auto* text = label.AddComponent<Text>();
    text->alignment = TextAnchor::MiddleLeft;
    Object& background = runtime.CreateObject("Background", &row, TransformKind::Rect);
    background.rectTransform()->SetAnchors({0, 0}, {1, 1});
    auto* layout = row.AddComponent<RightToLeftLayout>();
    // The layout does its work during a frame, so each language change below needs a step before
    // it is checked.
    runtime.Step(0.02);
    EXPECT_FALSE(layout->mirrored());
    EXPECT_EQ(cell.anchoredPosition(), glm::vec2(40, -4));

    Localization::SetLanguage("ar");
    runtime.Step(0.02);
    EXPECT_TRUE(layout->mirrored());
    // Only x is mirrored, 1 - 0 = 1; the y values stay.
    EXPECT_EQ(cell.anchorMin(), glm::vec2(1, 1));
    EXPECT_EQ(cell.pivot(), glm::vec2(1, 1));
    // The right edge is now at 700 - 40 = 660 and the left at 660 - 250 = 410, the mirror image of
    // 40 to 290.
    EXPECT_EQ(cell.anchoredPosition(), glm::vec2(-40, -4)) << "40 in from the right edge";
    // Minimum and maximum swap roles: the new minimum is 1 - 0.5 = 0.5 and the new maximum 1 - 0 =
    // 1, so the left half becomes the right half.
    EXPECT_EQ(label.rectTransform()->anchorMin(), glm::vec2(0.5f, 0));
    EXPECT_EQ(label.rectTransform()->anchorMax(), glm::vec2(1, 1));
    EXPECT_EQ(text->alignment, TextAnchor::MiddleRight);
    EXPECT_EQ(background.rectTransform()->anchorMin(), glm::vec2(0, 0)) << "a stretched rectangle stays";
    EXPECT_EQ(background.rectTransform()->anchorMax(), glm::vec2(1, 1));

    // Going back must restore the exact starting values, so that repeated switches do not add up.
    Localization::SetLanguage("ko");
    runtime.Step(0.02);
    EXPECT_FALSE(layout->mirrored());
    EXPECT_EQ(cell.anchorMin(), glm::vec2(0, 1));
    EXPECT_EQ(cell.anchoredPosition(), glm::vec2(40, -4));
    EXPECT_EQ(text->alignment, TextAnchor::MiddleLeft);
}

TEST_F(LocalizationTest, TheChoiceIsRememberedForTheNextStart) {
    Localization::SetLanguage("ar");
    // Read before the second runtime exists, because the settings store belongs to the runtime.
    const std::string settings = Settings::Path();
    Runtime next;
    // No Save() is called in this test, so SetLanguage itself must have brought the choice to the
    // disk for the new store to find it.
    Settings::SetPath(settings);
    EXPECT_EQ(Localization::CurrentLanguageCode(), "ar");
}

TEST(LanguageCodeTest, EachValueIsNamedByItsLanguageCodeInTheSameOrder) {
    const auto& languages = Localization::Languages();
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(EnumNames<LanguageCode>::values.size(), languages.size());
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const auto [name, value] = EnumNames<LanguageCode>::values[i];
        EXPECT_EQ(name, languages[i].code);
        // Values run from 0 without gaps, so an enum value can serve as an index into Languages().
        EXPECT_EQ(static_cast<std::size_t>(value), i);
    }
    EXPECT_EQ(EnumFromName<LanguageCode>("ja"), LanguageCode::ja);
    EXPECT_EQ(EnumFromName<LanguageCode>("fr"), std::nullopt);
}

// ---- the shipped tables -------------------------------------------------------------------------

std::set<std::string> TermsOf(const TermTable& table) {
    // A set compares equal whatever the order of the tables, and a failure prints the names.
    std::set<std::string> names;
    for (const auto& [term, text] : table.terms()) names.insert(term);
    return names;
}

TEST(ShippedTermsTest, EveryLanguageHasEveryTermTheScreensAsk) {
    Runtime runtime;
    // No temporary assets are set up here, so the shipped tables are loaded; Korean serves as the
    // reference.
    const TermTable* korean = Localization::Terms("ko");
    ASSERT_NE(korean, nullptr);
    for (const auto& language : Localization::Languages()) {
        SCOPED_TRACE(language.code);
        const TermTable* table = Localization::Terms(language.code);
        ASSERT_NE(table, nullptr);
        // Equality of sets catches extra terms as well as missing ones.
        EXPECT_EQ(TermsOf(*table), TermsOf(*korean)) << "the same terms in every language";
        for (const auto& [term, text] : table->terms()) EXPECT_FALSE(text.empty()) << term;
        // A translation that lost the placeholder would never show the player's name.
        EXPECT_NE(table->Find("윷놀이/start_player_text")->find("{param1}"), std::string::npos);
    }

    // Result images, their second images and the popup's tiles, by the lower-case result names.
    for (const char* result : {"back_do", "do", "gae", "geol", "yut", "mo"}) {
        for (const char* kind : {"dice_result_", "dice_result_space_", "dice_result_box_"}) {
            // Six results times three kinds make 18 terms, for example
            // "윷놀이/dice_result_space_back_do_image".
            const std::string term = std::string("윷놀이/") + kind + result + "_image";
            EXPECT_NE(korean->Find(term), nullptr) << term;
        }
    }
    // Stands outside the loop because only this one of the three kinds is required for nak.
    EXPECT_NE(korean->Find("윷놀이/dice_result_nak_image"), nullptr);

    // A description for the skill of every job that is dealt.
    auto jobs = Resources::Load<Table>("tables/jobs");
    ASSERT_NE(jobs, nullptr);
    for (const auto& job : jobs->root().Find("jobs")->AsList()) {
        // Jobs that are not dealt may lack a description.
        if (!job.Find("dealt")->AsBool()) continue;
        const std::string term = "윷놀이/job_skill_" + job.Find("asset")->AsString() + "_text";
        // Looking in the Korean table is enough, since the loop above holds the other languages to
        // the same terms.
        EXPECT_NE(korean->Find(term), nullptr) << term;
    }
}

}  // namespace
}  // namespace engine
