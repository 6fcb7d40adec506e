/*
 * Polls the shared match state every frame and rebuilds the line only when the room record or its
 * member count differs from what Show last noted.
 */
#include "screens/WaitingRoomList.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/ui/Text.hpp"
#include "match/MatchState.hpp"

namespace yut {

std::string WaitingRoomList::Line(const UserRoomDetailData* room) {
    if (room == nullptr) return {};
    std::string names;
    const std::string separator = engine::Localization::GetTranslation("윷놀이/waiting_names_separator");
    for (const auto& member : room->userList) names += (names.empty() ? "" : separator) + member.userName;
    // A room without a positive limit counts as kSeats, so two members there read as 2 of 4.
    const int seats = room->maxUser > 0 ? room->maxUser : kSeats;
    return engine::Localization::GetTranslation(
        "윷놀이/waiting_members_text",
        {{"param1", std::to_string(room->userList.size())}, {"param2", std::to_string(seats)}, {"param3", names}});
}

void WaitingRoomList::Start() { Show(); }

void WaitingRoomList::Update() {
    const auto& room = engine::Service<MatchState>().roomDetailData;
    // Comparing pointers is enough to spot a new record: shown_ keeps the old one alive, so its
    // address cannot be reused.
    if (room != shown_ || (room && room->userList.size() != shownCount_)) Show();
}

void WaitingRoomList::Show() {
    shown_ = engine::Service<MatchState>().roomDetailData;
    shownCount_ = shown_ ? shown_->userList.size() : 0;
    if (membersText) membersText->SetText(Line(shown_.get()));
}

}  // namespace yut
