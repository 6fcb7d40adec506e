/*
 * Fills the panel from a member and a line-up, then drives its glow and chat balloon from the
 * messages observed since Start. InitProfile stores the member that both handlers compare their
 * player index with. Until it has run, a chat is ignored and a phase message can only end the
 * turn. Afterwards a phase message leads to MyTurn, EndTurn or no change, and a chat of this
 * member to ShowChat.
 */
#include "screens/ProfileInfo.hpp"

#include <string>

#include "engine/core/Object.hpp"
#include "engine/log/Log.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "network/DataNotificationManager.hpp"
#include "screens/CharacterUI.hpp"
#include "screens/ChatBalloon.hpp"
#include "screens/CollectionUI.hpp"
#include "screens/DiceResult.hpp"
#include "screens/FrameUI.hpp"
#include "screens/LocalizeImage.hpp"
#include "screens/NametagUI.hpp"
#include "screens/TimeBar.hpp"
#include "wire/GameEnums.hpp"

namespace yut {

using Kestrane::Network::ChatData;
using Kestrane::Network::DataNotificationManager;
using Kestrane::Network::KestraneResponseCode;
using Kestrane::Network::QuillmoorResponseCode;

namespace {
constexpr auto kState = QuillmoorResponseCode::RESPONSE_CODE_GAME_EVENT_STATE;
constexpr auto kChat = KestraneResponseCode::RESPONSE_CODE_CHAT;
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr glm::vec4 kHalfWhite{1, 1, 1, 0.5f};
}  // namespace

void ProfileInfo::Start() {
    Observe(DataNotificationManager<EventStateData>::GetInstance(), kState, this).AddTo(*this);
    Observe(DataNotificationManager<ChatData>::GetInstance(), kChat, this).AddTo(*this);
}

void ProfileInfo::InitProfile(const UserRoomMemberData& member, const NewYear2020GameStartData& lineup) {
    memberData = member;
    const int seat = member.gameIndex;
    // A seat outside 0-3 leaves team, colour and glow sprites as they were (Cow and Black in a new
    // panel), but the rest of the panel is still filled.
    if (seat >= 0 && seat <= 3) {
        TeamColor = TeamOf(seat);
        CharacterColor = ColorOf(seat);
        const bool rat = TeamColor == Team::Rat;
        if (insideGlow) insideGlow->sprite = rat ? ratInsideGlow : cowInsideGlow;
        if (outsideGlow) outsideGlow->sprite = rat ? ratOutsideGlow : cowOutsideGlow;
    } else {
        engine::Log::Warning("ProfileInfo: member {} has game index {}, outside the seats 0-3",
                             engine::LogText(member.userName), seat);
    }

    const auto& units = lineup.units;
    if (units.size() < 2) {
        engine::Log::Warning("ProfileInfo: line-up of seat {} has {} units, the panel shows two", seat, units.size());
    }
    // A line-up of one unit fills character1 and leaves character2 untouched; units after the
    // second are not shown.
    if (character1 && units.size() > 0) character1->SetData(units[0]);
    if (character2 && units.size() > 1) character2->SetData(units[1]);

    if (collectionUI) collectionUI->SetData(member);
    if (nametagUI) nametagUI->SetData(member);
    if (frameUI) frameUI->SetData(member);

    if (timeBar) timeBar->gameIndex = seat;
    if (diceResult) diceResult->gameIndex = seat;
    if (rpText) rpText->SetText(std::to_string(member.curSkinTheme));
    // Comes after the seat check above, because the background is picked by TeamColor.
    ShowTeamBackground();
}

void ProfileInfo::ShowTeamBackground() {
    const bool rat = TeamColor == Team::Rat;
    const engine::SpritePtr& authored = rat ? ratBackground : cowBackground;
    // A per-language background gets new source pictures instead of a new sprite, so that a later
    // language change still finds this team's picture. A plain image just takes the sprite.
    if (auto* perLanguage = dynamic_cast<LocalizeImage*>(backgroundImage.get())) {
        const engine::SpritePtr& mirrored = rat ? ratBackgroundRightToLeft : cowBackgroundRightToLeft;
        perLanguage->koreanSourceImage = perLanguage->EnglishSourceImage = perLanguage->japaneseSourceImage = authored;
        // Arabic falls back to the unmirrored picture when the team has no mirrored one.
        perLanguage->arabicSourceImage = mirrored ? mirrored : authored;
        perLanguage->OnLanguageChanged();
    } else if (backgroundImage) {
        backgroundImage->sprite = authored;
    }
}

void ProfileInfo::OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) {
    if (code != CodeValue(kState) || !data) return;
    // In the member's own turn a phase other than THROW returns without touching the glow. For a
    // member with index 2, turn 2 with THROW lights it, turn 2 with MOVE keeps it, and turn 3
    // reaches EndTurn.
    if (memberData && data->turnData.turnIndex == memberData->gameIndex) {
        if (data->state == GameState::THROW) MyTurn();
        return;
    }
    EndTurn();
}

void ProfileInfo::OnMessageReceieved(int code, std::shared_ptr<ChatData> data) {
    if (code != CodeValue(kChat) || !data) return;
    if (memberData && data->speakerIndex == memberData->gameIndex) ShowChat(*data);
}

void ProfileInfo::MyTurn() {
    SetGlowsActive(true);
    if (!insideGlow) return;
    // A further throw of the same turn restarts the pulse rather than stacking a second one.
    engine::Tweens::Kill(*insideGlow);
    // Back to full white first, because the pulse just stopped may have left the alpha anywhere
    // between 1 and 0.5.
    insideGlow->SetColor(kWhite);
    // Yoyo plays the fade forth and back: alpha 1 to 0.5 in 0.75 s, then back to 1 in another 0.75
    // s, so one pulse takes 1.5 s. The outside glow has no pulse and just stays lit.
    engine::Tweens::Color(*insideGlow, kHalfWhite, kGlowSeconds).SetLoops(-1, engine::LoopType::Yoyo);
}

void ProfileInfo::EndTurn() {
    // The pulse is stopped as well as hidden, so that no tween goes on colouring a hidden glow.
    if (insideGlow) engine::Tweens::Kill(*insideGlow);
    SetGlowsActive(false);
}

void ProfileInfo::ShowChat(const ChatData& chat) {
    if (!chatBalloon) return;
    chatBalloon->gameObject().SetActive(true);
    chatBalloon->Show(chat.context);
}

engine::TweenHandle ProfileInfo::SetPosition() {
    engine::RectTransform* rect = gameObject().rectTransform();
    if (rect == nullptr) {
        engine::Log::Error("ProfileInfo {} has no UI rectangle to slide", gameObject().name);
        // The caller gets an empty handle here and must be ready for one that moves nothing.
        return {};
    }
    return engine::Tweens::AnchorPositionX(*rect, 0, kSlideSeconds);
}

void ProfileInfo::SetGlowsActive(bool active) {
    if (insideGlow) insideGlow->gameObject().SetActive(active);
    if (outsideGlow) outsideGlow->gameObject().SetActive(active);
}

}  // namespace yut
