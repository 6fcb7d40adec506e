#pragma once
// One player's row on the result screen: team background, badge, frame, name tag, RP figure, the
// first two units, catch score, signed RP change and reward; the user's own row gets a copy of
// the highlight.
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class Object;
class SceneTemplate;
class Text;
}  // namespace engine

namespace yut {

class CharacterUI;
class CollectionUI;
class FrameUI;
class NametagUI;

class ResultCell : public engine::Component {
public:
    std::shared_ptr<const engine::SceneTemplate> cellGlow;  // copied into the user's own row
    engine::Ref<engine::Object> cowBackground, ratBackground;
    engine::Ref<CollectionUI> collectionUI;
    engine::Ref<FrameUI> frameUI;
    engine::Ref<NametagUI> nametagUI;
    engine::Ref<engine::Text> rpText;
    engine::Ref<engine::Text> catchScoreText;
    engine::Ref<engine::Text> rpScoreText;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<CharacterUI> character1, character2;

    // Fills the row from the player's panel and line-up; a player with no panel leaves the row as
    // it was (logged). The highlight of an earlier fill goes when the row is another player's.
    void SetData(const EventEndData& entry);

    // "+12" for a gain, "-4" for a loss, "0" for none.
    static std::string FormatRankPoint(int rankPoint);

private:
    engine::Ref<engine::Object> highlight_;
};

}  // namespace yut
