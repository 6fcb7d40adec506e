#pragma once
// Moves the throw result out of the board's centre when its player's move phase begins: the
// pictures keep showing their time, but smaller, beside the thrower's panel (on the side of it that
// faces the middle of the screen), so the places the move can reach are in view. The next throw
// result brings them back to the centre, full size.
//
//   YutResult (this component; the result pictures are its children)
//     throw result (30140)       at the authored place, scale 1
//     move phase (state 301)     slides in `slideSeconds` beside the panel of the turn's player
//
//   { "component": "ResultAside" }   // on the object holding the result pictures
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.hpp"
#include "engine/tween/TweenHandle.hpp"
#include "network/IDataObserver.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"

namespace yut {

class ResultAside : public engine::Component,
                    public Kestrane::Network::IDataObserver<EventStateData>,
                    public Kestrane::Network::IDataObserver<std::vector<Kestrane::Network::Int64ResponseData>> {
public:
    float asideScale = 0.5f;
    float slideSeconds = 0.3f;
    float besidePanel = 140;  // from the panel's centre toward the screen's middle, canvas units

    // The anchored position beside the panel of player `gameIndex`; none when no panel shows them.
    std::optional<glm::vec2> AsidePosition(int gameIndex) const;
    // Slides the result beside the panel of player `gameIndex` at its next update, before its
    // move phase (the board's centre is wanted for something else).
    void SlideAside(int gameIndex);

    void OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<std::vector<Kestrane::Network::Int64ResponseData>> data) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void BackToCentre();
    void StopSliding();

    enum class Pending { Nothing, Aside, Centre };
    Pending pending_ = Pending::Nothing;
    int asideOf_ = -1;
    glm::vec2 authored_{0.0f};
    engine::TweenHandle slide_, shrink_;
};

}  // namespace yut
