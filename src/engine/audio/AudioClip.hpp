#pragma once
// A sound asset, known by its name (the file stem under assets/sounds). Clips are shared and
// immutable; scenes hand them to the components that play them.
//
//   auto clip = engine::AudioClip::Named("yut_result");
//   source->PlayOneShot(clip);
#include <memory>
#include <string>

namespace engine {

class AudioClip {
public:
    explicit AudioClip(std::string name) : name_(std::move(name)) {}

    // The clip with this name (one shared object per name).
    static std::shared_ptr<const AudioClip> Named(const std::string& name);

    const std::string& name() const { return name_; }

private:
    std::string name_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
