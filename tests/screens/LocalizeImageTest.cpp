/*
 * Checks when a localized picture takes the sprite of the current language: for an image, at the
 * first session connection and on enabling after a language change; for a sprite renderer, at the
 * first connection. The tests change the language, then invoke the session's event by hand or
 * toggle the object, and compare sprite names. The session has to exist before an image is made,
 * since the image subscribes to its event.
 */
#include "screens/LocalizeImage.hpp"

#include "ScreenFixture.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "network/SessionManager.hpp"
#include "screens/LocalizeSpriteRenderer.hpp"

namespace yut::test {
namespace {

using Kestrane::Network::SessionManager;

// Pictures 4×2 in Korean, 6×2 in English, 8×2 in Arabic, 10×2 in Japanese, so the native size
// tells which one an image took.
class LocalizeImageTest : public ScreenFixture {
protected:
    LocalizeImageTest() {
        session = runtime.CreateObject("Session").AddComponent<SessionManager>();
        runtime.Step(0.0);
    }
    LocalizeImage* MakeImage(const std::string& name) {
        Object& object = MakeRect(*canvas, name, {0, 0, 50, 50});
        // Kept inactive while the sprites are assigned, so that enabling it below finds every
        // field filled in.
        object.SetActive(false);
        auto* image = object.AddComponent<LocalizeImage>();
        image->sprite = NamedSprite("scene");
        image->koreanSourceImage = NamedSprite("ko", 4);
        image->EnglishSourceImage = NamedSprite("en", 6);
        image->arabicSourceImage = NamedSprite("ar", 8);
        image->japaneseSourceImage = NamedSprite("ja", 10);
        object.SetActive(true);
        return image;
    }
    // MakeRect gives the object a width of 50, so any other value shows that the image resized
    // itself to its sprite.
    float Width(LocalizeImage* image) const { return image->gameObject().rectTransform()->size().x; }

    SessionManager* session = nullptr;
};

TEST_F(LocalizeImageTest, CreatedInKoreanKeepsTheScenesSpriteUntilTheSessionConnects) {
    auto* image = MakeImage("Title");
    EXPECT_EQ(SpriteName(image->sprite), "scene");
    EXPECT_EQ(image->currentLanguageCode, LanguageCode::ko);

    engine::Localization::SetLanguage("en");
    session->OnSessionConnected.Invoke();
    EXPECT_EQ(SpriteName(image->sprite), "en");
    EXPECT_EQ(image->currentLanguageCode, LanguageCode::en);
    // The English sprite is 6 pixels wide, and the native size is that width divided by the pixels
    // per unit.
    EXPECT_FLOAT_EQ(Width(image), 6.0f / image->pixelsPerUnit());

    // A second connection (a rejoin) does not refresh it again.
    engine::Localization::SetLanguage("ar");
    session->OnSessionConnected.Invoke();
    EXPECT_EQ(SpriteName(image->sprite), "en");
}

TEST_F(LocalizeImageTest, EnablingRefreshesOnlyWhenTheLanguageChanged) {
    auto* image = MakeImage("Title");
    engine::Localization::SetLanguage("en");
    session->OnSessionConnected.Invoke();
    ASSERT_EQ(SpriteName(image->sprite), "en");

    // A sprite that belongs to no language acts as a marker: a refresh would put "en" back in its
    // place.
    image->sprite = NamedSprite("changed");
    image->gameObject().SetActive(false);
    image->gameObject().SetActive(true);  // still English: nothing happens
    EXPECT_EQ(SpriteName(image->sprite), "changed");

    // The image last refreshed in English, so this time enabling it finds a different language and
    // swaps both the sprite and the size.
    engine::Localization::SetLanguage("ja");
    image->gameObject().SetActive(false);
    image->gameObject().SetActive(true);
    EXPECT_EQ(SpriteName(image->sprite), "ja");
    EXPECT_EQ(image->currentLanguageCode, LanguageCode::ja);
    EXPECT_FLOAT_EQ(Width(image), 10.0f / image->pixelsPerUnit());
}

TEST_F(LocalizeImageTest, ImageGoneBeforeTheSessionConnectsLeavesTheEvent) {
    auto* image = MakeImage("Gone");
    // Making the image also enabled it, which added its one listener.
    EXPECT_EQ(session->OnSessionConnected.Count(), 1u);
    runtime.Destroy(image->gameObject());
    Step();
    // A listener left behind would make the Invoke below call into a destroyed image.
    EXPECT_EQ(session->OnSessionConnected.Count(), 0u);
    session->OnSessionConnected.Invoke();  // nothing to call
}

TEST_F(LocalizeImageTest, SpriteRendererTakesTheLanguagesSpriteOnceWhenTheSessionConnects) {
    Object& object = runtime.CreateObject("Sign");
    auto* renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = NamedSprite("scene");
    auto* localize = object.AddComponent<LocalizeSpriteRenderer>();
    localize->spriteRenderer = renderer;
    localize->koreanSprite = NamedSprite("ko");
    localize->englishSprite = NamedSprite("en");
    localize->arabicSprite = NamedSprite("ar");
    localize->japaneseSprite = NamedSprite("ja");
    Step();

    engine::Localization::SetLanguage("ar");
    // The language is already Arabic here, but only the connection triggers the change.
    EXPECT_EQ(SpriteName(renderer->sprite), "scene");  // it does not follow the language by itself
    session->OnSessionConnected.Invoke();
    EXPECT_EQ(SpriteName(renderer->sprite), "ar");
    engine::Localization::SetLanguage("ko");
    session->OnSessionConnected.Invoke();
    // The second connection comes with Korean set and still leaves the Arabic sprite, so the
    // renderer listens just once.
    EXPECT_EQ(SpriteName(renderer->sprite), "ar");
}

}  // namespace
}  // namespace yut::test
