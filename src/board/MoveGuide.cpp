/*
 * Turns catch messages and rally-skill messages into short notices under the board, and hides the
 * move hint and throw hint around them. A message handler books an act on the notice stage; the
 * stage calls back to show it, hurry it away or drop it, and Update ends it when its time runs
 * out. The key given in Queue ties those callbacks to the entry in booked_ that holds the act's
 * handle. Show, EndShowing and changes of match, phase, turn or stage lead to Refresh, which works
 * out what is visible afresh.
 */
#include "board/MoveGuide.hpp"

#include <utility>

#include "base/assets/AssetFile.hpp"
#include "base/assets/AssetPath.hpp"
#include "base/assets/JobTableFile.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/log/Log.hpp"
#include "match/MatchState.hpp"
#include "match/NoticeStage.hpp"
#include "network/DataNotificationManager.hpp"
#include "wire/Codes.hpp"
#include "wire/GameEnums.hpp"

namespace yut {

namespace {

using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::Int64ResponseData;
using Kestrane::Network::QuillmoorResponseCode;

constexpr int kCatchCode = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_CATCH_UNIT);
constexpr int kSkillCode = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_ACTIVATE_SKILL);

}  // namespace

void MoveGuide::Awake() {
    base::JobTableFile table;
    std::string error;
    if (!base::LoadParsed(base::AssetPath("tables/jobs.json"), table, error)) {
        engine::Log::Warning("MoveGuide: {}; a skill's extra throw goes unannounced", error);
        return;
    }
    for (const auto& job : table.jobs) {
        if (job.skill && job.skill->kind == "rally") rallyJobs_.insert(job.code);
    }
}

void MoveGuide::Start() {
    Observe(DataNotificationManager<std::vector<NewYear2020UnitData>>::GetInstance(), kCatchCode, this).AddTo(*this);
    Observe(DataNotificationManager<std::vector<Int64ResponseData>>::GetInstance(), kSkillCode, this).AddTo(*this);
    MatchState& state = engine::Service<MatchState>();
    state.phase.Subscribe([this](int) { Refresh(); }).AddTo(*this);
    state.currentTurn.Subscribe([this](int) { Refresh(); }).AddTo(*this);
    state.match.Skip(1)
        .Subscribe([this](int) {
            // The handles go first, then the notice's state is reset by hand: EndShowing would
            // look for an entry that is already gone.
            booked_.clear();
            showing_.clear();
            showingKey_ = 0;
            left_ = 0;
            Refresh();
        })
        .AddTo(*this);
    engine::Service<NoticeStage>().showing.Subscribe([this](const std::string&) { Refresh(); }).AddTo(*this);
}

void MoveGuide::OnMessageReceieved(int code, std::shared_ptr<std::vector<NewYear2020UnitData>> data) {
    if (code != kCatchCode || !data) return;
    Queue(kCatchTerm);
}

void MoveGuide::OnMessageReceieved(int code, std::shared_ptr<std::vector<Int64ResponseData>> data) {
    // The job code is the third value, so a shorter list is ignored before index 2 is read.
    if (code != kSkillCode || !data || data->size() < 3) return;
    if (rallyJobs_.count(static_cast<int>((*data)[2].value)) > 0) Queue(kRallyTerm);
}

void MoveGuide::Queue(const char* term) {
    // Keys start at 1, which leaves 0 in showingKey_ to mean that no notice shows.
    const uint64_t key = nextKey_++;
    NoticeStage::Act act;
    act.name = term;
    act.least = kNoticeLeast;
    act.turn = engine::Service<MatchState>().currentTurn.Value();
    act.onStage = [this, key, shown = std::string(term)] { Show(key, shown); };
    act.giveWay = [this] { EndShowing(); };
    act.dropped = [this, key] { Forget(key); };
    booked_.push_back({key, engine::Service<NoticeStage>().Book(std::move(act))});
}

void MoveGuide::Show(uint64_t key, const std::string& term) {
    showingKey_ = key;
    showing_ = term;
    left_ = kNoticeSeconds;
    if (notice) notice->SetTerm(showing_);
    Refresh();
}

// Its handle goes, and with it its place on the stage.
void MoveGuide::Forget(uint64_t key) {
    for (auto it = booked_.begin(); it != booked_.end(); ++it) {
        if (it->key == key) {
            booked_.erase(it);
            return;
        }
    }
}

void MoveGuide::EndShowing() {
    if (showing_.empty()) return;
    // The key is taken out before the state is cleared, and Forget comes last: should losing the
    // handle make the stage publish a change, the Refresh it causes already finds showing_ empty.
    const uint64_t key = std::exchange(showingKey_, 0);
    showing_.clear();
    left_ = 0;
    Refresh();
    Forget(key);
}

void MoveGuide::Update() {
    if (showing_.empty()) return;
    // At 0.1 seconds a frame, a notice that nothing hurries lasts about 25 frames.
    left_ -= engine::Time::deltaTime();
    if (left_ <= 0) EndShowing();
}

bool MoveGuide::InMovePhase() const {
    const MatchState& state = engine::Service<MatchState>();
    return state.phase.Value() == GameState::MOVE && state.IsMyTurn();
}

void MoveGuide::Refresh() {
    const bool noticeShown = !showing_.empty();
    if (noticeBox) noticeBox->SetActive(noticeShown);
    const auto* stage = engine::FindService<NoticeStage>();
    // A missing stage counts as free. While another act, such as the skill banner, is on stage and
    // no notice shows, the move hint stays hidden but the throw hint's parts are switched on.
    const bool stageFree = !stage || stage->showing.Value().empty();
    if (hint) hint->SetActive(!noticeShown && stageFree && InMovePhase());
    for (engine::Object* part : throwHint) {
        if (part) part->SetActive(!noticeShown);
    }
}

}  // namespace yut
