/*
 * Helpers for scene objects: switching a list of them on or off, fading a picture between two
 * colours, and loading a picture from an address into an image. Each public Fade ends in
 * StartFade, which has one form returning the tween handle and one, built on it, taking a
 * completion callback. DownloadImage sets the sprite in the request's callback; on a failure it
 * logs a warning and the image keeps what it shows.
 */
#include "screens/SceneObjectExtensions.hpp"

#include <memory>

#include "engine/http/HttpClient.hpp"
#include "engine/http/HttpRequest.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Texture.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "screens/UiPlatform.hpp"

namespace Kestrane::Common::Extensions {

namespace {

engine::TweenHandle StartFade(engine::Graphic& target, glm::vec4 from, glm::vec4 to, double duration) {
    // The start colour is set right away, so the old colour does not show before the tween's first
    // step. OutCubic starts fast and slows down: halfway through the time the fade has covered 1 -
    // 0.5³ = 0.875 of the way.
    target.SetColor(from);
    return engine::Tweens::Color(target, to, duration).SetEase(engine::Ease::OutCubic);
}

void StartFade(engine::Graphic& target, glm::vec4 from, glm::vec4 to, double duration,
               std::function<void()> onComplete) {
    engine::TweenHandle fade = StartFade(target, from, to, duration);
    // An empty callback is not attached, because calling an empty std::function throws.
    if (onComplete) fade.OnComplete(std::move(onComplete));
}

}  // namespace

void SceneObjectExtensions::SetActive(std::span<engine::Object* const> objs, bool isActive) {
    for (engine::Object* object : objs) {
        // Null entries are skipped, so a list may have gaps.
        if (object != nullptr) object->SetActive(isActive);
    }
}

void SceneObjectExtensions::SetActive(std::span<const engine::Ref<engine::Object>> objs, bool isActive) {
    for (const auto& object : objs) {
        if (object) object->SetActive(isActive);
    }
}

engine::TweenHandle SceneObjectExtensions::Fade(engine::RawImage& target, glm::vec4 from, glm::vec4 to,
                                                double duration) {
    return StartFade(target, from, to, duration);
}

void SceneObjectExtensions::Fade(engine::RawImage& target, glm::vec4 from, glm::vec4 to, double duration,
                                 std::function<void()> onComplete) {
    StartFade(target, from, to, duration, std::move(onComplete));
}

engine::TweenHandle SceneObjectExtensions::Fade(engine::Image& target, glm::vec4 from, glm::vec4 to, double duration) {
    return StartFade(target, from, to, duration);
}

void SceneObjectExtensions::Fade(engine::Image& target, glm::vec4 from, glm::vec4 to, double duration,
                                 std::function<void()> onComplete) {
    StartFade(target, from, to, duration, std::move(onComplete));
}

void SceneObjectExtensions::DownloadImage(engine::Image& imageView, const std::string& uri) {
    auto request = std::make_shared<engine::HttpRequest>("GET", uri);
    request->UseResponseBuffer();
    engine::HttpClient::Shared().Send(
        request, [image = engine::Ref<engine::Image>(&imageView), uri](engine::HttpRequest& done) {
            // Both a failed connection and an HTTP error status end here, before the body is
            // decoded.
            if (done.isNetworkError() || done.isHttpError()) {
                engine::Log::Warning("picture download from {} failed: {}", uri, done.error());
                return;
            }
            std::string why;
            auto pixels = yut::UiPlatform::DecodePicture(done.responseData(), why);
            // Decoding can give no picture, or one without width or height; if `why` is still
            // empty, the log says "empty picture" instead.
            if (!pixels || pixels->width() <= 0 || pixels->height() <= 0) {
                engine::Log::Warning("picture download from {} gave no picture: {}", uri,
                                     why.empty() ? "empty picture" : why);
                return;
            }
            // The image may be destroyed while the download runs, so the callback holds a Ref and
            // tests it here, not the plain reference passed in.
            if (!image) return;
            // The size is read before the pixels are moved into the texture below, and it makes
            // the sprite cover the whole texture.
            const float width = static_cast<float>(pixels->width());
            const float height = static_cast<float>(pixels->height());
            auto texture = engine::Texture::Create(uri, std::move(*pixels));
            image->sprite = engine::Sprite::Create(texture, {0, 0, width, height}, {0.5f, 0.5f}, 100.0f);
        });
}

}  // namespace Kestrane::Common::Extensions
