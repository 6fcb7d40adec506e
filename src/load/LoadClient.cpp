/*
 * Plays matches against a game server as one asynchronous client and records how long logins and
 * actions take. A connection runs through phase_: optionally a router query, then connect, link,
 * wait for a room, play, and leave, after which the next match begins on a new connection.
 * Incoming bytes go from OnReadable through OnRead and the parser to Handle, which changes the
 * phase and schedules actions; outgoing frames pass through the queue behind Send. Handlers
 * capture generation_ and return when it has moved on, so steps that abandon a connection must
 * raise it. Fail, MatchOver and Abandon lead to Finish, which counts the client once.
 */
#include "load/LoadClient.hpp"

#include "load/RouterQuery.hpp"

#include "wire/ByteConverter.hpp"
#include "wire/Codes.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"
#include "wire/RequestFrame.hpp"
#include "wire/ResponseFrameParser.hpp"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace yut::load {

namespace {

using Kestrane::Network::ByteConverter;
using Kestrane::Network::CodeValue;
using Kestrane::Network::KestraneRequestCode;
using Kestrane::Network::KestraneResponseCode;
using Kestrane::Network::QuillmoorRequestCode;
using Kestrane::Network::QuillmoorResponseCode;

const int32_t LINK = CodeValue(QuillmoorRequestCode::REQUEST_CODE_SESSION_LINK);
const int32_t HEARTBEAT = CodeValue(KestraneRequestCode::REQUEST_CODE_TELLTIME);
const int32_t EXIT_ROOM = CodeValue(KestraneRequestCode::REQUEST_CODE_EXITROOM);
const int32_t ACTION = CodeValue(QuillmoorRequestCode::REQUEST_CODE_EVENT_ACTION);
const int32_t LOGIN = CodeValue(KestraneResponseCode::RESPONSE_CODE_COMMON_LOGIN_SUCCESS);
const int32_t BAN = CodeValue(KestraneResponseCode::RESPONSE_CODE_COMMON_BAN);
const int32_t ROOM_ENTER = CodeValue(KestraneResponseCode::RESPONSE_CODE_COMMON_ROOMENTER_SUCCESS);
const int32_t TOKEN = CodeValue(QuillmoorResponseCode::RESPONSE_CODE_COMMON_SESSION_LINK_TOKEN);
const int32_t START_FAIL = CodeValue(QuillmoorResponseCode::RESPONSE_CODE_ERROR_GAME_START_FAIL);
const int32_t STATE = CodeValue(QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE);
const int32_t THROW_RESULT = CodeValue(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_THROW_YUT);
const int32_t MOVE_UNIT = CodeValue(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_UNIT);
const int32_t MOVE_INFO = CodeValue(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_MOVE_INFO);
const int32_t GAME_END = CodeValue(QuillmoorResponseCode::RESPONSE_CODE_EVENT_GAME_END);

constexpr int FINISH = 42;  // A listed stop that takes the unit off the board.
// The body limit given to each connection's parser: 1 << 20 is 1,048,576.
constexpr std::size_t MAX_BODY = 1 << 20;
constexpr auto HEARTBEAT_PERIOD = std::chrono::seconds(5);
// A routed client without a server to play on asks the router again after this.
constexpr auto ROUTER_RETRY = std::chrono::milliseconds(200);

using WallClock = std::chrono::system_clock;

// Whole microseconds, rounded down, with negative spans clamped to 0: 1.9 µs gives 1, and -3 µs
// gives 0 instead of wrapping to a huge unsigned number.
template <typename Duration>
uint64_t Micros(Duration d) {
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    return micros > 0 ? static_cast<uint64_t>(micros) : 0;  // The wall clock may step back.
}

// The kernel's receive time of what one recvmsg returned, from its control message.
std::optional<WallClock::time_point> ReceiveStamp(msghdr& message) {
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
        timespec stamp{};
        // Copied rather than cast, since the payload of a control message need not be aligned for
        // a timespec.
        std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
        // An all-zero stamp counts as no stamp, so Handle falls back to its own clock instead of
        // measuring from the epoch.
        if (stamp.tv_sec == 0 && stamp.tv_nsec == 0) return std::nullopt;
        return WallClock::time_point(std::chrono::duration_cast<WallClock::duration>(
            std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
    }
    return std::nullopt;
}

}  // namespace

// Each counter is loaded on its own, so the values may stem from slightly different moments. They
// are passed by position: the order here has to match LoadProgress.
LoadProgress SharedCounters::Snapshot() const {
    return {linked.load(), inMatch.load(), seatsDone.load(), errors.load(), closed.load(), admitted.load()};
}

// The seed and match count are read from setup_, as the parameter has been moved from by then.
// This relies on setup_ being declared before random_ and matchesLeft_, because members initialise
// in declaration order.
LoadClient::LoadClient(asio::io_context& io, Setup setup, LoadResult& result, SharedCounters& counters)
    : io_(io),
      setup_(std::move(setup)),
      result_(result),
      counters_(counters),
      socket_(io),
      startTimer_(io),
      thinkTimer_(io),
      heartbeatTimer_(io),
      readBuffer_(16 * 1024),
      random_(setup_.seed),
      matchesLeft_(setup_.matches),
      retryTimer_(io) {}

// Defined here because the header only forward-declares ResponseFrameParser, and the unique_ptr
// needs the complete type to delete it.
LoadClient::~LoadClient() = default;

double LoadClient::SinceStart() const { return std::chrono::duration<double>(Clock::now() - setup_.runStart).count(); }

// The client must already be owned by a shared_ptr, since the handler keeps it alive through
// shared_from_this. An Abandon before `at` leaves the phase at Done, and the Idle check then
// prevents a late connect.
void LoadClient::StartAt(Clock::time_point at) {
    startTimer_.expires_at(at);
    startTimer_.async_wait([self = shared_from_this()](const asio::error_code& error) {
        if (!error && self->phase_ == Phase::Idle) self->Connect();
    });
}

// The entry for every match, not just the first: a routed client asks the router anew each time
// and may land on another server.
void LoadClient::Connect() {
    if (setup_.router) {
        AskRouter();
        return;
    }
    ConnectToServer();
}

// Where to play comes from the router; without a ready server, it is asked again shortly.
void LoadClient::AskRouter() {
    ++generation_;
    phase_ = Phase::Routing;
    // The exchange reports a failed server in one query only and clears it, so later queries do
    // not blame it again.
    RouterQuery::Ask(io_, *setup_.router, setup_.userId, setup_.name, std::exchange(failedServer_, {}),
                     [self = shared_from_this(), generation = generation_](RouterQuery::Answer answer) {
                         // An answer that arrives after Abandon or a newer attempt is dropped
                         // here.
                         if (generation != self->generation_ || self->phase_ != Phase::Routing) return;
                         asio::error_code error;
                         const auto address = asio::ip::make_address(answer.host, error);
                         // A host that does not parse as an address is treated like a refusal: it
                         // counts as one wait, and the retry names no failed server.
                         if (!answer.ok || error) {
                             self->result_.routerWaits++;
                             self->RetryRouted({});
                             return;
                         }
                         self->setup_.server = asio::ip::tcp::endpoint(address, answer.port);
                         self->setup_.token = std::move(answer.token);
                         self->ConnectToServer();
                     });
}

// Drops the current connection and goes back to the router after ROUTER_RETRY. Raising the
// generation silences the old connection's reads, writes and heartbeat, and tells OnRead to stop
// if this was called from within Handle.
void LoadClient::RetryRouted(const std::string& failedServer) {
    CloseSocket();
    ++generation_;
    phase_ = Phase::Routing;
    failedServer_ = failedServer;
    retryTimer_.expires_after(ROUTER_RETRY);
    retryTimer_.async_wait([self = shared_from_this(), generation = generation_](const asio::error_code& error) {
        if (!error && generation == self->generation_ && self->phase_ == Phase::Routing) self->AskRouter();
    });
}

void LoadClient::ConnectToServer() {
    ++generation_;
    phase_ = Phase::Connecting;
    // A fresh parser, so that half a frame from the previous connection cannot be joined to the
    // first bytes of this one.
    parser_ = std::make_unique<Kestrane::Network::ResponseFrameParser>(MAX_BODY);
    writes_.clear();
    seat_ = -1;
    roomId_ = 0;
    awaitedAnswer_ = 0;
    // Login latency runs from here, so it includes the TCP connect and the link exchange but not
    // the time spent with the router.
    connectAt_ = Clock::now();
    socket_ = asio::ip::tcp::socket(io_);
    socket_.async_connect(setup_.server,
                          [self = shared_from_this(), generation = generation_](const asio::error_code& e) {
                              if (generation == self->generation_) self->OnConnected(e);
                          });
}

void LoadClient::OnConnected(const asio::error_code& error) {
    if (phase_ != Phase::Connecting) return;
    if (error) {
        if (setup_.router) {
            // The server went away between the router's pick and the login: play elsewhere.
            RetryRouted(setup_.server.address().to_string() + ":" + std::to_string(setup_.server.port()));
            return;
        }
        Fail("connect", false);
        return;
    }
    asio::error_code ignored;
    // Requests are small; without this, Nagle's algorithm could hold them back and inflate the
    // measured latency.
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    // Asks the kernel to attach a receive time to what recvmsg returns. ReceiveStamp reads it;
    // without one, Handle measures by its own clock.
    const int on = 1;
    ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
    phase_ = Phase::Linking;
    Send(LINK, Kestrane::Network::TextBody(setup_.token));
    ArmHeartbeat();
    ReadMore();
}

// Queues a frame and starts writing only if the queue was empty. A size above 1 means a write is
// already running and its handler will take this frame in turn, so two writes never interleave on
// the socket.
void LoadClient::Send(int32_t code, std::vector<uint8_t> body) {
    writes_.push_back(Kestrane::Network::BuildRequestFrame(code, body));
    if (writes_.size() == 1) WriteNext();
}

// The frame stays at the front of the queue until its write completes, because asio only refers to
// its bytes. Adding to the back of a deque leaves that reference valid.
void LoadClient::WriteNext() {
    asio::async_write(
        socket_, asio::buffer(writes_.front()),
        [self = shared_from_this(), generation = generation_](const asio::error_code& error, std::size_t) {
            if (generation != self->generation_) return;
            if (error) {
                // While leaving, a failed write just means the server closed first: the match
                // counts as over, not as an error.
                if (self->phase_ == Phase::Leaving) {
                    self->CloseSocket();
                    self->MatchOver();
                } else if (self->phase_ != Phase::Done) {
                    self->Fail("write", true);
                }
                return;
            }
            self->writes_.pop_front();
            if (!self->writes_.empty()) {
                self->WriteNext();
            } else if (self->phase_ == Phase::Leaving) {
                // Half-close and wait for the server's close: by then it has handled
                // the leave, so the next link cannot overtake it.
                asio::error_code ignored;
                self->socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
            }
        });
}

// Waits for readiness without reading, as an asio read would not hand over the control message
// that carries the receive stamp.
void LoadClient::ReadMore() {
    socket_.async_wait(asio::socket_base::wait_read,
                       [self = shared_from_this(), generation = generation_](const asio::error_code& e) {
                           if (generation == self->generation_) self->OnReadable(e);
                       });
}

// Reads the socket dry (the reactor reports only new data), each read with its receive stamp.
void LoadClient::OnReadable(const asio::error_code& error) {
    if (error) {
        OnRead(error, 0);
        return;
    }
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
    for (;;) {
        // Rebuilt on every pass: recvmsg overwrites msg_controllen with the length it used, and a
        // stale one could leave no room for the next stamp.
        iovec vector{readBuffer_.data(), readBuffer_.size()};
        msghdr message{};
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        // MSG_DONTWAIT makes a drained socket return EAGAIN instead of blocking the thread that
        // all clients on this io_context share.
        const ssize_t got = ::recvmsg(socket_.native_handle(), &message, MSG_DONTWAIT);
        if (got > 0) {
            arrivedAt_ = ReceiveStamp(message);
            // On false the socket may be closed or already replaced, so it must not be touched
            // again here.
            if (!OnRead({}, static_cast<std::size_t>(got))) return;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            ReadMore();
            return;
        }
        // Zero bytes is the peer's orderly close, passed on as eof; anything else carries errno.
        const asio::error_code failed =
            got == 0 ? asio::error_code(asio::error::eof) : asio::error_code(errno, asio::system_category());
        OnRead(failed, 0);
        return;
    }
}

// True while this connection is still read.
bool LoadClient::OnRead(const asio::error_code& error, std::size_t bytes) {
    if (phase_ == Phase::Done || phase_ == Phase::Idle) return false;
    // An admission client has been counted as finished already, so losing its connection now only
    // ends the reading.
    if (phase_ == Phase::Staying) return !error;
    if (phase_ == Phase::Leaving) {
        if (!error) return true;  // What still comes after the results is of no interest.
        // The expected end of a match: the server closed after the exit request, and the next
        // match may begin.
        CloseSocket();
        MatchOver();
        return false;
    }
    if (error) {
        Fail("read", true);
        return false;
    }
    std::span<const uint8_t> input(readBuffer_.data(), bytes);
    // Remembered because Handle can give up this connection, after which the rest of the buffer
    // belongs to nothing.
    const uint64_t generation = generation_;
    while (!input.empty()) {
        // One read may hold several frames or only part of one. Feed reports how much it took, and
        // the parser keeps an incomplete frame until the next read.
        const auto step = parser_->Feed(input);
        input = input.subspan(step.consumed);
        if (step.result == Kestrane::Network::ResponseFrameParser::Result::Bad) {
            Fail("a broken frame", false);
            return false;
        }
        if (step.result == Kestrane::Network::ResponseFrameParser::Result::Complete) {
            try {
                Handle(parser_->TakeFrame());
            } catch (const std::exception&) {
                Fail("a frame that does not decode", false);
                return false;
            }
            // The frame may have ended this connection (a refusal), or begun leaving or staying.
            if (generation != generation_ || phase_ == Phase::Done) return false;
            if (phase_ == Phase::Leaving || phase_ == Phase::Staying) break;
        }
    }
    return true;
}

void LoadClient::Handle(const Kestrane::Network::ResponseFrame& frame) {
    const int32_t code = frame.header.dataCode;
    const std::span<const uint8_t> body(frame.body);
    // Zero means no action is in flight. The first frame with the awaited code ends the
    // measurement, before the frame itself is acted on.
    if (code == awaitedAnswer_ && awaitedAnswer_ != 0) {
        // For an action sent at 0 ms, stamped by the kernel at 3 ms and handled at 5 ms,
        // actionHandled gets 5000, action 3000 and loopDelay 2000. Without a stamp, action also
        // gets 5000.
        const auto handled = Micros(Clock::now() - actionSentAt_);
        result_.actionHandled.Record(handled);
        if (arrivedAt_) {
            result_.action.Record(Micros(*arrivedAt_ - actionSentAtWall_));
            result_.loopDelay.Record(Micros(WallClock::now() - *arrivedAt_));
        } else {
            result_.action.Record(handled);
        }
        awaitedAnswer_ = 0;
    }
    if (code == LOGIN) {
        const auto latency = Micros(Clock::now() - connectAt_);
        if (setup_.admissionOnly) {
            // Linked: it stays, as a player who just joined would, reading what the server sends
            // until the run ends.
            result_.admitLogin.Record(latency);
            counters_.admitted++;
            phase_ = Phase::Staying;
            CountFinished();
            return;
        }
        result_.login.Record(latency);
        counters_.linked++;
        phase_ = Phase::Waiting;
    } else if (code == TOKEN) {
        Send(LINK,
             Kestrane::Network::TextBody(ByteConverter::Decode<Kestrane::Network::StringResponseData>(body).context));
    } else if (code == ROOM_ENTER) {
        const auto room = ByteConverter::Decode<yut::UserRoomDetailData>(body);
        // With a router the key holds the port above bit 32: port 7000 and room 5 give 7000 × 2^32
        // + 5 = 30064771072005, distinct from room 5 on another port.
        seat_ = room.myIndex;
        // Room ids are a server's own: with a router, the server's port tells them apart.
        roomId_ = setup_.router ? (static_cast<int64_t>(setup_.server.port()) << 32) | room.roodId : room.roodId;
        // Several clients may sit in the same room; only the first to insert it counts its bot
        // seats, recognised by a user id of 0 or less.
        if (result_.roomsStarted.insert(roomId_).second) {
            for (const auto& member : room.userList) result_.botSeats += member.userId <= 0 ? 1 : 0;
        }
        if (result_.firstStart <= 0) result_.firstStart = SinceStart();
        if (!everEntered_) counters_.entered++;
        everEntered_ = true;
        // Balanced by one decrement: at the game's end, or in Fail or Abandon if the client is
        // still Playing.
        counters_.inMatch++;
        phase_ = Phase::Playing;
    } else if (code == STATE) {
        const auto state = ByteConverter::Decode<yut::EventStateData>(body);
        OnPhase(state.state, state.turnData.turnIndex);
    } else if (code == MOVE_INFO) {
        // Only the list for this client's own move phase matters; lists for other seats leave
        // options_ untouched.
        if (turn_ != seat_ || state_ != yut::GameState::MOVE) return;
        options_.clear();
        for (const auto& move : ByteConverter::DecodeList<yut::NewYear2020MoveInfoData>(body, frame.header.dataCount)) {
            if (move.playerIndex != seat_) continue;
            // Each reachable stop becomes its own option: unit 0 with path 3, 5 gives (0, 3) and
            // (0, 5).
            for (int place : move.movePath) options_.push_back({move.unitIndex, place});
        }
        if (!options_.empty()) ScheduleAction(false);
    } else if (code == GAME_END) {
        counters_.seatsDone++;
        counters_.inMatch--;
        result_.roomsDone.insert(roomId_);
        result_.lastEnd = std::max(result_.lastEnd, SinceStart());
        LeaveAndClose();
    } else if (code == START_FAIL && setup_.router && phase_ == Phase::Waiting) {
        // Told no game can start (a draining server): the router sends the seat elsewhere.
        result_.refused++;
        RetryRouted(setup_.server.address().to_string() + ":" + std::to_string(setup_.server.port()));
    } else if (code == BAN || code == START_FAIL) {
        Fail(code == BAN ? "a ban" : "a failed game start", false);
    }
}

// Only a throw is scheduled here. A move has to wait for MOVE_INFO, which brings the stops to
// choose from.
void LoadClient::OnPhase(int state, int turn) {
    state_ = state;
    turn_ = turn;
    ++thinkGeneration_;  // A new phase: an action still being thought about is stale.
    // Cancelling cannot recall a handler that is already queued with success; the raised
    // thinkGeneration_ stops that one.
    thinkTimer_.cancel();
    if (state == yut::GameState::THROW && turn == seat_) ScheduleAction(true);
}

// With no think time the action goes out at once, while the frame that prompted it is still being
// handled.
void LoadClient::ScheduleAction(bool isThrow) {
    const uint64_t generation = ++thinkGeneration_;
    if (setup_.thinkMs <= 0) {
        Act(isThrow);
        return;
    }
    // Spreads the clients' actions by 20 % either way: a thinkMs of 500 waits between 400 and 600
    // ms.
    std::uniform_real_distribution<double> jitter(0.8, 1.2);
    thinkTimer_.expires_after(
        std::chrono::microseconds(static_cast<int64_t>(setup_.thinkMs * 1000.0 * jitter(random_))));
    thinkTimer_.async_wait([self = shared_from_this(), generation](const asio::error_code& error) {
        if (!error && generation == self->thinkGeneration_ && self->phase_ == Phase::Playing) {
            self->Act(self->state_ == yut::GameState::THROW);
        }
    });
}

void LoadClient::Act(bool isThrow) {
    if (!isThrow && options_.empty()) return;
    // Both clocks are read before sending: the steady one times the handling, the wall one is
    // comparable with the kernel's stamp.
    actionSentAt_ = Clock::now();
    actionSentAtWall_ = WallClock::now();
    if (isThrow) {
        std::uniform_int_distribution<int> gauge(40, 60);  // As the server's bots throw.
        Send(ACTION, Kestrane::Network::JoinLines({"0", std::to_string(gauge(random_))}));
        awaitedAnswer_ = THROW_RESULT;
    } else {
        // A finishing stop first, else any listed one.
        const Option* choice = nullptr;
        // The last finishing stop wins: from (1, 5), (2, 42), (0, 42) it sends unit 0 to 42.
        for (const auto& option : options_) {
            if (option.place == FINISH) choice = &option;
        }
        if (choice == nullptr) {
            std::uniform_int_distribution<std::size_t> pick(0, options_.size() - 1);
            choice = &options_[pick(random_)];
        }
        // The request must be built before options_ is cleared, as choice points into it.
        Send(ACTION, Kestrane::Network::JoinLines({"1", std::to_string(choice->unit), std::to_string(choice->place)}));
        options_.clear();
        awaitedAnswer_ = MOVE_UNIT;
    }
}

// As the module leaves after the results: the exit request, then the close once the server closed.
void LoadClient::LeaveAndClose() {
    // Set before sending, because the write handler half-closes the socket once the queue runs
    // empty in this phase. Frames queued earlier still go out first.
    phase_ = Phase::Leaving;
    thinkTimer_.cancel();
    heartbeatTimer_.cancel();
    Send(EXIT_ROOM, {});
}

// Called once the socket is closed. Connect and Finish both raise the generation, so if the read
// and the write both notice the close, the second does nothing and the match is counted once. With
// matches at 3, the third call finishes.
void LoadClient::MatchOver() {
    if (--matchesLeft_ > 0) {
        Connect();
        return;
    }
    Finish();
}

// Ends the client for good: matches still left are not played. A connection lost on read or write
// counts as closed, anything else as an error.
void LoadClient::Fail(const char* /*what*/, bool closedByServer) {
    if (phase_ == Phase::Done) return;
    if (closedByServer) {
        counters_.closed++;
    } else {
        counters_.errors++;
    }
    // Must come before Finish, which overwrites the phase this depends on.
    if (phase_ == Phase::Playing) counters_.inMatch--;
    CloseSocket();
    Finish();
}

// Leaves the socket to its callers, which close it first. Cancelled timers let go of the
// shared_ptr their handlers hold, so the client can be destroyed.
void LoadClient::Finish() {
    phase_ = Phase::Done;
    ++generation_;
    thinkTimer_.cancel();
    heartbeatTimer_.cancel();
    startTimer_.cancel();
    retryTimer_.cancel();
    CountFinished();
}

// Guarded because an admission client is counted when it logs in and reaches this again through
// Abandon.
void LoadClient::CountFinished() {
    if (finished_) return;
    finished_ = true;
    counters_.finished++;
    if (setup_.admissionOnly) counters_.admitEnded++;
}

void LoadClient::Abandon() {
    CloseSocket();
    // An admission client that logged in is finished already and so not counted as unfinished; one
    // still leaving after its last match is.
    if (!finished_) {
        result_.unfinished++;
        if (phase_ == Phase::Playing) counters_.inMatch--;
    }
    Finish();
}

// A one-shot timer that re-arms itself after each beat. The chain breaks when the connection is
// replaced or left, and goes on while an admission client stays.
void LoadClient::ArmHeartbeat() {
    heartbeatTimer_.expires_after(HEARTBEAT_PERIOD);
    heartbeatTimer_.async_wait([self = shared_from_this(), generation = generation_](const asio::error_code& error) {
        if (error || generation != self->generation_ || self->phase_ == Phase::Leaving || self->phase_ == Phase::Done)
            return;
        self->Send(HEARTBEAT, {});
        self->ArmHeartbeat();
    });
}

// Errors are ignored as the socket may be unconnected or closed already. Closing cancels pending
// operations, but their handlers still run later, so callers go on to raise the generation.
void LoadClient::CloseSocket() {
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

}  // namespace yut::load
