#pragma once
// The skill banner: when any player uses a job skill (30144), it shows the job's full-size art,
// the skill's name lettered in the current language, the skill's localized description and effect
// pictures in the colour of the user's team, plays the skill sound and runs its animation.
// Announcements wait in a queue; each is shown once the banner's animation has played through.
// Each is also an act of the notice stage (match/NoticeStage.hpp): it shows only when the stage
// lets it, for its whole animation when nothing waits; when something does, it sinks away once it
// has been up kBannerLeast, and an announcement the stage drops (it waited too long) is not shown.
// It sinks away after kBannerLeast, too, once the user's own throw phase begins: the throw gauge
// and its hint live in the space below the board that the banner rises into.
//
//   banner: SkillUI + Animator (a trigger "ActivateSkill" shows it), children "Character" and
//   "SkillName" with images, the effect images and the description text set in the layout
#include <cstdint>
#include <memory>
#include <vector>

#include "board/Fifo.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/OwnedHandle.hpp"
#include "engine/render/Sprite.hpp"
#include "network/IDataObserver.hpp"
#include "wire/CommonRecords.hpp"

namespace engine {
class Animator;
class Image;
class LocalizedText;
}  // namespace engine

namespace yut {

class SkillUI : public engine::Component,
                public Kestrane::Network::IDataObserver<std::vector<Kestrane::Network::Int64ResponseData>> {
public:
    using Announcement = std::shared_ptr<std::vector<Kestrane::Network::Int64ResponseData>>;
    static constexpr double kBannerLeast = 1.2;  // seconds up when another announcement waits

    // Layout fields.
    engine::Image* effectImage = nullptr;
    engine::Image* effectImage2 = nullptr;
    engine::SpritePtr p1EffectSprite;  // team Cow
    engine::SpritePtr p2EffectSprite;  // team Rat
    engine::AudioClipPtr skillSound;
    engine::LocalizedText* skillDescription = nullptr;
    float sinkSeconds = 0.6f;  // the last seconds of the banner's animation: it sinks away
    // Found when the banner is made.
    engine::Image* job = nullptr;
    engine::Image* skillName = nullptr;
    engine::Animator* animator = nullptr;

    Fifo<Announcement> skillData;

    // Shows the first announcement waiting, if the banner is free.
    void Activate();

    void OnMessageReceieved(int code, Announcement data) override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Booked {
        uint64_t key = 0;
        engine::OwnedHandle act;
    };

    bool Show(const std::vector<Kestrane::Network::Int64ResponseData>& data);
    void GiveWay();
    void SinkIfHurried();
    void Drop(uint64_t key);
    bool Playing() const;
    bool UsersThrowGaugeShows() const;

    Fifo<Booked> acts_;  // the stage's acts of skillData, one each, in the same order
    uint64_t nextKey_ = 1;
    bool cleared_ = false;         // the first announcement's act is on stage
    bool hurried_ = false;         // the banner showing is to sink away as soon as it is up
    engine::OwnedHandle playing_;  // the act of the banner showing now
    double upFor_ = 0;             // seconds the banner showing now has been up
};

}  // namespace yut
