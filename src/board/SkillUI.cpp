#include "board/SkillUI.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "board/JobArt.hpp"
#include "engine/animator/Animator.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/locale/LocalizedText.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/Image.hpp"
#include "match/MatchState.hpp"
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
            skillData.clear();
            if (animator) animator->Rebind();
        })
        .AddTo(*this);
}

void SkillUI::OnMessageReceieved(int code, Announcement data) {
    if (code != kActivateSkill || !data) return;
    skillData.push_back(std::move(data));
}

void SkillUI::Update() {
    if (!skillData.empty()) Activate();
}

void SkillUI::Activate() {
    if (skillData.empty()) return;
    if (animator && animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 1.0f) return;
    const Announcement data = skillData.pop_front();
    // What cannot be shown is reported and dropped: the next announcement goes on.
    if (data->size() < 3) {
        engine::Log::Error("SkillUI: code {}: a skill announcement needs 3 values, got {}; dropped", kActivateSkill,
                           data->size());
        return;
    }
    const int64_t player = (*data)[0].value;
    const auto jobCode = static_cast<int32_t>((*data)[2].value);
    if (player < 0 || player >= 4) {
        engine::Log::Error("SkillUI: code {}: player {} is no seat of the room; dropped", kActivateSkill, player);
        return;
    }
    const Team team = TeamOf(static_cast<int32_t>(player));
    const JobBannerArt* art = engine::Service<JobArt>().JobBanner(jobCode);
    if (!art) {
        engine::Log::Error("SkillUI: code {}: job code {} is outside the job catalogue; dropped", kActivateSkill,
                           jobCode);
        return;
    }

    const engine::SpritePtr& effect = team == Team::Cow ? p1EffectSprite : p2EffectSprite;
    if (effectImage) effectImage->sprite = effect;
    if (effectImage2) effectImage2->sprite = effect;
    if (job) job->sprite = art->originalCharacterImage;
    const int language = LanguageIndex(engine::Localization::CurrentLanguageCode());
    if (skillName) {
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
        std::transform(asset.begin(), asset.end(), asset.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        skillDescription->SetTerm("윷놀이/job_skill_" + asset + "_text");
    }
    if (skillSound) {
        if (auto* sound = SoundManager::Instance()) sound->Play(skillSound);
    }
    if (animator) {
        animator->Rebind();
        animator->SetTrigger(kTrigger);
    }
}

}  // namespace yut
