#pragma once
// One room of four seats running one match, on its own strand. The room feeds the game the
// actions of the seat on turn — a player's request, a bot's choice, or the time-out action when
// the phase runs out — and sends every event the game returns to all four seats, pacing the
// phases so that the clients' animations can finish.
//
//   Lobby ──Action/Chat/Leave/Drop/Resume──► Room (strand) ──► Game (rules)
//                                              │  └─► Bot for bot seats and dropped players
//                                              ├─► per-seat log ──► outbox ──► Connection (when
//                                              │      attached), one Send per seat and burst
//                                              └─► timers: pacing, phase time-out, bot think,
//                                                  resume window per dropped seat
//
// A bot thinks before it acts (botThinkTime) at normal pace, and at fast pace for a seat held for a
// dropped player; otherwise it acts at once. A searching bot's move is worked out on the thinking
// pool (config.thinkingPool) from a blind copy of the game and applied here when it comes back,
// unless the phase has moved on meanwhile.
//
// With a players store (config.players) the room reads its humans' ratings and looks before the
// room record goes out, and hands the finished match to the store before the results go out: a
// player who has seen the results has them in the store, or kept in its memory when it could not
// write them (the match ends for its players either way).
//
// Every message a human seat is sent is kept in that seat's log, numbered; a connection
// remembers how far the client surely got, and a resumed seat gets the rest of the log again.
#include "server/ServerConfig.hpp"
#include "server/bots/Bot.hpp"
#include "server/net/Connection.hpp"
#include "server/room/PhasePacer.hpp"
#include "server/room/SeatPlayer.hpp"
#include "server/rules/Game.hpp"

#include <asio.hpp>

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace yut::server {

class Room : public std::enable_shared_from_this<Room> {
public:
    Room(asio::io_context& io, std::shared_ptr<const ServerConfig> config, int64_t id,
         std::array<SeatPlayer, SEATS> seats, uint64_t seed, std::weak_ptr<RoomObserver> observer);

    int64_t Id() const { return id_; }
    // The io_context the room runs on; its seats' connections are moved there.
    asio::io_context& Context() const { return io_; }
    // The results have been sent. Callable from any thread.
    bool IsOver() const { return finished_.load(); }

    // All of these may be called from any thread; they run on the room's strand.
    void Start();
    // A game action request: its text lines ("0", gauge) or ("1", unit, place). `from`, when
    // given, must be the seat's connection (a request routed straight from it); else it is ignored.
    void Action(int seat, std::vector<std::string> lines, std::shared_ptr<Connection> from = nullptr);
    void Chat(int seat, std::string text, std::shared_ptr<Connection> from = nullptr);
    // The seat's actions and chat, taken from its connection straight to this room.
    std::shared_ptr<SeatRequests> RequestsOf(int seat);
    // The player left the room: a bot plays the seat from now on.
    void Leave(int seat);
    // The player's connection was lost: a bot plays the seat, which stays held for the resume
    // window.
    void Drop(int seat, std::shared_ptr<Connection> connection);
    // The player linked again: the seat is theirs again, and the connection is sent the seat's
    // log from the first message the client may have missed (or from the start).
    void Resume(int seat, std::shared_ptr<Connection> connection, bool fromStart);
    // Ends a match still playing unfinished (the drain's deadline): every player is told why and
    // closed, and the match counts as abandoned. A match already over just closes.
    void Abandon(std::string message);
    // Cancels every timer; only once no thread runs the io_context any more.
    void StopNow();

private:
    struct Seat {
        SeatPlayer player;
        std::shared_ptr<Connection> connection;
        bool botPlays = false;  // A bot plays for the player (bot seat, dropped or left).
        bool held = false;      // Dropped, within the resume window.
        std::vector<Frame> log;
        std::vector<Connection::Outgoing> outbox;  // Sent by Deliver, one write per burst.
        int64_t resumeFrom = 0;
        std::unique_ptr<asio::steady_timer> holdTimer;
        uint64_t holdGeneration = 0;
    };

    void DoStart();
    // The players' stored ratings and looks are in: the room record goes out and the game starts.
    void BeginMatch(const std::vector<PlayerProfile>& profiles);
    // Hands the finished match to the players store; the results wait for its answer.
    void StoreResult(const GameEnded& ended);
    void DoAction(int seat, const std::vector<std::string>& lines, const Connection* from,
                  std::chrono::steady_clock::time_point taken);
    void DoChat(int seat, const std::string& text, const Connection* from);
    bool FromSeat(int seat, const Connection* from, const char* what) const;
    void DoLeave(int seat);
    void DoDrop(int seat, const std::shared_ptr<Connection>& connection);
    void DoResume(int seat, const std::shared_ptr<Connection>& connection, bool fromStart);
    void DoAbandon(const std::string& message);
    void Unhold(Seat& seat);

    void Apply(ActionResult result, const char* who);
    void Flush();
    void ExpectAction(const PhaseChanged& phase);
    void OnPhaseAnnounced(const PhaseChanged& phase);
    void ScheduleBot();
    void OnPhaseTimeout(uint64_t generation);
    void OnBotTurn(uint64_t generation);
    // Hands the bot's move search to the thinking pool; its choice comes back to OnBotChoice.
    void Think(uint64_t generation);
    void OnBotChoice(uint64_t generation, int seat, std::optional<MoveChoice> choice);
    void SendToAll(const Frame& frame);
    void SendTo(int seat, const Frame& frame);
    void Deliver();
    void CheckClosed();
    void LogResult(const GameEnded& ended);
    bool OpenForRequests(std::string& reason) const;

    asio::io_context& io_;
    asio::strand<asio::io_context::executor_type> strand_;
    std::shared_ptr<const ServerConfig> config_;
    std::shared_ptr<ServerMetrics> metrics_;
    int64_t id_;
    std::array<Seat, SEATS> seats_;
    std::weak_ptr<RoomObserver> observer_;
    Game game_;
    Bot bot_;
    std::deque<GameEvent> pending_;  // Decided by the game, not yet sent: waiting for the pace.
    PhasePacer pacer_;
    asio::steady_timer paceTimer_;
    asio::steady_timer phaseTimer_;
    asio::steady_timer botTimer_;
    uint64_t phaseGeneration_ = 0;
    bool awaitingAction_ = false;  // A throw or move phase has been announced and is open.
    bool over_ = false;
    std::atomic<bool> finished_{false};  // over_, for other threads.
    bool closed_ = false;
    int64_t nextChatId_ = 1;
    std::chrono::steady_clock::time_point startedAt_;
    int64_t startedAtUnixMs_ = 0;
    bool resultHanded_ = false;   // The finished match went to the players store.
    bool awaitingStore_ = false;  // The results wait for the store's answer.
};

}  // namespace yut::server
