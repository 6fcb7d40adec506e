#pragma once
// Keeps the channel list (channel ids with their user counts) and the channel the user is in, across
// scene loads. One live instance: a second ChannelData destroys its own object as soon as it wakes.
// The lists belong to the type, so their contents outlive every instance.
#include <cstdint>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace Kestrane::Network {

class ChannelData : public engine::Component {
public:
    // The live instance; empty once it is destroyed.
    static engine::Ref<ChannelData> instance;
    // Channel ids and, in the same order, each channel's user count; empty at the start of a run.
    static inline std::vector<std::int32_t> channelID;
    static inline std::vector<std::int32_t> userCount;

    int currentChannel = 0;

    void Awake() override;
};

}  // namespace Kestrane::Network
