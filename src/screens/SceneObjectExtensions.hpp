#pragma once
// Operations on scene objects and UI images that screens share: switching a list of objects on or
// off, get-or-add of a component, colour fades of images, a picture downloaded into an image, and
// the inclusive integer range.
//
//   using Kestrane::Common::Extensions::SceneObjectExtensions;
//   SceneObjectExtensions::SetActive(markers, false);
//   SceneObjectExtensions::Fade(*banner, {1, 1, 1, 0}, {1, 1, 1, 1}, 0.3, [this] { Shown(); });
//   SceneObjectExtensions::DownloadImage(*avatar, "https://example.org/face.png");
//   for (int i : SceneObjectExtensions::To(3, 0)) ...            // 3 2 1 0
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/TweenHandle.hpp"
#include "screens/InclusiveRange.hpp"

namespace engine {
class Image;
class RawImage;
}  // namespace engine

namespace Kestrane::Common::Extensions {

class SceneObjectExtensions {
public:
    // Sets every object, in order, active or inactive (objects that are gone are passed over).
    static void SetActive(std::span<engine::Object* const> objs, bool isActive);
    static void SetActive(std::span<const engine::Ref<engine::Object>> objs, bool isActive);

    // The object's component of kind T, added when it has none.
    template <class T>
    static T* GetOrAddComponent(engine::Object& object) {
        if (T* found = object.GetComponent<T>()) return found;
        return object.AddComponent<T>();
    }
    template <class T>
    static T* GetOrAddComponent(const engine::Component& component) {
        return GetOrAddComponent<T>(component.gameObject());
    }

    // Colour fades: the colour is set to `from` at once, then tweens to `to` over `duration`
    // seconds with an out-cubic ease. Without a callback the running tween is returned for more
    // settings; with one, `onComplete` (when not empty) runs once when it finishes.
    static engine::TweenHandle Fade(engine::RawImage& target, glm::vec4 from, glm::vec4 to, double duration);
    static void Fade(engine::RawImage& target, glm::vec4 from, glm::vec4 to, double duration,
                     std::function<void()> onComplete);
    static engine::TweenHandle Fade(engine::Image& target, glm::vec4 from, glm::vec4 to, double duration);
    static void Fade(engine::Image& target, glm::vec4 from, glm::vec4 to, double duration,
                     std::function<void()> onComplete);

    // Fetches the picture at `uri` over HTTP without waiting and, once it arrives, shows it in the
    // image as a sprite of the whole picture (pivot in the centre, 100 pixels per unit). A failed
    // download, or a body that is no picture, leaves the image as it was and is logged with the
    // address and the reason. An image gone by then is left alone.
    static void DownloadImage(engine::Image& imageView, const std::string& uri);
    static void Load(engine::Image& imageView, const std::string& uri) { DownloadImage(imageView, uri); }

    static InclusiveRange To(int from, int to) { return {from, to}; }
};

}  // namespace Kestrane::Common::Extensions
