/*
 * Fills the tag from one member record, taking the plate from the widget art service and the
 * nickname and its colour from the record.
 */
#include "screens/NametagUI.hpp"

#include "base/text/ShownText.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "screens/IWidgetArt.hpp"
#include "screens/Utility.hpp"

namespace yut {

void NametagUI::SetData(const UserRoomMemberData& member) {
    if (const auto* art = engine::CurrentServices().Find<IWidgetArt>()) {
        engine::SpritePtr plate = art->NametagImage(member.userNameTag);
        if (!plate) plate = art->NametagDefault();
        if (image) image->sprite = std::move(plate);
    } else {
        // Without the art service the plate stays as it was, and the nickname below is still
        // written.
        engine::Log::Error("NametagUI: no data tables for member {}", member.gameIndex);
    }
    if (nicknameText) {
        nicknameText->SetText(base::ShownText::Name(member.userName));
        nicknameText->SetColor(Utility::ToColor(Utility::ConvertAndroidColor(member.nickNameColor)));
    }
}

}  // namespace yut
