#pragma once
// The turn timer on a player's panel. During the timed phases of that player's turn (states 300
// and 301) the bar shows and empties in step with the phase's time limit from the server; another
// player's timed phase hides it, leaving the count to run on unseen until its own player's next
// phase starts it again from full.
//
// Beside the bar the whole seconds left count down (rounded up); in the phase's last three seconds
// the bar and the count turn to the warning colour and the count beats once a second.
//
// The panel sets `gameIndex` when it is filled; the scene gives the bar, the count and the group.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "network/IDataObserver.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace yut {

class TimeBar : public engine::Component, public Kestrane::Network::IDataObserver<EventStateData> {
public:
    engine::Ref<engine::Image> bar;  // its fill amount shows the time left
    std::int64_t time = 0;           // milliseconds left in the phase
    std::int64_t maxTime = 0;        // the phase's length, milliseconds
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> secondsText;  // the whole seconds left
    glm::vec4 warningColor{0.91f, 0.31f, 0.24f, 1.0f};
    int gameIndex = -1;

    static constexpr std::int64_t kWarningMilliseconds = 3000;
    // "10" for 9 001 to 10 000 ms left, "1" for the last second, "0" once the time is up.
    static std::string SecondsLeft(std::int64_t milliseconds);

    void OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) override;

protected:
    void Start() override;
    void Update() override;

private:
    void SetAlpha(float alpha);
    void ShowTimeLeft();

    glm::vec4 barColor_{1.0f}, textColor_{1.0f};
    bool coloursKept_ = false;
};

}  // namespace yut
