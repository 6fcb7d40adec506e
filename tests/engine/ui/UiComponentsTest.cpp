/*
 * Builds a whole UI screen from scene JSON and checks that fields, enums, colours, asset names and
 * object paths arrive in the components. The text is parsed, built into the active scene inside
 * the runtime's builder scope, and the problems found are returned to the test, which then looks
 * objects up by path. At the end one component is dumped back to values to check the writing side.
 */
#include "engine/ui/UiComponents.hpp"

#include <gtest/gtest.h>

#include "engine/image/PortablePixmapDecoder.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "engine/scene/ScenePath.hpp"
#include "engine/scene/SceneWriter.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFixture.hpp"
#include "support/TempAssets.hpp"

namespace engine::test {
namespace {

class UiComponentsTest : public UiFixture {
protected:
    // The path given to the parser is just a label, as the text comes from the argument; it
    // reappears at the front of the problem message checked below.
    SceneProblems Build(std::string_view text) {
        auto document = SceneDocument::Parse(text, "scenes/ui.json");
        EXPECT_NE(document, nullptr);
        SceneProblems problems;
        runtime.RunBuilder([&] { problems = SceneBuilder::Build(*document, runtime.activeScene()); });
        return problems;
    }
    Object* Find(std::string_view path) { return FindObjectByPath(runtime.activeScene(), path); }

    support::TempAssets assets;
};

TEST_F(UiComponentsTest, AScreenIsAuthoredWithItsImagesTextsButtonsAndInputFields) {
    // Written before the build because both Timer's sprite and Photo's texture refer to it as
    // "box". Unequal sides would reveal a swapped width and height.
    assets.Write("sprites/box.pam", PortablePixmapDecoder::EncodePam(Bitmap(30, 20)));
    // Chat names a Label that appears later in the document than the component referring to it, so
    // the reference cannot depend on reading order.
    const auto problems = Build(R"({"objects": [
      {"name": "Canvas", "rect": {}, "components": [
         {"component": "Canvas", "sortingOrder": 2},
         {"component": "CanvasScaler", "referenceResolution": [1280, 720], "screenMatchMode": "Expand"}],
       "children": [
         {"name": "Timer", "rect": {"sizeDelta": [200, 20]}, "components": [
            {"component": "Image", "sprite": "box", "type_": "ignored"}]},
         {"name": "Title", "rect": {}, "components": [
            {"component": "Text", "text": "준비", "fontSize": 24, "alignment": "MiddleCenter", "color": "#FFFFFFFF"},
            {"component": "LocalizedText", "term": "윷놀이/loading_text"}]},
         {"name": "Send", "rect": {}, "components": [
            {"component": "Image", "type": "Filled"},
            {"component": "Button", "targetGraphic": "Canvas/Send", "colors": {"pressedColor": "#808080FF"}}]},
         {"name": "Chat", "rect": {}, "components": [
            {"component": "InputField", "textComponent": "Canvas/Chat/Label", "characterLimit": 40, "text": "hi"}],
          "children": [{"name": "Label", "rect": {}, "components": [{"component": "Text"}]}]},
         {"name": "Photo", "rect": {}, "components": [{"component": "RawImage", "texture": "box", "uvRect": [0, 0, 0.5, 1]}]}]}]})");
    // Must stop the test on a mismatch, since the first problem is indexed next.
    ASSERT_EQ(problems.size(), 1u) << "only the misspelt key";
    EXPECT_EQ(problems[0].ToString(),
              "scenes/ui.json: Canvas/Timer: Image.type_: unknown field (a Image has color, raycastTarget, "
              "sprite, type, fillMethod, fillOrigin, fillClockwise, fillAmount, preserveAspect)");

    EXPECT_EQ(Find("Canvas")->GetComponent<CanvasScaler>()->screenMatchMode, ScreenMatchMode::Expand);
    // The unknown key beside it did not keep the sprite from loading.
    EXPECT_EQ(Find("Canvas/Timer")->GetComponent<Image>()->sprite->rect().size(), glm::vec2(30, 20));
    auto* title = Find("Canvas/Title")->GetComponent<Text>();
    EXPECT_EQ(title->fontSize, 24);
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    EXPECT_NE(title->text(), "준비") << "the localized text has put the term's translation in";
    auto* send = Find("Canvas/Send")->GetComponent<Button>();
    // The path names an object; the reference ends up at the Image on it.
    EXPECT_EQ(send->targetGraphic.get(), Find("Canvas/Send")->GetComponent<Image>());
    // Hex 80 is 128, so each colour channel is 128 / 255, about 0.502, and FF gives an alpha of 1.
    EXPECT_EQ(send->colors.pressedColor, glm::vec4(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
    EXPECT_EQ(Find("Canvas/Send")->GetComponent<Image>()->type, ImageType::Filled);
    auto* chat = Find("Canvas/Chat")->GetComponent<InputField>();
    EXPECT_EQ(chat->textComponent.get(), Find("Canvas/Chat/Label")->GetComponent<Text>());
    EXPECT_EQ(chat->text(), "hi");
    EXPECT_EQ(Find("Canvas/Photo")->GetComponent<RawImage>()->texture->width(), 30);

    // Enums are written by name, not number. The text is checked only for its type, since its
    // content is the translation.
    const Value written = SceneWriter::DumpFields(*Find("Canvas/Title")->GetComponent<Text>());
    EXPECT_EQ(*written.Find("alignment"), Value("MiddleCenter"));
    EXPECT_TRUE(written.Find("text")->IsString());
}

}  // namespace
}  // namespace engine::test
