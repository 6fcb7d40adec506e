#pragma once
// A member's name tag: the plate of the member's name-tag code (the default plate when the code
// has none) and the nickname in the member's nickname colour.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace yut {

class NametagUI : public engine::Component {
public:
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> nicknameText;

    void SetData(const UserRoomMemberData& member);
};

}  // namespace yut
