#pragma once
// A member's collection badge: the badge of the first of the three badge codes that is set
// (range 1, then 2, then 3), the default badge when that code has no picture or none is set, and
// the patriot badge for the code 4096 of range 1 while the language is Japanese.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class Image;
}

namespace yut {

class CollectionUI : public engine::Component {
public:
    static constexpr std::int64_t kPatriotCode = 4096;

    engine::Ref<engine::Image> image;

    void SetData(const UserRoomMemberData& member);
};

}  // namespace yut
