/*
 * Lets the first component to wake claim the shared instance; while that one lives, another that
 * wakes leaves it unchanged.
 */
#include "web/ChannelData.hpp"

#include "engine/core/Runtime.hpp"

namespace Kestrane::Network {

engine::Ref<ChannelData> ChannelData::instance;

void ChannelData::Awake() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = engine::Ref<ChannelData>(this);
    engine::DontDestroyOnLoad(gameObject());
}

}  // namespace Kestrane::Network
