#pragma once
// A member's profile frame: the frame of the member's frame code, the default frame when the code
// has none.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class Image;
}

namespace yut {

class FrameUI : public engine::Component {
public:
    engine::Ref<engine::Image> image;

    void SetData(const UserRoomMemberData& member);
};

}  // namespace yut
