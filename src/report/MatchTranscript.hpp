#pragma once
// The headless stand-in for the match screens: an observer of every match message that writes one
// line per message, as the local client receives it, through `output`. It lives in the game scene
// and registers on its first frame, like every other observer. With `closeOnGameEnd` it also plays
// the result screen's part: after the results it closes the module on the next frame (OnClose),
// leaving the room first (OnGameEnd) when nothing else has.
//
//   auto* transcript = object.AddComponent<yut::MatchTranscript>();
//   transcript->output = [](const std::string& line) { std::cout << line << '\n'; };
//   transcript->closeOnGameEnd = true;
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/MatchNarrator.hpp"
#include "network/IDataObserver.hpp"

namespace yut {

class MatchTranscript : public engine::Component,
                        public Kestrane::Network::IDataObserver<Kestrane::Network::QuillmoorLoginData>,
                        public Kestrane::Network::IDataObserver<UserRoomDetailData>,
                        public Kestrane::Network::IDataObserver<std::vector<NewYear2020GameStartData>>,
                        public Kestrane::Network::IDataObserver<EventStateData>,
                        public Kestrane::Network::IDataObserver<std::vector<Kestrane::Network::Int64ResponseData>>,
                        public Kestrane::Network::IDataObserver<NewYear2020MoveData>,
                        public Kestrane::Network::IDataObserver<std::vector<NewYear2020UnitData>>,
                        public Kestrane::Network::IDataObserver<NewYear2020UnitData>,
                        public Kestrane::Network::IDataObserver<std::vector<NewYear2020MoveInfoData>>,
                        public Kestrane::Network::IDataObserver<std::vector<EventEndData>>,
                        public Kestrane::Network::IDataObserver<Kestrane::Network::ChatData> {
public:
    std::function<void(const std::string&)> output;
    bool closeOnGameEnd = false;

    bool GameEnded() const { return gameEnded_; }

    void OnMessageReceieved(int code, std::shared_ptr<Kestrane::Network::QuillmoorLoginData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<UserRoomDetailData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<std::vector<NewYear2020GameStartData>> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<std::vector<Kestrane::Network::Int64ResponseData>> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<NewYear2020MoveData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<std::vector<NewYear2020UnitData>> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<NewYear2020UnitData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<std::vector<NewYear2020MoveInfoData>> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<std::vector<EventEndData>> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<Kestrane::Network::ChatData> data) override;

protected:
    void Start() override;
    void Update() override;

private:
    template <class Fn>
    void ForEachRegistration(Fn&& fn);
    void Write(const std::string& line) const;

    MatchNarrator narrator_;
    bool gameEnded_ = false;
    bool closePending_ = false;
};

}  // namespace yut
