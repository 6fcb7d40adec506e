#pragma once
// The middle of the screen, one announcement at a time. Whatever tells the user that something
// happened (the start countdown, a throw result at the board's centre, a catch or rally notice, a
// skill banner) books an act here when its message comes and shows only while its act is on, so
// the announcements follow each other in the order their messages came and none covers another.
//
//   NoticeStage::Act act;
//   act.name = "catch notice";
//   act.least = 0.8;
//   act.turn = state.currentTurn.Value();
//   act.onStage = [this] { Show(); };
//   act.giveWay = [this] { Hide(); notice_.Dispose(); };
//   notice_ = engine::Service<NoticeStage>().Book(std::move(act));
//   ...
//   notice_.Dispose();   // it is over, off the screen: the next act goes on
//
// The rules, applied in the stage's frame hook (after Update: an act booked by a message goes on
// in the frame of that message when the stage is free):
//   1. Acts go on one at a time, in booking order. The next goes on once the one before has ended:
//      its owner disposed of its handle, its leaving played out.
//   2. An act alone keeps the stage for as long as its owner likes (its own length).
//   3. While another act waits, or once the turn it tells of is over, the act on stage is asked to
//      give way as soon as it has had its `least` seconds.
//   4. A match must not run ahead of its announcements: an act still waiting kMaxWait after it was
//      booked is dropped, and so is a waiting act of a turn that is over. (The lead-in of a firm
//      act on stage, before its picture is seen, does not count as waiting.)
//   5. A firm act (a throw result) is due `leadIn` after its booking (its picture appears once the
//      sticks have settled) and never waits beyond that: an act that could not have its least
//      and leave before a waiting firm act is due does not go on (it is dropped), and the act on
//      stage gives way `leave` seconds before it is due. Firm acts are never dropped.
// A dropped act never shows: its owner hears it through `dropped` and forgets it. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/HookHandle.hpp"
#include "engine/core/OwnedHandle.hpp"
#include "engine/reactive/ReactiveProperty.hpp"

namespace engine {
class Runtime;
}

namespace yut {

class NoticeStage {
public:
    // The longest an announcement may wait for the stage, in seconds.
    static constexpr double kMaxWait = 2.0;

    struct Act {
        std::string name;               // what it is, for the log and the tests
        double least = 0;               // seconds it keeps the stage once on, even when others wait
        double leave = 0;               // seconds its leaving takes once it gives way
        double leadIn = 0;              // a firm act: seconds from its booking to when it must be seen
        bool firm = false;              // see rule 5
        int turn = -1;                  // the turn (game index) it tells of; -1: none in particular
        std::function<void()> onStage;  // its turn has come: show it
        std::function<void()> giveWay;  // others need the stage: leave now, then end the act
        std::function<void()> dropped;  // it will never show
    };

    explicit NoticeStage(engine::Runtime& runtime);
    ~NoticeStage();
    NoticeStage(const NoticeStage&) = delete;
    NoticeStage& operator=(const NoticeStage&) = delete;

    // Queues the act. The handle holds its place: disposing of it ends the act on stage, or takes
    // a waiting one out of the queue without a word.
    engine::OwnedHandle Book(Act act);

    // The name of the act on stage; empty while the stage is free.
    engine::ReactiveProperty<std::string> showing;
    // The names of the acts waiting, first to go on first.
    std::vector<std::string> Waiting() const;

private:
    struct Booking {
        uint64_t id = 0;
        Act act;
        double bookedAt = 0;
        double waitsFrom = 0;  // its wait counts from here (a firm act's lead-in on stage is not waiting)
        double onSince = 0;
        bool askedToGo = false;
    };

    void Run();
    bool Settle(double now);
    void End(uint64_t id);
    void Drop(std::deque<Booking>::iterator at);
    bool TurnIsOver(const Act& act) const;
    // When the firm act on stage is seen: until then acts behind it are not kept waiting; 0 without one.
    double LeadInOnStage() const;
    // The due time of the first firm act waiting; none without one.
    std::optional<double> FirmDue() const;

    engine::Runtime& runtime_;
    std::optional<Booking> on_;
    std::deque<Booking> waiting_;
    uint64_t nextId_ = 1;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    engine::HookHandle hook_;
};

}  // namespace yut
