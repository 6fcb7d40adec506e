#pragma once
// Runs the throw. When a player's throw phase begins (state 300) it shows the four sticks to
// everyone and, to the player on turn, a power gauge that swings while the screen is held;
// releasing sends the throw request with the gauge value. When the server answers (30140
// [thrower, result]) every client throws the sticks so that they land showing that result, pops
// the result images, plays a throw sound at once and the result sound two seconds later, and hides
// everything again once the result has been seen for five seconds (its pop-in may wait for the
// sticks to settle: the countdown starts when the result image appears). The result always comes
// from the server.
//
//   idle ──300──► throw phase ──hold──► charging ──release──► request sent (gauge hidden)
//     ▲          (sticks reset;                                        │
//     │           gauge for the player on turn)              30140 ◄───┘ (any client)
//     └──── 5 s countdown over ◄──── result shown: sticks thrown, images pop in, sounds
//
// A result or any other phase ends the user's throw phase, even one the user never threw in (the
// server throws for a user whose time ran out): the gauge and its hint hide and stop. A new 300
// during the countdown cancels it (the images stay until the next result's countdown ends); a
// second result during the countdown restarts it and throws again from where the sticks lie. Each
// frame, in Update: the gauge moves while charging, the pointer is sampled (charging follows the
// held state during the user's throw; a release during it throws), the countdown runs.
//
// While the result holds the board's centre (from its message until the next phase message, when
// it moves aside at 301, or until it hides) it is a firm act of the notice stage
// (match/NoticeStage.hpp): what shows mid-screen makes way before its picture pops in, and what
// comes after it waits. Asked to give way, it moves aside beside its thrower's panel early, at
// least kSeenAtCentre after its picture appeared; it keeps its five seconds there.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/OwnedHandle.hpp"
#include "engine/reactive/ReactiveProperty.hpp"
#include "engine/reactive/Subject.hpp"
#include "network/IDataObserver.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameEnums.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class Image;
class Object;
}  // namespace engine

namespace yut {

class ResultAside;
class Yut;
using Kestrane::Network::Int64ResponseData;

class YutThrowController : public engine::Component,
                           public Kestrane::Network::IDataObserver<EventStateData>,
                           public Kestrane::Network::IDataObserver<std::vector<Int64ResponseData>> {
public:
    static constexpr float kHideAfter = 5.0f;     // seconds the result stays shown once it appears
    static constexpr double kSoundDelay = 2.0;    // seconds from a result to its sound
    static constexpr double kSeenAtCentre = 1.0;  // seconds at the centre before it may move aside

    // Editor fields
    engine::Object* yutObject = nullptr;           // the sticks' group, shown while yutEnabled
    engine::Object* yutUI = nullptr;               // the throw interface, shown while userEnabled
    engine::Image* yutResultImage = nullptr;       // the large result image
    engine::Image* yutResultSpaceImage = nullptr;  // the second one, for every result but NAK
    engine::Image* barFillContent = nullptr;       // the gauge's fill: powerGauge ÷ maxGauge
    std::array<Yut*, 4> yuts{};
    std::vector<engine::AudioClipPtr> soundSources;         // throw sounds, one picked per result
    std::array<engine::AudioClipPtr, 6> yutResultSounds{};  // [0] NAK and BACK_DO, [1..5] DO..MO

    float direction = 10.0f;  // the gauge's signed speed factor, flipped at the ends
    bool hideOn = false;      // the hide countdown runs
    float lifetime = 0.0f;    // seconds until the result display hides
    float maxGauge = 100.0f;
    bool watchOnly = false;  // the match is watched, not played: the gauge is never offered

    engine::Subject<YutResult> YutStream;  // every received result, in arrival order
    engine::ReactiveProperty<float> powerGauge{0.0f};
    engine::ReactiveProperty<bool> isReady{true};  // false while charging
    engine::ReactiveProperty<bool> userEnabled{false};
    engine::ReactiveProperty<bool> yutEnabled{false};

    void ShowYut(const EventStateData& data);
    void ThrowYut();
    void ApplyYut(YutResult result);
    void HideYut();
    void UpdateUI();

    // "윷놀이/dice_result_" + name + "_image" and "윷놀이/dice_result_space_" + name + "_image", the
    // name being the result's lower-case name (the decimal value outside the enumeration). The
    // image shown is the sprite "DiceText/" + the current language's translation of the term.
    static std::string ResultImageTerm(YutResult result);
    static std::string ResultSpaceImageTerm(YutResult result);
    static std::string SpritePath(const std::string& term);
    // The result sound's element of yutResultSounds.
    static int ResultSoundIndex(YutResult result);
    // Seconds from a result's arrival to its image appearing: the latest delay of the image's tweens.
    float ResultAppearDelay() const;

    void OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<std::vector<Int64ResponseData>> data) override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ChargeGauge(double dt);
    void SamplePointer();
    void CountDown(float dt);
    // The throw phase is over (a result came, or another phase began): the gauge and its hint go
    // down and a hold in progress stops charging.
    void LetGoOfThrow();
    // The result holds the board's centre as an act of the notice stage, until LeaveCentre.
    void TakeCentre(int thrower);
    void LeaveCentre();
    // What moves the result pictures aside: the component on their parent, if there is one.
    ResultAside* Aside() const;
    void ShowImage(engine::Image* image, const std::string& term);
    void PlayResultSound(YutResult result);

    engine::OwnedHandle centre_;
    std::optional<double> leavingCentre_;  // seconds until it has slid away, once it gives way
    bool started_ = false;
    std::optional<bool> readySample_;  // the held state last seen while the user could throw
    std::optional<bool> throwSample_;  // the held state last seen
};

}  // namespace yut
