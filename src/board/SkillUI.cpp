/*
 * Queues skill announcements and plays one banner at a time, once both the notice stage and the
 * animator leave room for it. Entries of skillData and acts_ belong together by position, so
 * message arrival, Activate and Drop change both queues alike. The stage sets cleared_ to let the
 * front entry through; Activate then moves its handle to playing_, which Update releases when the
 * animation has ended. GiveWay cuts a banner short by way of SinkIfHurried, or drops an entry that
 * was let through but has not started.
 */
#include "board/SkillUI.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "board/JobArt.hpp"
#include "engine/animator/Animator.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/Image.hpp"
#include "match/MatchState.hpp"
#include "match/NoticeStage.hpp"
#include "match/SoundManager.hpp"
#include "network/DataNotificationManager.hpp"
#include "wire/Codes.hpp"
#include "wire/GameEnums.hpp"

namespace yut {

namespace {

using Kestrane::Network::QuillmoorResponseCode;

constexpr int kActivateSkill = static_cast<int>(QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_ACTIVATE_SKILL);
constexpr const char* kTrigger = "ActivateSkill";

engine::Image* ChildImage(engine::Object& banner, std::string_view name) {
    for (engine::Object* child : banner.children()) {
        if (child->name == name) return child->GetComponent<engine::Image>();
    }
    return nullptr;
}

// The lettered skill name of a language: ko, en, ar, ja; -1 for any other code.
int LanguageIndex(std::string_view code) {
    // The order is that of the pictures in skillNameImage. Codes must match exactly, so "en-US"
    // gives -1.
    static constexpr std::string_view kCodes[] = {"ko", "en", "ar", "ja"};
    for (int i = 0; i < 4; ++i) {
        if (code == kCodes[i]) return i;
    }
    return -1;
}

}  // namespace

void SkillUI::Awake() {
    job = ChildImage(gameObject(), "Character");
    skillName = ChildImage(gameObject(), "SkillName");
    animator = gameObject().GetComponent<engine::Animator>();
}

void SkillUI::Start() {
    Kestrane::Network::Observe(
        Kestrane::Network::DataNotificationManager<std::vector<Kestrane::Network::Int64ResponseData>>::GetInstance(),
        QuillmoorResponseCode::RESPONSE_CODE_NEWYEAR2020_ACTIVATE_SKILL, this)
        .AddTo(*this);
    // A new match shows none of the old one's banners.
    engine::Service<MatchState>()
        .match.Skip(1)
        .Subscribe([this](int) {
            // Queues and flags are reset together: a cleared_ left true would let the new match's
            // first announcement up before the stage allows it.
            skillData.clear();
            acts_.clear();
            cleared_ = false;
            hurried_ = false;
            playing_.Dispose();
            if (animator) animator->Rebind();
        })
        .AddTo(*this);
}

void SkillUI::OnMessageReceieved(int code, Announcement data) {
    if (code != kActivateSkill || !data) return;
    skillData.push_back(std::move(data));
    // The key identifies the entry for Drop, because its position shifts as entries ahead of it
    // leave.
    const uint64_t key = nextKey_++;
    NoticeStage::Act act;
    act.name = "skill banner";
    act.least = kBannerLeast;
    act.leave = sinkSeconds;
    // Only a flag is set here; Update starts the banner through Activate, which also waits for the
    // animation before it to end.
    act.onStage = [this] { cleared_ = true; };
    act.giveWay = [this] { GiveWay(); };
    act.dropped = [this, key] { Drop(key); };
    acts_.push_back({key, engine::Service<NoticeStage>().Book(std::move(act))});
}

void SkillUI::Update() {
    if (playing_) {
        upFor_ += engine::Time::deltaTime();
        if (!hurried_ && upFor_ >= kBannerLeast && UsersThrowGaugeShows()) GiveWay();
        // Tried again on each frame of a banner, since a request to hurry may come before its
        // animation has a length.
        SinkIfHurried();
        if (!Playing()) playing_.Dispose();
    }
    // Comes after the release above, so a waiting banner that is already cleared can start in the
    // same frame.
    if (!skillData.empty()) Activate();
}

// The gauge and its hint share the space below the board with the banner.
bool SkillUI::UsersThrowGaugeShows() const {
    const auto* state = engine::FindService<MatchState>();
    return state && state->phase.Value() == GameState::THROW && state->IsMyTurn();
}

// A normalized time of 1 means played through once. Without an animator this is false, so Update
// releases the act at its next call.
bool SkillUI::Playing() const { return animator && animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 1.0f; }

// An announcement the stage dropped is not shown: it leaves the queue with its act.
void SkillUI::Drop(uint64_t key) {
    Fifo<Announcement> keptData;
    Fifo<Booked> keptActs;
    // Both queues are rebuilt in step and in order: dropping key 5 from 4, 5, 6 leaves 4 and 6,
    // each with its own data. A key that is not queued changes nothing.
    while (!acts_.empty() && !skillData.empty()) {
        Booked booked = acts_.pop_front();
        Announcement data = skillData.pop_front();
        if (booked.key == key) continue;
        keptActs.push_back(std::move(booked));
        keptData.push_back(std::move(data));
    }
    acts_ = std::move(keptActs);
    skillData = std::move(keptData);
}

// A banner up sinks away now; one asked before it is up is not shown at all.
void SkillUI::GiveWay() {
    if (!playing_) {
        if (cleared_ && !acts_.empty()) {
            // The permission belonged to the entry about to go; left set, it would pass to the
            // next one in the queue.
            cleared_ = false;
            Drop(acts_.front().key);
        }
        return;
    }
    hurried_ = true;
    SinkIfHurried();
}

// Jumps to the animation's last sinkSeconds, once the banner's animation has begun.
void SkillUI::SinkIfHurried() {
    if (!hurried_) return;
    // With no animation to sink, the banner's act ends at once.
    if (!animator) {
        playing_.Dispose();
        return;
    }
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    if (info.length <= 0) return;  // the trigger is taken in this frame's animation step
    hurried_ = false;
    // With a 3 second animation and sinkSeconds at 0.6, this is 0.8: a banner at 0.4 jumps there,
    // one at 0.9 just plays on. An animation shorter than sinkSeconds gives a negative value, so
    // it isn't cut. The comparison also keeps repeated requests from setting the banner back.
    const float sinkFrom = 1.0f - sinkSeconds / info.length;
    if (info.normalizedTime < sinkFrom) animator->Play(std::string(info.name), sinkFrom);
}

void SkillUI::Activate() {
    if (skillData.empty() || !cleared_) return;
    if (Playing()) return;
    const Announcement data = skillData.pop_front();
    // Popped together with its data to keep the queues aligned; the handle is held for as long as
    // the banner is up.
    playing_ = acts_.pop_front().act;
    cleared_ = false;
    hurried_ = false;
    upFor_ = 0;
    // A refused announcement gives up its act at once, so it doesn't hold up those behind it.
    if (!Show(*data)) playing_.Dispose();
}

// What cannot be shown is reported and dropped: the next announcement goes on.
bool SkillUI::Show(const std::vector<Kestrane::Network::Int64ResponseData>& announcement) {
    const auto* data = &announcement;
    if (data->size() < 3) {
        engine::Log::Error("SkillUI: code {}: a skill announcement needs 3 values, got {}; dropped", kActivateSkill,
                           data->size());
        return false;
    }
    // Value 0 is the player's seat and value 2 the job code; value 1 is not read here.
    const int64_t player = (*data)[0].value;
    const auto jobCode = static_cast<int32_t>((*data)[2].value);
    // Tested at 64 bits, before the narrowing below: 4294967297 would otherwise wrap to seat 1.
    // This check and the job lookup come before any picture is set, so a refused announcement
    // leaves the banner's look unchanged.
    if (player < 0 || player >= 4) {
        engine::Log::Error("SkillUI: code {}: player {} is no seat of the room; dropped", kActivateSkill, player);
        return false;
    }
    const Team team = TeamOf(static_cast<int32_t>(player));
    const JobBannerArt* art = engine::Service<JobArt>().JobBanner(jobCode);
    if (!art) {
        engine::Log::Error("SkillUI: code {}: job code {} is outside the job catalogue; dropped", kActivateSkill,
                           jobCode);
        return false;
    }

    const engine::SpritePtr& effect = team == Team::Cow ? p1EffectSprite : p2EffectSprite;
    if (effectImage) effectImage->sprite = effect;
    if (effectImage2) effectImage2->sprite = effect;
    if (job) job->sprite = art->originalCharacterImage;
    const int language = LanguageIndex(engine::Localization::CurrentLanguageCode());
    if (skillName) {
        // A job with two pictures serves ko (0) and en (1), while ja (3) gets the warning. An
        // unlisted language is passed over without one.
        if (language >= 0 && static_cast<std::size_t>(language) < art->skillNameImage.size()) {
            skillName->sprite = art->skillNameImage[static_cast<std::size_t>(language)];
        } else if (language >= 0) {
            engine::Log::Warning("SkillUI: job {} has no skill name picture for \"{}\"", jobCode,
                                 engine::Localization::CurrentLanguageCode());
        }
        skillName->SetNativeSize();
    }
    if (skillDescription) {
        std::string asset = art->name;
        // The term uses the lower-case name: "Archer" would give job_skill_archer_text. The lambda
        // takes unsigned char because tolower is undefined for negative values.
        std::transform(asset.begin(), asset.end(), asset.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        skillDescription->SetTerm("윷놀이/job_skill_" + asset + "_text");
    }
    if (skillSound) {
        if (auto* sound = SoundManager::Instance()) sound->Play(skillSound);
    }
    if (animator) {
        // Rebind comes first, so that the trigger acts on a reset animator and not on the end of
        // the banner before.
        animator->Rebind();
        animator->SetTrigger(kTrigger);
    }
    return true;
}

}  // namespace yut
