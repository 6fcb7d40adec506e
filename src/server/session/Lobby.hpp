#pragma once
// The front desk of the server, on its own strand: links connections to users (338), keeps who
// is waiting and who sits where, routes each linked user's requests to their room, and hands a
// dropped user's seat back when they link again.
//
//   Connection ──OnFrame/OnClosed──► Lobby (strand) ──► Matchmaker ──► Room (its own strand)
//                                       ▲                                 │
//                                       └──── OnSeatReleased/OnRoomClosed ┘
//
// A user links with a session token (or a resume token). The lobby answers 10003 and 100416
// (a resume token for this user's seat), then either puts the user in the waiting line or, when
// the user still holds a seat, gives the seat back and has the room replay what was missed.
#include "server/ServerConfig.hpp"
#include "server/net/Connection.hpp"
#include "server/room/Matchmaker.hpp"
#include "server/room/SeatPlayer.hpp"
#include "server/session/TokenSigner.hpp"

#include <asio.hpp>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <unordered_map>

namespace yut::server {

class Room;

class Lobby : public ConnectionHandler, public RoomObserver, public std::enable_shared_from_this<Lobby> {
public:
    // The lobby runs on `io`; rooms are spread over `roomContexts` (each run by one thread), with
    // their seats' connections, or all run on `io` when none is given.
    Lobby(asio::io_context& io, std::shared_ptr<const ServerConfig> config,
          std::vector<asio::io_context*> roomContexts = {});

    // ConnectionHandler (connection strands): hop onto the lobby's strand.
    void OnFrame(const std::shared_ptr<Connection>& connection, RequestFrame frame) override;
    void OnClosed(const std::shared_ptr<Connection>& connection) override;
    // RoomObserver (room strands).
    void OnSeatReleased(int64_t roomId, int64_t userId) override;
    void OnResumeRefused(int64_t roomId, int64_t userId) override;
    void OnRoomClosed(int64_t roomId) override;

    // No new room from now on: the waiting users and every later link without a seat are told no
    // game can start (20097) and closed; seated users still link back to their seats.
    // `onDrained` runs once, on the lobby's strand, when no room is open any more.
    void Drain(std::function<void()> onDrained);
    // The drain's deadline: the rooms still playing end unfinished.
    void AbandonRooms();

    // Drops every room and binding; only once no thread runs the io_context any more.
    void Shutdown();

private:
    struct User {
        int64_t userId = 0;
        std::string name;
        std::string nonce;        // Of this user's resume token.
        int64_t tokenExpiry = 0;  // The session token's expiry, carried into the resume token.
        std::weak_ptr<Connection> connection;
        std::shared_ptr<Room> room;
        int seat = -1;
    };

    void HandleFrame(const std::shared_ptr<Connection>& connection, RequestFrame& frame);
    void HandleClosed(const std::shared_ptr<Connection>& connection);
    void HandleLink(const std::shared_ptr<Connection>& connection, std::string_view token);
    void AcceptLink(const std::shared_ptr<Connection>& connection, User& user, bool resumeToken);
    void HandleExit(User& user);
    User* LinkedUser(const std::shared_ptr<Connection>& connection);
    void RunMatchmaking();
    void ArmFillTimer();
    void FormRoom(const std::vector<int64_t>& userIds);
    void RefuseWhileDraining(const std::shared_ptr<Connection>& connection, int64_t userId);
    void CheckDrained();

    asio::io_context& io_;
    std::vector<asio::io_context*> roomContexts_;
    std::shared_ptr<const ServerConfig> config_;
    asio::strand<asio::io_context::executor_type> strand_;
    asio::steady_timer fillTimer_;
    TokenSigner signer_;
    Matchmaker matchmaker_;
    std::mt19937_64 random_;
    std::unordered_map<int64_t, User> users_;
    std::unordered_map<uint64_t, int64_t> linked_;  // Connection id → user id.
    std::map<int64_t, std::shared_ptr<Room>> rooms_;
    int64_t nextRoomId_ = 1;
    std::shared_ptr<ServerMetrics> metrics_;
    std::chrono::steady_clock::time_point linkReadAt_;  // Of the link request being handled.
    bool draining_ = false;
    std::function<void()> onDrained_;
};

}  // namespace yut::server
