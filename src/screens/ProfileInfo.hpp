#pragma once
// A player's panel on the game screen: team background, badge, frame, name tag with the coloured
// nickname, RP figure, the first two units with their tiers, a glow that pulses during the
// player's throw phase, and the player's turn timer, throw results and chat balloon. The game
// fills it once at the start (InitProfile); until then it has no member and shows nothing of one.
//
//   glow off -> on from a state-300 message of its member -> off at any phase of another player
//
// It observes the phase messages (30102) for the glow and the chat messages (6) for its balloon.
#include <memory>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/tween/TweenHandle.hpp"
#include "network/IDataObserver.hpp"
#include "wire/CommonRecords.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace yut {

class CharacterUI;
class ChatBalloon;
class CollectionUI;
class DiceResult;
class FrameUI;
class NametagUI;
class TimeBar;

class ProfileInfo : public engine::Component,
                    public Kestrane::Network::IDataObserver<EventStateData>,
                    public Kestrane::Network::IDataObserver<Kestrane::Network::ChatData> {
public:
    static constexpr double kGlowSeconds = 0.75;
    static constexpr double kSlideSeconds = 0.2;

    // Read by the result rows and the game; set by InitProfile.
    std::optional<UserRoomMemberData> memberData;
    Team TeamColor = Team::Cow;
    yut::CharacterColor CharacterColor = yut::CharacterColor::Black;

    // Editor fields.
    engine::Ref<engine::Image> insideGlow, outsideGlow;
    engine::Ref<CharacterUI> character1, character2;
    engine::Ref<CollectionUI> collectionUI;
    engine::Ref<FrameUI> frameUI;
    engine::Ref<NametagUI> nametagUI;
    engine::Ref<engine::Text> rpText;
    engine::Ref<TimeBar> timeBar;
    engine::Ref<DiceResult> diceResult;
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<ChatBalloon> chatBalloon;
    engine::SpritePtr ratBackground, ratInsideGlow, ratOutsideGlow;
    engine::SpritePtr cowBackground, cowInsideGlow, cowOutsideGlow;
    // The team backgrounds mirrored: a per-language background shows them in a right-to-left language.
    engine::SpritePtr ratBackgroundRightToLeft, cowBackgroundRightToLeft;

    void InitProfile(const UserRoomMemberData& member, const NewYear2020GameStartData& lineup);
    void MyTurn();
    void EndTurn();
    void ShowChat(const Kestrane::Network::ChatData& chat);
    // Slides the panel to anchored x 0 over 0.2 s; the intro places these tweens on its timeline.
    engine::TweenHandle SetPosition();

    void OnMessageReceieved(int code, std::shared_ptr<EventStateData> data) override;
    void OnMessageReceieved(int code, std::shared_ptr<Kestrane::Network::ChatData> data) override;

protected:
    void Start() override;

private:
    void SetGlowsActive(bool active);
    void ShowTeamBackground();
};

}  // namespace yut
