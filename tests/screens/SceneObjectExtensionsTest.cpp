/*
 * Exercises helpers for counting ranges, switching objects on and off, finding or adding
 * components, fading colours and loading pictures. The range tests need only plain values, while
 * the rest use the runtime and canvas that ScreenFixture sets up. Fades advance only as the tests
 * step frames. The download tests set the server's response first, then start the load, then pump
 * frames until the sprite changes or the requests are finished, because the answer arrives some
 * frames after the call.
 */
#include "screens/SceneObjectExtensions.hpp"

#include "ScreenFixture.hpp"
#include "engine/http/HttpClient.hpp"
#include "engine/image/PortablePixmapDecoder.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "support/FramePump.hpp"
#include "support/HttpPump.hpp"
#include "support/WebTestServer.hpp"

namespace yut::test {
namespace {

using Kestrane::Common::Extensions::InclusiveRange;
using Kestrane::Common::Extensions::NotSupportedError;
using Kestrane::Common::Extensions::SceneObjectExtensions;

// The braces hold two iterators rather than two ints, so the vector copies the whole walk from
// begin to end.
std::vector<int> Collect(const InclusiveRange& range) { return {range.begin(), range.end()}; }

TEST(InclusiveRangeTest, CountsUpOrDownIncludingBothEnds) {
    EXPECT_EQ(Collect(SceneObjectExtensions::To(2, 5)), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(Collect(SceneObjectExtensions::To(5, 2)), (std::vector<int>{5, 4, 3, 2}));
    EXPECT_EQ(Collect(SceneObjectExtensions::To(3, 3)), (std::vector<int>{3}));
    EXPECT_EQ(Collect(SceneObjectExtensions::To(-1, 1)), (std::vector<int>{-1, 0, 1}));
    // At the limits of int, a walk that stepped past its last value before comparing would
    // overflow, which is undefined for signed numbers.
    EXPECT_EQ(Collect(SceneObjectExtensions::To(INT_MAX - 1, INT_MAX)), (std::vector<int>{INT_MAX - 1, INT_MAX}));
    EXPECT_EQ(Collect(SceneObjectExtensions::To(INT_MIN + 1, INT_MIN)), (std::vector<int>{INT_MIN + 1, INT_MIN}));
    // Both ends count: 5 - 2 + 1 = 4.
    EXPECT_EQ(SceneObjectExtensions::To(5, 2).size(), 4);
}

TEST(InclusiveRangeTest, EveryWalkStartsAgainAndAnEnumeratorCannotBeReset) {
    const InclusiveRange range = SceneObjectExtensions::To(1, 3);
    EXPECT_EQ(Collect(range), Collect(range));
    // The enumerator starts before the first value, so MoveNext must succeed before Current is
    // read.
    auto enumerator = range.GetEnumerator();
    std::vector<int> seen;
    while (enumerator.MoveNext()) seen.push_back(enumerator.Current());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(enumerator.MoveNext());
    EXPECT_THROW(enumerator.Reset(), NotSupportedError);
    // Using up one enumerator leaves the range itself as it was.
    EXPECT_EQ(Collect(range), (std::vector<int>{1, 2, 3}));
}

class SceneObjectExtensionsTest : public ScreenFixture {};

TEST_F(SceneObjectExtensionsTest, SetActiveSwitchesEveryObjectAndPassesOverGoneOnes) {
    Object& a = runtime.CreateObject("A");
    Object& b = runtime.CreateObject("B");
    Object& gone = runtime.CreateObject("Gone");
    // The gone object sits between the live ones, so a loop that stopped at it would leave b
    // switched on.
    std::vector<engine::Ref<Object>> objects{&a, &gone, &b};
    runtime.Destroy(gone);
    Step();
    SceneObjectExtensions::SetActive(objects, false);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    // Raw pointers are accepted as well as Refs, and here a null takes the middle place.
    std::vector<Object*> raw{&a, nullptr, &b};
    SceneObjectExtensions::SetActive(raw, true);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
}

TEST_F(SceneObjectExtensionsTest, GetOrAddComponentAddsOnlyWhenMissing) {
    Object& object = MakeRect(*canvas, "Box", {0, 0, 10, 10});
    auto* added = SceneObjectExtensions::GetOrAddComponent<engine::Image>(object);
    ASSERT_NE(added, nullptr);
    // A RawImage does not count as an Image. Asking through this second component must search the
    // object they share and find the Image added above.
    auto* other = object.AddComponent<engine::RawImage>();
    EXPECT_EQ(SceneObjectExtensions::GetOrAddComponent<engine::Image>(*other), added);
    EXPECT_EQ(object.GetComponents<engine::Image>().size(), 1u);
}

TEST_F(SceneObjectExtensionsTest, FadeStartsAtFromAndEasesOutCubicToTo) {
    auto* image = Make<engine::Image>(*canvas, "Banner", {0, 0, 10, 10});
    auto* raw = Make<engine::RawImage>(*canvas, "Cover", {0, 0, 10, 10});
    int completed = 0;
    engine::TweenHandle fade = SceneObjectExtensions::Fade(*image, {1, 1, 1, 0}, {1, 1, 1, 1}, 1.0);
    SceneObjectExtensions::Fade(*raw, {0, 0, 0, 1}, {0, 0, 0, 0}, 1.0, [&] { ++completed; });
    SceneObjectExtensions::Fade(*image, {1, 1, 1, 0}, {1, 1, 1, 1}, 1.0, nullptr);  // fades, calls nothing
    // Starting a second fade on the same image has not ended the first. Both have the same ends
    // and length, so the colour checks hold whichever writes last.
    EXPECT_TRUE(fade.IsActive());
    EXPECT_FLOAT_EQ(image->color.a, 0);  // set at once
    EXPECT_FLOAT_EQ(raw->color.a, 1);

    runtime.Step(0.0);                                // new tweens start with the next step
    for (int i = 0; i < 25; ++i) runtime.Step(0.02);  // half way
    // OutCubic at 0.5 is 1 - 0.5^3 = 0.875, so the image is near 0.875 and the raw image near
    // 0.125. The curve moves about 0.015 per 0.02 s step here, so the tolerance allows a frame or
    // two of offset.
    EXPECT_NEAR(image->color.a, engine::EvaluateEase(engine::Ease::OutCubic, 0.5f), 0.03f);
    EXPECT_NEAR(raw->color.a, 1 - engine::EvaluateEase(engine::Ease::OutCubic, 0.5f), 0.03f);
    // This brings the total to 1.1 s, past the 1 s length, so the colours must be exactly the end
    // values and the callback must have run once.
    for (int i = 0; i < 30; ++i) runtime.Step(0.02);
    EXPECT_EQ(image->color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(raw->color, glm::vec4(0, 0, 0, 0));
    EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace yut::test

namespace yut::test {
namespace {

// Pictures from a real HTTP server on loopback, decoded by the runtime's picture decoder.
class PictureDownloadTest : public ScreenFixture {
protected:
    PictureDownloadTest() {
        image = Make<engine::Image>(*canvas, "Avatar", {0, 0, 64, 64});
        // While the sprite still has this name, no download has replaced it.
        image->sprite = NamedSprite("before");
        pump.betweenFrames = support::WaitForHttp;
    }
    // Both conditions are needed: nothing is in flight before a request begins, and the server
    // counts a request before the client has finished with its answer. Returns false if the pump
    // gives up first.
    bool Served(std::size_t count) {
        return pump.Until(
            [&] { return server.RequestCount() >= count && engine::HttpClient::Shared().InFlight() == 0; });
    }

    support::WebTestServer server;
    support::FramePump pump{runtime};
    engine::Image* image = nullptr;
};

TEST_F(PictureDownloadTest, DownloadedPictureBecomesTheImagesSprite) {
    engine::Bitmap picture(3, 2);
    // One red pixel in the far corner of a picture that is not square, so swapped axes or a flip
    // would move it away from (2, 1).
    picture.SetPixel(2, 1, {255, 0, 0, 255});
    const auto bytes = engine::PortablePixmapDecoder::EncodePam(picture);
    // The body is built from an iterator pair, so zero bytes in the encoded picture do not cut it
    // short.
    server.Respond("/face.pam", {200, std::string(bytes.begin(), bytes.end()), {}, "image/x-portable-arbitrarymap"});

    SceneObjectExtensions::Load(*image, server.BaseUrl() + "/face.pam");
    EXPECT_EQ(SpriteName(image->sprite), "before");  // nothing waits for the answer
    // The assertion ends the test if the picture never comes, before the sprite is dereferenced
    // below.
    ASSERT_TRUE(pump.Until([&] { return image->sprite && image->sprite->name() != "before"; }));
    const auto& sprite = *image->sprite;
    EXPECT_EQ(sprite.rect(), (engine::Rect{0, 0, 3, 2}));
    EXPECT_EQ(sprite.pivot(), glm::vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sprite.pixelsPerUnit(), 100);
    EXPECT_EQ(sprite.texture()->pixels().GetPixel(2, 1), (engine::Bitmap::Rgba{255, 0, 0, 255}));
}

TEST_F(PictureDownloadTest, FailedOrUnreadableDownloadLeavesTheImageAndLogsTheAddress) {
    // Two ways to fail: an error status, and a successful answer whose body is not a picture. Each
    // has its own warning text.
    server.Respond("/missing.png", {404, "gone", {}, "text/plain"});
    server.Respond("/notes.txt", {200, "not a picture", {}, "text/plain"});
    SceneObjectExtensions::DownloadImage(*image, server.BaseUrl() + "/missing.png");
    SceneObjectExtensions::DownloadImage(*image, server.BaseUrl() + "/notes.txt");
    ASSERT_TRUE(Served(2));
    // One more frame after the last answer, so that its outcome can be handled before the checks.
    pump.Step();
    EXPECT_EQ(SpriteName(image->sprite), "before");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, server.BaseUrl() + "/missing.png failed: "));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "404"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, server.BaseUrl() + "/notes.txt gave no picture"));
}

TEST_F(PictureDownloadTest, ImageGoneBeforeThePictureArrivesIsLeftAlone) {
    engine::Bitmap picture(1, 1);
    const auto bytes = engine::PortablePixmapDecoder::EncodePam(picture);
    server.Respond("/late.pam", {200, std::string(bytes.begin(), bytes.end()), {}, "image/x-portable-arbitrarymap"});
    SceneObjectExtensions::DownloadImage(*image, server.BaseUrl() + "/late.pam");
    // Destroyed after the request starts but before any frame is pumped. The image pointer must
    // not be used from here on; the test passes if the late answer is handled without a crash.
    runtime.Destroy(image->gameObject());
    ASSERT_TRUE(Served(1));
    pump.Step();
}

}  // namespace
}  // namespace yut::test
