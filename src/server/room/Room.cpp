/*
 * Runs one match on a strand, where the Do methods change the seats and the game one at a time,
 * without locks. An accepted action, be it from a player, a bot or a time-out, goes through Apply
 * into pending_; Flush sends the events in order, pauses for animations and opens the next throw
 * or move phase once it is announced. Frames pass through each human seat's log and outbox until
 * Deliver hands them to the connection. A bot plays a dropped seat while it is held, and the log
 * brings a returning player up to date.
 */
#include "server/room/Room.hpp"

#include <fmt/ranges.h>

#include "server/ServerLog.hpp"
#include "server/ServerMetrics.hpp"
#include "server/bots/ThinkingPool.hpp"
#include "server/net/RequestCodes.hpp"
#include "server/room/ActionRequest.hpp"
#include "server/room/ChatText.hpp"
#include "server/room/RoomFrames.hpp"
#include "server/store/PlayerStore.hpp"
#include "wire/Codes.hpp"

namespace yut::server {
namespace {

using namespace std::chrono_literals;
using Duration = ServerConfig::Duration;

using requests::ACTION;

// Only the two phase times come from the server's configuration; the other fields keep
// GameConfig's defaults, among them gaugeMax unless the type sets it elsewhere.
GameConfig MakeGameConfig(const ServerConfig& config) {
    GameConfig game;
    game.throwDurationMs = config.throwTime.count();
    game.moveDurationMs = config.moveTime.count();
    return game;
}

// Wall-clock time, for timestamps in records and chat. Durations are measured with the steady
// clock, which does not jump when the system time is set.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// The timers are built on the strand, so their handlers run there and cannot overlap with the Do
// methods. Without metrics in the configuration the room gets its own object, so metrics_ needs no
// null check.
Room::Room(asio::io_context& io, std::shared_ptr<const ServerConfig> config, int64_t id,
           std::array<SeatPlayer, SEATS> seats, uint64_t seed, std::weak_ptr<RoomObserver> observer)
    : io_(io),
      strand_(asio::make_strand(io)),
      config_(std::move(config)),
      metrics_(config_->metrics ? config_->metrics : std::make_shared<ServerMetrics>()),
      id_(id),
      observer_(std::move(observer)),
      game_(MakeGameConfig(*config_), seed),
      bot_(Random::Mix(seed, 1), Bot::Config{.level = config_->botLevel}),
      pacer_(config_->pace),
      paceTimer_(strand_),
      phaseTimer_(strand_),
      botTimer_(strand_) {
    for (int i = 0; i < SEATS; ++i) {
        Seat& seat = seats_[static_cast<std::size_t>(i)];
        seat.player = std::move(seats[static_cast<std::size_t>(i)]);
        // The seat alone keeps the connection. A second reference left in the player record would
        // keep it alive after seat.connection is reset.
        seat.connection = seat.player.connection;
        seat.player.connection.reset();
        seat.botPlays = seat.player.IsBot();
        seat.holdTimer = std::make_unique<asio::steady_timer>(strand_);
    }
}

// Each queued call holds the room through shared_from_this, so the room lives until the call has
// run. It must therefore already be owned by a shared_ptr, which rules out starting from the
// constructor.
void Room::Start() {
    asio::dispatch(strand_, [self = shared_from_this()] { self->DoStart(); });
}

// The call keeps `from` alive until DoAction has compared its address with the seat's connection,
// so no new connection can take over that address meanwhile.
void Room::Action(int seat, std::vector<std::string> lines, std::shared_ptr<Connection> from) {
    asio::dispatch(strand_,
                   [self = shared_from_this(), seat, lines = std::move(lines), from = std::move(from),
                    taken = std::chrono::steady_clock::now()] { self->DoAction(seat, lines, from.get(), taken); });
}

void Room::Chat(int seat, std::string text, std::shared_ptr<Connection> from) {
    asio::dispatch(strand_, [self = shared_from_this(), seat, text = std::move(text), from = std::move(from)] {
        self->DoChat(seat, text, from.get());
    });
}

namespace {

using requests::CHAT;

// One seat's requests from its connection: actions and chat go to the room; the rest (the link,
// leaving, heartbeats) to the lobby.
class SeatLink : public SeatRequests {
public:
    SeatLink(std::weak_ptr<Room> room, int seat) : room_(std::move(room)), seat_(seat) {}

    bool Take(const std::shared_ptr<Connection>& connection, RequestFrame& frame) override {
        if (frame.code != ACTION && frame.code != CHAT) return false;
        // The link does not own the room. Once the room is gone, actions and chat are turned down
        // with false like any other code.
        auto room = room_.lock();
        if (!room) return false;
        // This view points into the frame's body, so both branches copy the text into strings of
        // their own before the work is queued.
        const std::string_view text(reinterpret_cast<const char*>(frame.body.data()), frame.body.size());
        if (frame.code == ACTION) {
            room->Action(seat_, SplitLines(text), connection);
        } else {
            room->Chat(seat_, std::string(text), connection);
        }
        return true;
    }

private:
    std::weak_ptr<Room> room_;
    int seat_;
};

}  // namespace

// A weak reference, because the room holds the connection and the connection holds this link: a
// strong one would close a cycle.
std::shared_ptr<SeatRequests> Room::RequestsOf(int seat) { return std::make_shared<SeatLink>(weak_from_this(), seat); }

// A request routed straight from a connection counts only while that connection holds the seat:
// one replaced or dropped meanwhile no longer speaks for it.
bool Room::FromSeat(int seat, const Connection* from, const char* what) const {
    // A null `from` passes, as there is no connection to compare.
    if (from == nullptr || seats_[static_cast<std::size_t>(seat)].connection.get() == from) return true;
    ServerLog::Debug("room {} seat {}: {} ignored: its connection no longer holds the seat", id_, seat, what);
    return false;
}

void Room::Leave(int seat) {
    asio::dispatch(strand_, [self = shared_from_this(), seat] { self->DoLeave(seat); });
}

void Room::Drop(int seat, std::shared_ptr<Connection> connection) {
    asio::dispatch(strand_, [self = shared_from_this(), seat, connection = std::move(connection)] {
        self->DoDrop(seat, connection);
    });
}

void Room::Resume(int seat, std::shared_ptr<Connection> connection, bool fromStart) {
    asio::dispatch(strand_, [self = shared_from_this(), seat, connection = std::move(connection), fromStart] {
        self->DoResume(seat, connection, fromStart);
    });
}

void Room::Abandon(std::string message) {
    asio::dispatch(strand_, [self = shared_from_this(), message = std::move(message)] { self->DoAbandon(message); });
}

// Ends the match at once if it is still running, sending each connected player the message before
// the close. If it was already over, the connections are only closed. Either way no human seat
// stays connected or held, so CheckClosed can close the room.
void Room::DoAbandon(const std::string& message) {
    if (closed_) return;
    if (!over_) {
        over_ = true;
        finished_ = true;
        ++metrics_->matchesAbandoned;
        --metrics_->roomsPlaying;
        ++metrics_->roomsEnded;
        ServerLog::Warning("room {} abandoned unfinished after {} turns: {}", id_, game_.TurnCount(), message);
        pending_.clear();
        awaitingAction_ = false;
        // cancel() cannot call back a handler that is already queued; the changed generation is
        // what makes such a handler return without acting.
        ++phaseGeneration_;
        paceTimer_.cancel();
        phaseTimer_.cancel();
        botTimer_.cancel();
        // The notice goes straight to the connections, past log and outbox: no seat is held after
        // this, so nobody comes back to have it replayed.
        const Frame notice = ChatFrame(nextChatId_++, -1, "server", message, NowMs());
        for (int i = 0; i < SEATS; ++i) {
            Seat& seat = seats_[static_cast<std::size_t>(i)];
            if (seat.player.IsBot()) continue;
            Unhold(seat);
            if (seat.connection) {
                seat.connection->SetSeatRequests(nullptr);
                seat.connection->SendThenClose(notice, "the match was abandoned");
                seat.connection.reset();
            }
        }
    } else {
        for (auto& seat : seats_) {
            Unhold(seat);
            if (seat.connection) seat.connection->Close("the server is shutting down");
            seat.connection.reset();
        }
    }
    CheckClosed();
}

// May be called on a seat that is not held: the seatsHeld gauge goes down only when the flag was
// set, so it is not counted down twice. The new generation stops an expiry handler that cancel()
// came too late for.
void Room::Unhold(Seat& seat) {
    if (seat.held) --metrics_->seatsHeld;
    seat.held = false;
    ++seat.holdGeneration;
    seat.holdTimer->cancel();
}

// Works directly on the calling thread, not through the strand, so it must not overlap with work
// running there. It sends nothing and does not tell the observer; late handlers find closed_ set
// or pending_ empty.
void Room::StopNow() {
    closed_ = true;
    paceTimer_.cancel();
    phaseTimer_.cancel();
    botTimer_.cancel();
    pending_.clear();
    for (auto& seat : seats_) {
        seat.holdTimer->cancel();
        seat.connection.reset();
    }
}

// The match begins after the players' profiles have arrived, or at once when there is no store or
// no human seat. Both start times are taken first, so the recorded length includes the loading.
void Room::DoStart() {
    startedAt_ = std::chrono::steady_clock::now();
    startedAtUnixMs_ = NowMs();
    ++metrics_->matchesStarted;
    ++metrics_->roomsPlaying;
    std::vector<int64_t> humans;
    for (const auto& seat : seats_) {
        if (!seat.player.IsBot()) humans.push_back(seat.player.userId);
    }
    if (!config_->players || humans.empty()) return BeginMatch({});
    config_->players->Load(std::move(humans), [self = shared_from_this()](std::vector<PlayerProfile> profiles) {
        // Posting back puts BeginMatch on the strand, whichever thread the store calls from.
        asio::post(self->strand_, [self, profiles = std::move(profiles)] { self->BeginMatch(profiles); });
    });
}

void Room::BeginMatch(const std::vector<PlayerProfile>& profiles) {
    if (closed_ || over_) return;  // Abandoned or stopped while the profiles were read.
    for (const auto& profile : profiles) {
        // Profiles are matched by user id, so their order does not matter, and a user without one
        // keeps the rating and looks he was seated with.
        for (auto& seat : seats_) {
            if (seat.player.IsBot() || seat.player.userId != profile.userId) continue;
            seat.player.rating = profile.rating;
            seat.player.looks = profile.looks;
        }
    }
    std::array<SeatPlayer, SEATS> players;
    std::string lineUp;
    for (int i = 0; i < SEATS; ++i) {
        players[static_cast<std::size_t>(i)] = seats_[static_cast<std::size_t>(i)].player;
        lineUp += fmt::format("{}{} '{}'", i == 0 ? "" : ", ", i, players[static_cast<std::size_t>(i)].name);
    }
    // Each seat gets a frame naming its own index. It enters the log ahead of the game's events,
    // so a replay from the start shows the room before the play.
    for (int i = 0; i < SEATS; ++i) SendTo(i, RoomEnterFrame(id_, i, players));
    auto result = game_.Start();
    ServerLog::Info("room {} started: seats {}; seat {} throws first", id_, lineUp, game_.FirstSeat());
    Apply(std::move(result), "start");
    // An accepted start has already been delivered by Flush; after a refused one this still sends
    // the room frames.
    Deliver();
}

// Hands the match to the store and holds back its end: awaitingStore_ stops Flush until the
// callback, while GameEnded waits at the front of pending_. resultHanded_ then makes Flush send it
// instead of storing it twice. The outcome of the write is not looked at, so the results go out
// after a failed write too.
void Room::StoreResult(const GameEnded& ended) {
    MatchRecord match;
    match.roomId = id_;
    match.startedAtMs = startedAtUnixMs_;
    match.endedAtMs = NowMs();
    match.lengthMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startedAt_).count();
    match.turns = game_.TurnCount();
    match.winnerTeam = static_cast<int>(ended.winner);
    for (int i = 0; i < SEATS; ++i) {
        const Seat& seat = seats_[static_cast<std::size_t>(i)];
        MatchSeatRecord& record = match.seats[static_cast<std::size_t>(i)];
        record.seat = i;
        record.userId = seat.player.userId;
        record.name = seat.player.name;
        record.team = static_cast<int>(TeamOf(i));
    }
    for (const auto& result : ended.results) {
        // The index goes straight into the array, so a result for no existing seat is skipped.
        if (result.playerIndex < 0 || result.playerIndex >= SEATS) continue;
        MatchSeatRecord& record = match.seats[static_cast<std::size_t>(result.playerIndex)];
        record.ranking = result.ranking;
        record.rankPoint = result.rankPoint;
        record.catches = result.gamePoint;
        record.winner = result.isWinner;
    }
    resultHanded_ = true;
    awaitingStore_ = true;
    config_->players->RecordMatch(std::move(match), [self = shared_from_this()](WriteOutcome) {
        asio::post(self->strand_, [self] {
            self->awaitingStore_ = false;
            self->Flush();
        });
    });
}

// Takes in the outcome of an action. A refused one is only logged and counted: the phase stays
// open and its timers run on. An accepted one closes the phase before its events are queued, and
// the new generation makes time-outs and bot answers meant for the old phase void.
void Room::Apply(ActionResult result, const char* who) {
    if (!result.Accepted()) {
        ServerLog::Error("room {}: the {} action was refused: {}", id_, who, *result.rejection);
        ++metrics_->refusedServerActions;
        return;
    }
    awaitingAction_ = false;
    ++phaseGeneration_;
    phaseTimer_.cancel();
    botTimer_.cancel();
    for (auto& event : result.events) pending_.push_back(std::move(event));
    Flush();
}

// Sends events until the queue is empty, an animation needs time or the result must be stored.
// Apply, the pace timer and the store's callback each call it again, and it goes on from the front
// of the queue.
void Room::Flush() {
    while (!pending_.empty() && !closed_ && !awaitingStore_) {
        if (const auto wait = pacer_.WaitBefore(pending_.front()); wait > Duration::zero()) {
            // The debt is cleared when the wait is scheduled. The timer's call then finds the same
            // event in front, is told zero and sends it; otherwise it would wait again.
            pacer_.Waited();
            paceTimer_.expires_after(wait);
            paceTimer_.async_wait([self = shared_from_this()](const asio::error_code& error) {
                if (error != asio::error::operation_aborted) self->Flush();
            });
            // Frames queued before the pause go out now, since the pause is the time the clients
            // need to play them.
            Deliver();
            return;
        }
        if (const auto* ended = std::get_if<GameEnded>(&pending_.front());
            ended != nullptr && config_->players && !resultHanded_) {
            // The event is not popped yet, and leaving the loop with break lets the frames ahead
            // of it be delivered while the store works.
            StoreResult(*ended);
            break;
        }
        const GameEvent event = std::move(pending_.front());
        pending_.pop_front();
        if (const auto* phase = std::get_if<PhaseChanged>(&event)) ExpectAction(*phase);
        if (auto frame = EventFrame(event)) SendToAll(*frame);
        pacer_.Sent(event);
        if (const auto* phase = std::get_if<PhaseChanged>(&event)) OnPhaseAnnounced(*phase);
        if (const auto* ended = std::get_if<GameEnded>(&event)) {
            over_ = true;
            finished_ = true;
            LogResult(*ended);
            ++metrics_->matchesFinished;
            --metrics_->roomsPlaying;
            ++metrics_->roomsEnded;
        }
    }
    Deliver();
    // With no human seat connected or held, the room closes right here.
    if (over_) CheckClosed();
}

// The seat's action is what the phase frame asks for: it must not count against the request limit.
// Told before the frame is sent, so the answer can never arrive first.
void Room::ExpectAction(const PhaseChanged& phase) {
    if (phase.state != GamePhase::Throw && phase.state != GamePhase::Move) return;
    const Seat& seat = seats_[static_cast<std::size_t>(phase.turnIndex)];
    if (seat.connection) seat.connection->ExpectRequest(ACTION);
}

// Opens a throw or move phase once its frame is queued, so the time limit starts after any wait
// for animations. Other phases open nothing.
void Room::OnPhaseAnnounced(const PhaseChanged& phase) {
    if (phase.state != GamePhase::Throw && phase.state != GamePhase::Move) return;
    awaitingAction_ = true;
    // If this phase gets 7, an accepted action makes it 8 and the next phase 9, so a handler still
    // carrying 7 does nothing.
    const uint64_t generation = ++phaseGeneration_;
    phaseTimer_.expires_after(std::chrono::milliseconds(phase.durationMs));
    phaseTimer_.async_wait([self = shared_from_this(), generation](const asio::error_code& error) {
        if (error != asio::error::operation_aborted) self->OnPhaseTimeout(generation);
    });
    if (seats_[static_cast<std::size_t>(phase.turnIndex)].botPlays) ScheduleBot();
}

// Needs an open phase, whose generation it captures. It can run more than once in a phase, as when
// a player drops, returns and drops again: setting the timer anew cancels the earlier wait.
void Room::ScheduleBot() {
    const uint64_t generation = phaseGeneration_;
    // A seat held for a dropped player keeps a person's pace even at fast pace: acting at once,
    // the bots would finish the match before the player could come back to it.
    const bool held = seats_[static_cast<std::size_t>(game_.SeatOnTurn())].held;
    if (config_->pace == Pace::Fast && !held) {
        // Posted, not called: a bot's turn leads through Apply into Flush, which is still in its
        // loop when it announces a phase.
        asio::post(strand_, [self = shared_from_this(), generation] { self->OnBotTurn(generation); });
        return;
    }
    botTimer_.expires_after(config_->botThinkTime);
    botTimer_.async_wait([self = shared_from_this(), generation](const asio::error_code& error) {
        if (error != asio::error::operation_aborted) self->OnBotTurn(generation);
    });
}

// Everything is checked again, because the phase may have ended or the room closed since the turn
// was scheduled. A refused action is replaced by the game's own time-out, so the match does not
// wait on a bot that cannot act.
void Room::OnBotTurn(uint64_t generation) {
    if (closed_ || generation != phaseGeneration_ || !awaitingAction_ || !pending_.empty()) return;
    const Seat& seat = seats_[static_cast<std::size_t>(game_.SeatOnTurn())];
    if (!seat.botPlays) return;  // The player came back.
    if (seat.held) {
        ServerLog::Debug("room {} seat {}: a bot acts for the dropped user {}", id_, game_.SeatOnTurn(),
                         seat.player.userId);
        ++metrics_->standInActions;
    }
    // The phase stays open during the search and its timer keeps running, so whichever finishes
    // first decides. Without a pool the bot acts right here and the strand waits for it.
    if (game_.Phase() == GamePhase::Move && bot_.Searches() && config_->thinkingPool) return Think(generation);
    auto result = bot_.Act(game_);
    if (!result.Accepted()) {
        ServerLog::Error("room {}: the bot's action was refused ({}); acting as on a time-out", id_, *result.rejection);
        ++metrics_->refusedServerActions;
        result = game_.Timeout();
    }
    Apply(std::move(result), "bot");
}

// Searches off the strand. The searcher and the game's Blind() state are captured by value before
// posting, so the pool's thread does not read bot_ or game_. If the search finds nothing,
// PreferredMove is asked, and the answer returns through the strand.
void Room::Think(uint64_t generation) {
    const int seat = game_.SeatOnTurn();
    config_->thinkingPool->Post([self = shared_from_this(), searcher = bot_.Searcher(), game = game_.Blind(),
                                 generation, seat] {
        auto choice = searcher.ChooseMove(game).choice;
        if (!choice) choice = Bot::PreferredMove(game);
        asio::post(self->strand_, [self, generation, seat, choice] { self->OnBotChoice(generation, seat, choice); });
    });
}

void Room::OnBotChoice(uint64_t generation, int seat, std::optional<MoveChoice> choice) {
    if (closed_ || generation != phaseGeneration_ || !awaitingAction_ || !pending_.empty()) return;
    // A player who came back without acting leaves the generation unchanged, so only botPlays
    // shows that the move is his again.
    if (game_.SeatOnTurn() != seat || !seats_[static_cast<std::size_t>(seat)].botPlays) return;
    // A missing choice becomes a rejection, so it takes the same way out through the time-out as
    // an illegal move.
    auto result = choice ? game_.Move(seat, choice->unitIndex, choice->place) : ActionResult::Reject("no legal move");
    if (!result.Accepted()) {
        ServerLog::Error("room {}: the bot's move was refused ({}); acting as on a time-out", id_, *result.rejection);
        result = game_.Timeout();
    }
    Apply(std::move(result), "bot");
}

void Room::OnPhaseTimeout(uint64_t generation) {
    if (closed_ || generation != phaseGeneration_ || !awaitingAction_ || !pending_.empty()) return;
    ServerLog::Debug("room {} seat {}: the {} phase ran out", id_, game_.SeatOnTurn(), NameOf(game_.Phase()));
    ++metrics_->phaseTimeouts;
    Apply(game_.Timeout(), "time-out");
}

// Queued events also keep the phase shut, since the clients have not yet been sent everything that
// led to the game's present state. The reason is filled in only on false.
bool Room::OpenForRequests(std::string& reason) const {
    if (over_) {
        reason = "the match is over";
        return false;
    }
    if (!awaitingAction_ || !pending_.empty()) {
        reason = "no phase is open for actions";
        return false;
    }
    return true;
}

// Checks the connection, the lines, the room, the turn and the phase in that order, and the game
// judges last. The first failure picks the counter and ends the call, with the phase and its timer
// still running, so the player can send another action in time.
void Room::DoAction(int seat, const std::vector<std::string>& lines, const Connection* from,
                    std::chrono::steady_clock::time_point taken) {
    if (!FromSeat(seat, from, "action")) {
        ++metrics_->actionsIgnored[IgnoredAction::StaleConnection];
        return;
    }
    auto ignore = [&](IgnoredAction why, const std::string& reason) {
        ServerLog::Warning("room {} seat {}: action ignored: {}", id_, seat, reason);
        ++metrics_->actionsIgnored[why];
    };
    const auto action = ActionRequest::Parse(lines, game_.Config().gaugeMax);
    if (!action.ok()) {
        ignore(IgnoredAction::Malformed, action.error);
        return;
    }
    std::string reason;
    if (!OpenForRequests(reason)) {
        ignore(IgnoredAction::NotOpen, reason);
        return;
    }
    if (seat != game_.SeatOnTurn()) {
        ignore(IgnoredAction::NotOnTurn, fmt::format("seat {} is on turn", game_.SeatOnTurn()));
        return;
    }
    const bool isThrow = action.kind == ActionRequest::Kind::Throw;
    if (game_.Phase() != (isThrow ? GamePhase::Throw : GamePhase::Move)) {
        ignore(IgnoredAction::WrongPhase,
               isThrow ? "a throw outside the throw phase" : "a move outside the move phase");
        return;
    }
    auto result = isThrow ? game_.Throw(seat, action.gauge) : game_.Move(seat, action.unit, action.place);
    if (!result.Accepted()) {
        ignore(IgnoredAction::Refused, *result.rejection);
        return;
    }
    ServerLog::Debug("room {} seat {}: the player's action {} was taken", id_, seat, fmt::join(lines, "|"));
    Apply(std::move(result), "player");
    // Observed after Apply, so the figure covers the wait for the strand and the delivery of the
    // first frames, up to any pause for an animation.
    metrics_->actionLatency.Observe(std::chrono::steady_clock::now() - taken);
}

// Chat needs no open phase and does not pass through pending_, so it can overtake events that wait
// for an animation. It is logged like the rest, and a returning player gets it as well.
void Room::DoChat(int seat, const std::string& text, const Connection* from) {
    if (!FromSeat(seat, from, "chat")) return;
    if (const auto problem = ChatTextProblem(text)) {
        ServerLog::Warning("room {} seat {}: chat ignored: {}", id_, seat, *problem);
        ++metrics_->chatsIgnored;
        return;
    }
    const Seat& speaker = seats_[static_cast<std::size_t>(seat)];
    SendToAll(ChatFrame(nextChatId_++, seat, speaker.player.name, text, NowMs()));
    Deliver();
}

// Gives the seat up for good: with neither connection nor hold left, DoResume turns the user away.
// A seat that was held already has its bot, so none is scheduled a second time.
void Room::DoLeave(int seat) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    if (s.player.IsBot()) return;
    ServerLog::Debug("room {} seat {}: user {} left the room; a bot plays the seat", id_, seat, s.player.userId);
    ++metrics_->seatsLeft;
    s.connection.reset();
    Unhold(s);
    if (!s.botPlays) {
        s.botPlays = true;
        if (awaitingAction_ && game_.SeatOnTurn() == seat) ScheduleBot();
    }
    CheckClosed();
}

void Room::DoDrop(int seat, const std::shared_ptr<Connection>& connection) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    // Only the connection now in the seat can drop it; word of one that has since been replaced
    // changes nothing.
    if (!connection || s.connection != connection) return;
    // The replay begins after the last confirmed message: with 41 confirmed it starts at 42. It is
    // read now because the connection is let go next.
    s.resumeFrom = connection->ConfirmedSequence() + 1;
    s.connection.reset();
    s.held = true;
    ++metrics_->seatsHeld;
    s.botPlays = true;
    ServerLog::Info("room {} seat {}: user {} dropped; a bot plays the seat for up to {} ms", id_, seat,
                    s.player.userId, config_->resumeWindow.count());
    ++metrics_->seatsDropped;
    const uint64_t generation = ++s.holdGeneration;
    s.holdTimer->expires_after(config_->resumeWindow);
    s.holdTimer->async_wait([self = shared_from_this(), seat, generation](const asio::error_code& error) {
        if (error == asio::error::operation_aborted) return;
        Seat& held = self->seats_[static_cast<std::size_t>(seat)];
        // A return or a leave during the window raised holdGeneration, so an expiry that was
        // already queued ends here.
        if (generation != held.holdGeneration || !held.held || held.connection) return;
        held.held = false;
        --self->metrics_->seatsHeld;
        ServerLog::Info("room {} seat {}: user {} did not return; the seat stays a bot", self->id_, seat,
                        held.player.userId);
        ++self->metrics_->seatsReleased;
        if (auto observer = self->observer_.lock()) observer->OnSeatReleased(self->id_, held.player.userId);
        // A match that ended during the window may have been waiting for this hold alone.
        self->CheckClosed();
    });
    // held must be set by now, as ScheduleBot reads it to choose the bot's pace.
    if (awaitingAction_ && game_.SeatOnTurn() == seat) ScheduleBot();
}

// Seats a returning player and sends what he missed from the seat's log. This also works while the
// old connection is still in place: the new one replaces it, and FromSeat then ignores requests
// from the old one.
void Room::DoResume(int seat, const std::shared_ptr<Connection>& connection, bool fromStart) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    if (s.player.IsBot()) {
        connection->Close("the seat is no longer held");
        return;
    }
    if (!s.held && !s.connection) {
        // The window ran out while this link was on its way: the lobby matches the user anew.
        if (auto observer = observer_.lock()) {
            observer->OnResumeRefused(id_, s.player.userId);
        } else {
            connection->Close("the seat is no longer held");
        }
        return;
    }
    int64_t from = 0;
    // A seat still connected asks the old connection how far it got, so this must come before
    // s.connection is overwritten; a dropped seat uses the number DoDrop saved.
    if (!fromStart) from = s.connection ? s.connection->ConfirmedSequence() + 1 : s.resumeFrom;
    s.connection = connection;
    Unhold(s);
    // A bot turn already scheduled sees this and returns, leaving the rest of the phase to the
    // player.
    s.botPlays = false;
    const auto total = static_cast<int64_t>(s.log.size());
    from = std::clamp<int64_t>(from, 0, total);
    // Whatever waits in the outbox is in the log too and would be sent twice.
    s.outbox.clear();
    // With 50 messages logged and from at 47, numbers 47, 48 and 49 are sent; with from at 50,
    // none.
    for (int64_t i = from; i < total; ++i) s.outbox.push_back({s.log[static_cast<std::size_t>(i)], i});
    // Counted before the missed messages go out, so that a client that has them sees the count.
    ++metrics_->seatsResumed;
    Deliver();
    ServerLog::Info("room {} seat {}: user {} is back; {} of {} messages sent again", id_, seat, s.player.userId,
                    total - from, total);
}

void Room::SendToAll(const Frame& frame) {
    for (int i = 0; i < SEATS; ++i) SendTo(i, frame);
}

// The frame is logged even with nobody connected, so its index in the log serves as its sequence
// number and a replay has no gaps. Nothing leaves before Deliver.
void Room::SendTo(int seat, const Frame& frame) {
    Seat& s = seats_[static_cast<std::size_t>(seat)];
    if (s.player.IsBot()) return;
    const auto sequence = static_cast<int64_t>(s.log.size());
    s.log.push_back(frame);
    if (s.connection) s.outbox.push_back({frame, sequence});
}

// Frames queued in one step go to a seat in a single Send. The outbox is emptied without a
// connection too, since the log keeps the frames for a return.
void Room::Deliver() {
    for (auto& seat : seats_) {
        if (seat.outbox.empty()) continue;
        if (seat.connection) seat.connection->Send(seat.outbox);
        seat.outbox.clear();
    }
}

// A held seat keeps a finished room open, so that a dropped player can still fetch the results.
// closed_ is set before the observer is called, and it is told once.
void Room::CheckClosed() {
    if (!over_ || closed_) return;
    for (const auto& seat : seats_) {
        if (!seat.player.IsBot() && (seat.connection || seat.held)) return;
    }
    closed_ = true;
    --metrics_->roomsEnded;
    ++metrics_->roomsClosed;
    if (auto observer = observer_.lock()) observer->OnRoomClosed(id_);
}

void Room::LogResult(const GameEnded& ended) {
    std::string points;
    for (const auto& r : ended.results) {
        points += fmt::format("{}{} '{}' {}", points.empty() ? "" : ", ", r.playerIndex,
                              seats_[static_cast<std::size_t>(r.playerIndex)].player.name, r.gamePoint);
    }
    // Counted from DoStart, so it includes loading the profiles, the pauses for animations and,
    // with a store, the wait for its write.
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startedAt_);
    metrics_->matchLength.Observe(elapsed);
    ServerLog::Info("room {} finished: {} won after {} turns and {} throws in {} ms; catch points: {}", id_,
                    NameOf(ended.winner), game_.TurnCount(), game_.ThrowCount(), elapsed.count(), points);
}

}  // namespace yut::server
