/*
 * Shows the outcome of the game and passes the player's confirmation on to the host. Awake keeps
 * the background's laid-out sprite as the win look, which has to happen before SetGameResult can
 * put the lose sprite in its place. SetGameResult reads the user's own result from the list as
 * given, then hands the entries to the row cells in the order RowOrder returns.
 */
#include "screens/ResultUI.hpp"

#include <algorithm>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "match/MatchState.hpp"
#include "network/IHostBridge.hpp"
#include "screens/EventGameUI.hpp"
#include "screens/ResultCell.hpp"

namespace yut {

void ResultUI::Awake() {
    if (engine::Object* first = gameObject().GetChild(0)) background = first->GetComponent<engine::Image>();
    if (background) winBackground_ = background->sprite;
}

void ResultUI::Start() {
    if (confirmButton) confirmButton->onClick.Add(this, &ResultUI::Confirm);
}

// The loading panel shows before the host is asked to finish: the host may take a while.
void ResultUI::Confirm() {
    if (auto* screen = engine::FindObjectOfType<EventGameUI>()) {
        screen->SetActiveLoading(true);
    } else {
        engine::Log::Warning("ResultUI: no event game screen to show the loading panel");
    }
    // Asked even when no loading panel could be shown.
    if (auto* bridge = engine::CurrentServices().Find<Kestrane::Network::IHostBridge>()) {
        bridge->OnClose();
    } else {
        engine::Log::Error("[Singleton] HostHandlingManager is null");
    }
}

std::vector<EventEndData> ResultUI::RowOrder(const std::vector<EventEndData>& results) {
    std::vector<EventEndData> sorted = results;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const EventEndData& a, const EventEndData& b) { return a.gamePoint > b.gamePoint; });
    std::vector<EventEndData> rows;
    rows.reserve(sorted.size());
    // Two passes over the sorted list put winners first and keep the score order in each group.
    // Losers A with 5 and C with 7 and winners B and D with 3 each sort to C, A, B, D and end as
    // B, D, C, A.
    for (const auto& entry : sorted) {
        if (entry.isWinner) rows.push_back(entry);
    }
    for (const auto& entry : sorted) {
        if (!entry.isWinner) rows.push_back(entry);
    }
    return rows;
}

void ResultUI::SetGameResult(const std::vector<EventEndData>& results) {
    const UserRoomMemberData* me = engine::Service<MatchState>().MyMemberData();
    if (me == nullptr) {
        engine::Log::Warning("ResultUI: the user is not in the room; the screen keeps its look");
    } else if (me->gameIndex < 0 || me->gameIndex >= static_cast<int>(results.size())) {
        engine::Log::Warning("ResultUI: no result for the user's game index {} among {} results", me->gameIndex,
                             results.size());
    } else {
        // The position in the list is the game index, so this must read `results` and not the
        // reordered rows.
        const bool lost = !results[static_cast<std::size_t>(me->gameIndex)].isWinner;
        if (background) background->sprite = lost ? loseBackground : winBackground_;
        if (winResult) winResult->SetActive(!lost);
        if (loseResult) loseResult->SetActive(lost);
    }

    const auto rows = RowOrder(results);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // A result without a cell is logged and skipped, and the following ones are still tried.
        // Cells beyond the last result are not touched.
        if (row >= resultCells.size() || !resultCells[row]) {
            engine::Log::Warning("ResultUI: no row {} for player {}", row, rows[row].playerIndex);
            continue;
        }
        resultCells[row]->SetData(rows[row]);
    }
}

}  // namespace yut
