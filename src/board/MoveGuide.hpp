#pragma once
// The line of text under the board that tells the user what to do while moving, and what just
// happened that gives a throw back. During the user's own move phase (state 301 on the user's
// turn) the hint shows, as the throw phase shows its own; it goes when the
// phase does. A catch (30143) shows "Catch! Throw again" and a skill of the rally kind (30144 of
// a job whose skill gives one more throw) its own notice. Each notice is an act of the notice stage
// (match/NoticeStage.hpp), of the turn it came in: shown for kNoticeSeconds when nothing waits, cut
// to kNoticeLeast when something does, dropped when its turn is over before it could show. While
// anything is on the stage the hint waits: the line under the board shows one thing at a time.
// The throw hint shares that line: while a notice shows, the throw hint's parts (throwHint) hide.
//
//   guide object: MoveGuide (hint, noticeBox, notice set in the layout), under the canvas
//     MoveHint        a shade, its text child with LocalizedText "윷놀이/move_hint_text"
//     Notice          a shade (noticeBox), its text child with LocalizedText (notice: the term
//                     is set for each notice)
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/OwnedHandle.hpp"
#include "network/IDataObserver.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class LocalizedText;
class Object;
}  // namespace engine

namespace yut {

class MoveGuide : public engine::Component,
                  public Kestrane::Network::IDataObserver<std::vector<NewYear2020UnitData>>,
                  public Kestrane::Network::IDataObserver<std::vector<Kestrane::Network::Int64ResponseData>> {
public:
    static constexpr double kNoticeSeconds = 2.5;
    static constexpr double kNoticeLeast = 0.8;  // when another announcement waits
    static constexpr const char* kCatchTerm = "윷놀이/catch_notice_text";
    static constexpr const char* kRallyTerm = "윷놀이/rally_notice_text";

    // Layout fields.
    engine::Object* hint = nullptr;
    engine::Object* noticeBox = nullptr;      // shown while a notice is
    engine::LocalizedText* notice = nullptr;  // within noticeBox
    std::vector<engine::Object*> throwHint;   // the throw hint on the same line, with its shade

    // The term of the notice showing now; empty when none.
    const std::string& CurrentNotice() const { return showing_; }

    void OnMessageReceieved(int code, std::shared_ptr<std::vector<NewYear2020UnitData>> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<std::vector<Kestrane::Network::Int64ResponseData>> data) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Booked {
        uint64_t key;
        engine::OwnedHandle act;
    };

    void Queue(const char* term);
    void Show(uint64_t key, const std::string& term);
    void Forget(uint64_t key);
    void EndShowing();
    void Refresh();
    bool InMovePhase() const;

    std::set<int> rallyJobs_;  // job codes whose skill gives one more throw
    std::deque<Booked> booked_;
    uint64_t nextKey_ = 1;
    uint64_t showingKey_ = 0;
    std::string showing_;
    double left_ = 0;
};

}  // namespace yut
