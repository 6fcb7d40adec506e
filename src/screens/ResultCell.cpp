/*
 * Fills one result row from three sources: the player's panel, the line-ups in MatchState and the
 * scores in the entry. The panel is looked up first because it supplies the member and the team,
 * so its InitProfile must have run before. A missing line-up costs only the units, and the rest is
 * still written. Last comes the highlight, where highlight_ records whether this row already holds
 * a copy, so filling the user's row again adds no second one.
 */
#include "screens/ResultCell.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/SceneTemplate.hpp"
#include "engine/ui/Text.hpp"
#include "match/MatchState.hpp"
#include "screens/CharacterUI.hpp"
#include "screens/CollectionUI.hpp"
#include "screens/FrameUI.hpp"
#include "screens/NametagUI.hpp"
#include "screens/ProfileInfo.hpp"
#include "screens/ProfilePanels.hpp"

namespace yut {

namespace {

void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

std::string ResultCell::FormatRankPoint(int rankPoint) {
    // std::to_string writes a minus sign but no plus, so only gains need one added.
    return rankPoint > 0 ? "+" + std::to_string(rankPoint) : std::to_string(rankPoint);
}

void ResultCell::SetData(const EventEndData& entry) {
    const MatchState& state = engine::Service<MatchState>();
    ProfileInfo* panel = nullptr;
    // Panels are stored by screen slot, so each one's member is compared until the first match.
    for (int slot = 0; slot < ProfilePanels::kSlots && panel == nullptr; ++slot) {
        ProfileInfo* candidate = engine::Service<ProfilePanels>().At(slot);
        if (candidate != nullptr && candidate->memberData && candidate->memberData->gameIndex == entry.playerIndex)
            panel = candidate;
    }
    if (panel == nullptr) {
        engine::Log::Warning("ResultCell: no panel shows player {}; row left as it was", entry.playerIndex);
        return;
    }
    const UserRoomMemberData& member = *panel->memberData;

    if (cowBackground) cowBackground->SetActive(panel->TeamColor == Team::Cow);
    if (ratBackground) ratBackground->SetActive(panel->TeamColor == Team::Rat);

    if (collectionUI) collectionUI->SetData(member);
    if (frameUI) frameUI->SetData(member);
    if (nametagUI) nametagUI->SetData(member);
    Write(rpText, std::to_string(member.curSkinTheme));

    const auto& lineups = state.newYear2020GameStartDatas.Value();
    // Line-ups are indexed by game index. With four of them, 0 to 3 pass; a missing list, a
    // negative index or 4 counts as none.
    const bool hasLineup = lineups && entry.playerIndex >= 0 && entry.playerIndex < static_cast<int>(lineups->size());
    if (!hasLineup) {
        engine::Log::Warning("ResultCell: no line-up for player {}; units left as they were", entry.playerIndex);
    } else {
        const auto& units = (*lineups)[static_cast<std::size_t>(entry.playerIndex)].units;
        // A unit that a short line-up lacks leaves its picture as it was.
        if (character1 && units.size() > 0) character1->SetData(units[0]);
        if (character2 && units.size() > 1) character2->SetData(units[1]);
    }

    Write(catchScoreText, std::to_string(entry.gamePoint));
    Write(rpScoreText, FormatRankPoint(entry.rankPoint));
    Write(rewardText, std::to_string(entry.rewardAmount));

    const UserRoomMemberData* me = state.MyMemberData();
    // When the user is not in the room, no row is theirs and an earlier highlight goes.
    const bool mine = me != nullptr && me->gameIndex == entry.playerIndex;
    if (highlight_ && !mine) {
        // Hiding takes the copy out of sight at once, whenever the object itself goes. Clearing
        // the reference afterwards lets a later fill make a new copy.
        highlight_->SetActive(false);
        engine::Destroy(*highlight_);
        highlight_ = nullptr;
    }
    if (mine && !highlight_) {
        if (cellGlow) {
            highlight_ = &engine::Instantiate(*cellGlow, &gameObject());
        } else {
            engine::Log::Warning("ResultCell: no highlight to copy into the row of player {}", entry.playerIndex);
        }
    }
}

}  // namespace yut
