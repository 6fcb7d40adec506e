#pragma once
// Tells the person at a desktop host what the socket client otherwise does in silence: that the link
// to the game server was lost, that it is back, that the server started a new match instead of the
// one in progress, and that the server closes every link before the login (an expired or foreign
// token, or a server restarted with another secret). The socket client keeps re-linking every 5 s
// whatever happens; the host decides how long a refusal may last (RefusedSeconds).
//
//   auto* report = scene.CreateObject("LinkReport").AddComponent<yut::LinkReport>();
//   report->output = [](const std::string& line) { std::cout << line << '\n'; };
//   ...
//   if (report->RefusedSeconds() >= 30) stop();
//
// A link counts as refused when it went down before any login record (10003) came over it. The
// refusal clock runs, in frame time, from the first refused link until a login arrives. A server
// that refuses the user (banned, 10012) or the game (none can start, 20097) makes the module close
// itself; the report says so, and Refusal() tells the host which it was.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "network/IDataObserver.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"

namespace yut {

class LinkReport : public engine::Component,
                   public Kestrane::Network::IDataObserver<Kestrane::Network::QuillmoorLoginData>,
                   public Kestrane::Network::IDataObserver<UserRoomDetailData>,
                   public Kestrane::Network::IDataObserver<std::vector<EventEndData>>,
                   public Kestrane::Network::IDataObserver<Kestrane::Network::EmptyResponseData> {
public:
    enum class Refusal { None, Banned, NoGame };

    std::function<void(const std::string&)> output;

    // Why the server sent the module away, if it did.
    Refusal ServerRefusal() const { return refusal_; }

    // Frame time since the first of the links refused since the last login; 0 while none was.
    double RefusedSeconds() const { return refusedLinks_ > 0 ? refusedSeconds_ : 0.0; }
    int RefusedLinks() const { return refusedLinks_; }
    // A login record came over the current link.
    bool LoggedIn() const { return loginOnThisLink_; }
    int64_t RoomId() const { return roomId_; }

    void OnMessageReceieved(int code, std::shared_ptr<Kestrane::Network::QuillmoorLoginData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<UserRoomDetailData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<std::vector<EventEndData>> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<Kestrane::Network::EmptyResponseData> data) override;

    // Handlers of SocketManager's link events.
    void OnLinkUp();
    void OnLinkDown();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Write(const std::string& line) const;

    bool registered_ = false;
    bool up_ = false;
    bool loginOnThisLink_ = false;
    bool lost_ = false;     // A link went down since the last login.
    int refusedLinks_ = 0;  // Links that went down before a login, since the last login.
    double refusedSeconds_ = 0;
    int64_t roomId_ = 0;  // Of the match last entered; 0 before any.
    int seat_ = -1;
    std::vector<int64_t> members_;
    bool matchEnded_ = false;
    Refusal refusal_ = Refusal::None;
};

}  // namespace yut
