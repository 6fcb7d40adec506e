/*
 * Keeps one shared clip per name in a mutex-guarded table that holds its entries until the program
 * ends.
 */
#include "engine/audio/AudioClip.hpp"

#include <map>
#include <mutex>

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Named(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    std::lock_guard lock(mutex);
    auto& clip = clips[name];
    if (!clip) clip = std::make_shared<const AudioClip>(name);
    return clip;
}

}  // namespace engine
