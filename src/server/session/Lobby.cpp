/*
 * Keeps two maps, one from connection to user and one from user to room seat, and changes them as
 * frames, closes, room notices and timer expiries come in. The callbacks post to strand_, so the
 * handlers behind them touch this state one at a time without a lock. A link goes through
 * HandleLink to AcceptLink, which returns the user to a held seat or queues them and runs
 * matchmaking, and that ends in FormRoom. An entry in linked_ can outlive its user's entry in
 * users_, so handlers look in both. Shutdown differs by working on the maps directly.
 */
#include "server/session/Lobby.hpp"

#include "server/ServerLog.hpp"
#include "server/ServerMetrics.hpp"
#include "server/net/RequestCodes.hpp"
#include "server/room/ActionRequest.hpp"
#include "server/room/Room.hpp"
#include "server/session/LinkFrames.hpp"
#include "wire/Codes.hpp"

#include <openssl/crypto.h>

#include <algorithm>
#include <array>

namespace yut::server {
namespace {

using Kestrane::Network::KestraneRequestCode;
using Kestrane::Network::KestraneResponseCode;
using Kestrane::Network::QuillmoorRequestCode;
using Kestrane::Network::QuillmoorResponseCode;

using Kestrane::Network::CodeValue;

using requests::ACTION;
using requests::CHAT;
using requests::EXIT_ROOM;
using requests::HEARTBEAT;
using requests::LINK;

// The view points into `body` and lasts only as long as that vector is unchanged, so text that
// must outlive the frame has to be copied, as HandleFrame does for chat.
std::string_view AsText(const std::vector<uint8_t>& body) {
    return {reinterpret_cast<const char*>(body.data()), body.size()};
}

// An empty nonce matches nothing, not even another empty one. The lengths are compared first
// because CRYPTO_memcmp reads the same number of bytes from both sides; its running time does not
// depend on where the bytes differ.
bool SameNonce(const std::string& a, const std::string& b) {
    return !a.empty() && a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// A configured seed of 0 means "pick one": two 32-bit draws are joined, the first as the upper
// half and the second as the lower. Another value is used as it is, which makes the lobby's
// sequence of random draws repeatable.
uint64_t SeedFrom(uint64_t configured) {
    if (configured != 0) return configured;
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
}

}  // namespace

// Members are initialised in the order the header declares them, so config_ must stay declared
// before signer_, matchmaker_, random_ and metrics_, which read it after the parameter has been
// moved from. The timer is built on strand_, so its handler runs serialised with the posted work.
Lobby::Lobby(asio::io_context& io, std::shared_ptr<const ServerConfig> config,
             std::vector<asio::io_context*> roomContexts)
    : io_(io),
      roomContexts_(std::move(roomContexts)),
      config_(std::move(config)),
      strand_(asio::make_strand(io)),
      fillTimer_(strand_),
      signer_(config_->secret),
      matchmaker_(config_->fillWait, config_->botsEnabled),
      random_(SeedFrom(config_->seed)),
      metrics_(config_->metrics ? config_->metrics : std::make_shared<ServerMetrics>()) {}

// The time is taken before the post, so a login time measured from it includes the wait for the
// strand. The captured shared pointers keep the lobby and the connection alive until the frame has
// been handled.
void Lobby::OnFrame(const std::shared_ptr<Connection>& connection, RequestFrame frame) {
    asio::post(strand_, [self = shared_from_this(), connection, frame = std::move(frame),
                         read = std::chrono::steady_clock::now()]() mutable {
        self->linkReadAt_ = read;
        self->HandleFrame(connection, frame);
    });
}

void Lobby::OnClosed(const std::shared_ptr<Connection>& connection) {
    asio::post(strand_, [self = shared_from_this(), connection] { self->HandleClosed(connection); });
}

// The notice is posted and may arrive late, so the room id is compared first: if the user has
// since moved to another room, the old room's release must not take the new seat away.
void Lobby::OnSeatReleased(int64_t roomId, int64_t userId) {
    asio::post(strand_, [self = shared_from_this(), roomId, userId] {
        auto it = self->users_.find(userId);
        if (it == self->users_.end() || !it->second.room || it->second.room->Id() != roomId) return;
        // A user who linked again in the meantime keeps the connection but not the seat.
        if (auto connection = it->second.connection.lock()) {
            connection->SetSeatRequests(nullptr);
            it->second.room.reset();
            it->second.seat = -1;
            return;
        }
        // With no live connection and no seat left, nothing refers to the user any more, so the
        // record goes, and its nonce with it.
        self->users_.erase(it);
    });
}

// Handles a resume that reached the room after the seat had gone. The stale seat is cleared first,
// then a user who is still connected goes back through matchmaking, or is refused if the server
// drains.
void Lobby::OnResumeRefused(int64_t roomId, int64_t userId) {
    asio::post(strand_, [self = shared_from_this(), roomId, userId] {
        auto it = self->users_.find(userId);
        if (it == self->users_.end()) return;
        User& user = it->second;
        if (user.room && user.room->Id() == roomId) {
            user.room.reset();
            user.seat = -1;
            if (auto connection = user.connection.lock()) connection->SetSeatRequests(nullptr);
        }
        // A user who already sits in a different room, or whose connection is gone, must not be
        // put in the waiting line.
        if (user.room || !user.connection.lock()) return;
        if (self->draining_) {
            if (auto connection = user.connection.lock()) self->RefuseWhileDraining(connection, userId);
            return;
        }
        ServerLog::Info("user {}: the held seat was released before the link came back; matching anew", userId);
        self->matchmaker_.Enqueue(userId, Matchmaker::Clock::now());
        self->RunMatchmaking();
    });
}

// Erasing drops the lobby's own reference; a User record that still points at the room keeps the
// object alive until its seat is released. The erase has to come before CheckDrained, which tests
// whether the map is empty.
void Lobby::OnRoomClosed(int64_t roomId) {
    asio::post(strand_, [self = shared_from_this(), roomId] {
        self->rooms_.erase(roomId);
        self->CheckDrained();
    });
}

void Lobby::Drain(std::function<void()> onDrained) {
    asio::post(strand_, [self = shared_from_this(), onDrained = std::move(onDrained)]() mutable {
        // The first call wins: a repeated call leaves the stored callback in place and drops its
        // own.
        if (self->draining_) return;
        self->draining_ = true;
        self->onDrained_ = std::move(onDrained);
        self->fillTimer_.cancel();
        // Nobody waiting gets a room now: each is told so and can link to another server.
        auto outcome = self->matchmaker_.Take(Matchmaker::Clock::time_point::max());
        // Taking with the latest possible time makes every wait count as expired, so the
        // matchmaker may answer with groups ready for a room. These are added to the refused users
        // and no room is formed from them.
        for (const auto& room : outcome.rooms) outcome.refused.insert(outcome.refused.end(), room.begin(), room.end());
        for (int64_t userId : outcome.refused) {
            auto it = self->users_.find(userId);
            if (it == self->users_.end()) continue;
            if (auto connection = it->second.connection.lock()) {
                self->RefuseWhileDraining(connection, userId);
            } else {
                self->users_.erase(it);
            }
        }
        // If no room was open to begin with, no OnRoomClosed will come to trigger the callback, so
        // the check is made here as well.
        self->CheckDrained();
    });
}

void Lobby::AbandonRooms() {
    asio::post(strand_, [self = shared_from_this()] {
        ServerLog::Warning("the drain's deadline has come: {} rooms still open end now", self->rooms_.size());
        // Rooms report their end through OnRoomClosed, which posts its erase, so rooms_ does not
        // change while this loop walks it.
        for (auto& [id, room] : self->rooms_) room->Abandon("The server is shutting down: this match ends unfinished.");
    });
}

// The user id is taken by value because the User record is erased here; a caller's reference to
// that record is dead afterwards. The link entry goes too, so the close that follows finds nothing
// to undo in HandleClosed.
void Lobby::RefuseWhileDraining(const std::shared_ptr<Connection>& connection, int64_t userId) {
    ServerLog::Debug("user {}: no game can start: the server drains", userId);
    ++metrics_->logins[LoginOutcome::Draining];
    linked_.erase(connection->Id());
    users_.erase(userId);
    connection->SetSeatRequests(nullptr);
    connection->SendThenClose(EmptyFrame(CodeValue(QuillmoorResponseCode::RESPONSE_CODE_ERROR_GAME_START_FAIL)),
                              "the server drains");
}

void Lobby::CheckDrained() {
    if (!draining_ || !rooms_.empty() || !onDrained_) return;
    // The member is emptied before the callback runs, so a later check finds it null and the
    // callback runs once.
    std::exchange(onDrained_, nullptr)();
}

// Nothing is posted here, because a posted handler would need a running io_context. Whether a
// match is over is asked before StopNow, so the count reflects the state the match was in when the
// server stopped.
void Lobby::Shutdown() {
    fillTimer_.cancel();
    std::size_t unfinished = 0;
    for (auto& [id, room] : rooms_) {
        if (!room->IsOver()) ++unfinished;
        room->StopNow();
    }
    if (unfinished > 0) {
        metrics_->matchesAbandoned += unfinished;
        ServerLog::Warning("stopped with {} match{} unfinished: counted abandoned", unfinished,
                           unfinished == 1 ? "" : "es");
    }
    rooms_.clear();
    users_.clear();
    linked_.clear();
}

// Returns null when the connection has no link, when the user's record is gone, or when the record
// belongs to a newer connection. The pointer stays valid until that user is erased from users_;
// adding other users does not move it.
Lobby::User* Lobby::LinkedUser(const std::shared_ptr<Connection>& connection) {
    auto link = linked_.find(connection->Id());
    if (link == linked_.end()) return nullptr;
    auto it = users_.find(link->second);
    if (it == users_.end()) return nullptr;
    // A connection replaced by a newer link of the same user no longer speaks for them.
    if (it->second.connection.lock() != connection) return nullptr;
    return &it->second;
}

// Frames and the close arrive here in the order the connection read them, so a frame is handled
// even when the connection has closed since: a leave sent just before a close still counts.
void Lobby::HandleFrame(const std::shared_ptr<Connection>& connection, RequestFrame& frame) {
    // The link is tested first because it is the one request that needs no earlier link. After it,
    // an unlinked connection is turned away, and then the user behind a linked one is looked up.
    if (frame.code == LINK) {
        // Nothing could be answered; linking would only replace a live connection of the user.
        if (!connection->IsClosed()) HandleLink(connection, AsText(frame.body));
        return;
    }
    if (!linked_.contains(connection->Id())) {
        if (frame.code != HEARTBEAT) {
            ServerLog::Warning("connection {}: request {} before the link ignored", connection->Id(), frame.code);
            ++metrics_->requestsBeforeLink;
        }
        return;
    }
    // Heartbeats stop here, before the user lookup, so a linked connection whose user holds
    // nothing can keep sending them without causing warnings.
    if (frame.code == HEARTBEAT) return;
    User* user = LinkedUser(connection);
    if (!user) {
        ServerLog::Warning("connection {}: request {} ignored: the user has no seat on this connection",
                           connection->Id(), frame.code);
        if (frame.code == ACTION) ++metrics_->actionsIgnored[IgnoredAction::StaleConnection];
        return;
    }
    // Once SetSeatRequests has given a connection its room's route, actions and chat bypass the
    // lobby. What arrives here was read without such a route, for example while the user was still
    // waiting.
    switch (frame.code) {
        case CHAT:
            if (!user->room) {
                ServerLog::Warning("user {}: chat ignored: not in a room", user->userId);
                ++metrics_->chatsIgnored;
                return;
            }
            user->room->Chat(user->seat, std::string(AsText(frame.body)));
            return;
        case ACTION:
            if (!user->room) {
                ServerLog::Warning("user {}: action ignored: not in a room", user->userId);
                ++metrics_->actionsIgnored[IgnoredAction::NoRoom];
                return;
            }
            user->room->Action(user->seat, SplitLines(AsText(frame.body)));
            return;
        // HandleExit erases the record, so `user` dangles once it returns and must not be used
        // again.
        case EXIT_ROOM: HandleExit(*user); return;
        default:
            ServerLog::Warning("user {}: request {} ignored: not a request of this game", user->userId, frame.code);
    }
}

void Lobby::HandleLink(const std::shared_ptr<Connection>& connection, std::string_view token) {
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.remove_suffix(1);
    // An expired token still has its claims read below, since a held seat can make up for expiry;
    // the error is therefore kept and not acted on at once.
    const TokenCheck check = signer_.Verify(token, UnixNow());
    const bool resumeToken = check.claims.kind == TokenKind::Resume;

    if (auto link = linked_.find(connection->Id()); link != linked_.end()) {
        // The client re-sends the link with each new token it is handed; on the same connection
        // that changes nothing.
        if (check.error != TokenError::BadSignature && check.error != TokenError::Malformed &&
            check.claims.userId == link->second) {
            return;
        }
        ServerLog::Warning("connection {}: link ignored: already linked as user {}", connection->Id(), link->second);
        return;
    }

    auto known = users_.find(check.claims.userId);
    // Expiry is deliberately absent from these conditions. The signature must hold, the token must
    // be a resume token, the user must have a room, and the nonce must equal the one in the user's
    // record.
    const bool heldSeat = check.error != TokenError::BadSignature && check.error != TokenError::Malformed &&
                          resumeToken && known != users_.end() && known->second.room &&
                          SameNonce(known->second.nonce, check.claims.nonce);
    // A resume token stands for its held seat however long the match runs; without one it is
    // worth what the session token it came from was worth.
    if (!check.ok() && !(heldSeat && check.error == TokenError::Expired)) {
        ServerLog::Warning("connection {} ({}): link refused: {}", connection->Id(), connection->Peer(),
                           ToString(check.error));
        ++metrics_->logins[LoginOutcome::Refused];
        connection->Close("link refused");
        return;
    }
    const TokenClaims& claims = check.claims;
    // Ids must be positive because FormRoom gives bots the ids -1 to -4, and 0 is the default of
    // an unfilled record.
    if (claims.userId <= 0) {
        ServerLog::Warning("connection {}: link refused: user id {} is not valid", connection->Id(), claims.userId);
        ++metrics_->logins[LoginOutcome::Refused];
        connection->Close("link refused");
        return;
    }
    // The ban is tested before a record is created or a seat handed back, so it also stops a user
    // who still holds a seat.
    if (config_->bannedUsers.contains(claims.userId)) {
        ServerLog::Warning("connection {}: banned user {} refused", connection->Id(), claims.userId);
        ++metrics_->logins[LoginOutcome::Banned];
        connection->SendThenClose(EmptyFrame(CodeValue(KestraneResponseCode::RESPONSE_CODE_COMMON_BAN)), "banned user");
        return;
    }

    // A known user keeps the name, nonce and expiry of the first link. A new record gets a fresh
    // nonce, so resume tokens issued for an earlier record of the same user no longer match.
    if (known == users_.end()) {
        User user;
        user.userId = claims.userId;
        user.name = claims.name;
        user.nonce = TokenSigner::NewNonce();
        user.tokenExpiry = claims.expiresAt;
        known = users_.emplace(claims.userId, std::move(user)).first;
    }
    // The flag passed on is heldSeat, not the token's kind: a resume token whose seat is gone
    // counts as a fresh start.
    AcceptLink(connection, known->second, heldSeat);
}

// Binds the connection to the user, sends the answers, and then picks one of three ends: back to
// the held seat, refused because the server drains, or into the waiting line. `user` must be the
// record stored in users_, since the binding is written into it.
void Lobby::AcceptLink(const std::shared_ptr<Connection>& connection, User& user, bool resumeToken) {
    if (auto previous = user.connection.lock(); previous && previous != connection) {
        ServerLog::Info("user {}: connection {} replaced by connection {}", user.userId, previous->Id(),
                        connection->Id());
        // The old link entry is removed before the close, so when HandleClosed runs for the old
        // connection it finds no link and does not drop the seat that now belongs to the new one.
        linked_.erase(previous->Id());
        previous->SetSeatRequests(nullptr);
        previous->Close("replaced by a new link");
    }
    user.connection = connection;
    linked_[connection->Id()] = user.userId;
    connection->MarkLinked();
    ServerLog::Debug("connection {} ({}) linked as user {} '{}'", connection->Id(), connection->Peer(), user.userId,
                     user.name);

    TokenClaims resume;
    resume.userId = user.userId;
    resume.name = user.name;
    // The expiry is copied, not renewed, so resuming again and again does not lengthen the life of
    // the original session token.
    resume.expiresAt = user.tokenExpiry;
    resume.kind = TokenKind::Resume;
    resume.nonce = user.nonce;
    // Both answers leave in one write.
    const std::array<Connection::Outgoing, 2> answers{
        Connection::Outgoing{LoginSuccessFrame(user.userId, user.name), Connection::NO_SEQUENCE},
        Connection::Outgoing{SessionTokenFrame(signer_.Issue(resume)), Connection::NO_SEQUENCE}};
    connection->Send(answers);

    if (user.room && !resumeToken && user.room->IsOver()) {
        // A fresh start after the results wants a new match, not the finished one again.
        user.room->Leave(user.seat);
        // With the room cleared, the code below treats the user as unseated, and a later
        // OnSeatReleased from the finished room fails its room check and changes nothing.
        user.room.reset();
        user.seat = -1;
    }
    if (user.room) {
        ++metrics_->logins[LoginOutcome::Resumed];
        metrics_->loginTime.Observe(std::chrono::steady_clock::now() - linkReadAt_);
        // A resume token comes from a client that kept its state: it needs only what it missed
        // (the results too, when the match ended meanwhile). The session token comes from a fresh
        // start, which needs the whole match again.
        connection->MoveTo(user.room->Context());
        user.room->Resume(user.seat, connection, /*fromStart=*/!resumeToken);
        // After the resume is posted, so that no routed request reaches the room before it.
        connection->SetSeatRequests(user.room->RequestsOf(user.seat));
        return;
    }
    // This comes after the seat branch, so a draining server still lets seated users back in and
    // turns away only those who would need a new room.
    if (draining_) {
        RefuseWhileDraining(connection, user.userId);
        return;
    }
    ++metrics_->logins[LoginOutcome::Accepted];
    metrics_->loginTime.Observe(std::chrono::steady_clock::now() - linkReadAt_);
    matchmaker_.Enqueue(user.userId, Matchmaker::Clock::now());
    RunMatchmaking();
}

// The direct route to the room is cut before the seat is given up. The connection's entry in
// linked_ stays, so its later requests are logged as coming from a user without a seat.
void Lobby::HandleExit(User& user) {
    // Copied because the record that `user` refers to is erased at the end.
    const int64_t userId = user.userId;
    if (auto connection = user.connection.lock()) connection->SetSeatRequests(nullptr);
    if (user.room) {
        user.room->Leave(user.seat);
    } else {
        matchmaker_.Remove(userId);
        RunMatchmaking();
    }
    users_.erase(userId);
}

void Lobby::HandleClosed(const std::shared_ptr<Connection>& connection) {
    auto link = linked_.find(connection->Id());
    if (link == linked_.end()) return;
    const int64_t userId = link->second;
    linked_.erase(link);
    auto it = users_.find(userId);
    // The user may have left, or may have linked again on a newer connection; in both cases this
    // close must not touch the record.
    if (it == users_.end() || it->second.connection.lock() != connection) return;
    User& user = it->second;
    user.connection.reset();
    if (user.room) {
        // The record stays in users_ with its room, seat and nonce, which is what a later resume
        // token is checked against.
        user.room->Drop(user.seat, connection);
        return;
    }
    // A waiting user holds nothing worth keeping, so both the place in line and the record go.
    // Matchmaking then runs to set the fill timer by whoever is still waiting.
    matchmaker_.Remove(userId);
    users_.erase(it);
    RunMatchmaking();
}

// Must be called after each change to the waiting line, because it also re-arms the timer. Refused
// users are told first, then the complete groups get their rooms.
void Lobby::RunMatchmaking() {
    auto outcome = matchmaker_.Take(Matchmaker::Clock::now());
    for (int64_t userId : outcome.refused) {
        auto it = users_.find(userId);
        if (it == users_.end()) continue;
        ServerLog::Info("user {}: no game could start: the room did not fill and bots are off", userId);
        if (auto connection = it->second.connection.lock()) {
            connection->Send(EmptyFrame(CodeValue(QuillmoorResponseCode::RESPONSE_CODE_ERROR_GAME_START_FAIL)));
        }
        // The user stays linked on the connection but holds nothing.
        users_.erase(it);
    }
    for (const auto& room : outcome.rooms) FormRoom(room);
    ArmFillTimer();
}

// Keeps at most one wait pending, set to the matchmaker's next deadline, or none when there is no
// deadline.
void Lobby::ArmFillTimer() {
    const auto deadline = matchmaker_.NextDeadline();
    if (!deadline) {
        fillTimer_.cancel();
        return;
    }
    // Setting a new expiry cancels the wait already pending; that handler then gets
    // operation_aborted and returns without running matchmaking.
    fillTimer_.expires_at(*deadline);
    // The wait holds a weak pointer, so a pending timer does not keep the lobby alive.
    fillTimer_.async_wait([weak = weak_from_this()](const asio::error_code& error) {
        if (error == asio::error::operation_aborted) return;
        if (auto self = weak.lock()) self->RunMatchmaking();
    });
}

// Takes at most four ids, since each present user uses up one entry of `order`. With order {2, 0,
// 3, 1} and two users, the first gets seat 2 and the second seat 0; seat 1 becomes "Bot 1" with id
// -2 and seat 3 "Bot 2" with id -4.
void Lobby::FormRoom(const std::vector<int64_t>& userIds) {
    std::array<SeatPlayer, 4> seats;
    std::array<int, 4> order{0, 1, 2, 3};
    std::shuffle(order.begin(), order.end(), random_);
    std::size_t next = 0;
    for (int64_t userId : userIds) {
        auto it = users_.find(userId);
        auto connection = it == users_.end() ? nullptr : it->second.connection.lock();
        if (!connection) continue;  // Left while waiting.
        SeatPlayer& seat = seats[static_cast<std::size_t>(order[next++])];
        seat.userId = userId;
        seat.name = it->second.name;
        seat.connection = connection;
    }
    int botNumber = 1;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        if (seats[i].connection) continue;
        seats[i].userId = -static_cast<int64_t>(i + 1);
        seats[i].name = "Bot " + std::to_string(botNumber++);
    }
    // If all of them left while waiting, no room is made and no room id is used up.
    if (next == 0) return;

    const int64_t roomId = nextRoomId_++;
    // Rooms go round the contexts by id: with three of them, room 1 runs on index 1, room 2 on
    // index 2 and room 3 on index 0.
    asio::io_context& context =
        roomContexts_.empty() ? io_ : *roomContexts_[static_cast<std::size_t>(roomId) % roomContexts_.size()];
    // The room gets its own seed from the lobby's generator and a weak reference back. The lobby
    // owns its rooms, so a strong reference back would form a cycle that keeps both alive.
    auto room = std::make_shared<Room>(context, config_, roomId, seats, random_(), weak_from_this());
    rooms_[roomId] = room;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        if (seats[i].IsBot()) continue;
        // Users in these seats were found in users_ a few lines above on the same strand, so at()
        // finds them again.
        User& user = users_.at(seats[i].userId);
        user.room = room;
        user.seat = static_cast<int>(i);
    }
    // The seats read on the room's thread from now on: a request reaches its room without a hop.
    for (auto& seat : seats) {
        if (seat.connection) seat.connection->MoveTo(context);
    }
    room->Start();
    // The seats' actions and chat go straight to the room from now on (after the start is posted,
    // so that none reaches it first).
    for (std::size_t i = 0; i < seats.size(); ++i) {
        // Bots have no connection and so get no route. The index passed must be the seat's own,
        // the same number stored in the user's record.
        if (seats[i].connection) seats[i].connection->SetSeatRequests(room->RequestsOf(static_cast<int>(i)));
    }
}

}  // namespace yut::server
