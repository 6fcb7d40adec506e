#pragma once
// The waiting screen's line of who has joined so far: "2/4 here: Mina, Bot 1", from the room as the
// client last received it. It follows each new room record (and a record whose member list grew);
// before the first one it shows nothing.
//
//   { "component": "WaitingRoomList", "membersText": "Canvas/LoadingPanel/Members" }
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Text;
}

namespace yut {

struct UserRoomDetailData;

class WaitingRoomList : public engine::Component {
public:
    static constexpr int kSeats = 4;

    engine::Ref<engine::Text> membersText;

    // The line for a room, in the current language; empty for none.
    static std::string Line(const UserRoomDetailData* room);

protected:
    void Start() override;
    void Update() override;

private:
    void Show();

    std::shared_ptr<UserRoomDetailData> shown_;
    std::size_t shownCount_ = 0;
};

}  // namespace yut
