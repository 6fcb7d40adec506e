#pragma once
// The turn timer on a player's panel. During the timed phases of that player's turn (states 300
// and 301) the bar shows and empties in step with the phase's time limit from the server; another
// player's timed phase hides it, leaving the count to run on unseen until its own player's next
// phase starts it again from full.
//
// The panel sets `gameIndex` when it is filled; the scene gives the bar and its group.
#include <cstdint>
#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "network/IDataObserver.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace yut {

class TimeBar : public engine::Component, public Kestrane::Network::IDataObserver<EventStateData> {
public:
    engine::Ref<engine::Image> bar;  // its fill amount shows the time left
    std::int64_t time = 0;           // milliseconds left in the phase
    std::int64_t maxTime = 0;        // the phase's length, milliseconds
    engine::Ref<engine::CanvasGroup> canvasGroup;
    int gameIndex = -1;

    void OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) override;

protected:
    void Start() override;
    void Update() override;

private:
    void SetAlpha(float alpha);
};

}  // namespace yut
