/*
 * Puts a member's frame picture on an image, looked up through the runtime's art service.
 */
#include "screens/FrameUI.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/Image.hpp"
#include "screens/IWidgetArt.hpp"

namespace yut {

void FrameUI::SetData(const UserRoomMemberData& member) {
    const auto* art = engine::CurrentServices().Find<IWidgetArt>();
    // Without the service the image keeps the sprite it had.
    if (art == nullptr) {
        engine::Log::Error("FrameUI: no data tables for member {}", member.gameIndex);
        return;
    }
    engine::SpritePtr frame = art->FrameImage(member.frame);
    // If the default is null too, the image gets a null sprite.
    if (!frame) frame = art->FrameDefault();
    if (image) image->sprite = std::move(frame);
}

}  // namespace yut
