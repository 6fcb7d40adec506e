#pragma once
// A unit's thumbnail and tier icon, on the profile panels and the result rows: the job's
// thumbnail in the colour of the unit's seat, and the icon of its tier.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "wire/GameRecords.hpp"

namespace engine {
class Image;
}

namespace yut {

class CharacterUI : public engine::Component {
public:
    engine::Ref<engine::Image> characterImage;
    engine::Ref<engine::Image> tierImage;

    // A job or tier without a picture is logged with the unit and leaves that image as it was.
    void SetData(const NewYear2020UnitData& unit);
};

}  // namespace yut
