/*
 * Picks one badge sprite for a member from the picture tables and puts it on the image; without
 * the tables the image keeps its sprite.
 */
#include "screens/CollectionUI.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/locale/Localization.hpp"
#include "engine/log/Log.hpp"
#include "engine/ui/Image.hpp"
#include "screens/IWidgetArt.hpp"

namespace yut {

void CollectionUI::SetData(const UserRoomMemberData& member) {
    const auto* art = engine::CurrentServices().Find<IWidgetArt>();
    if (art == nullptr) {
        engine::Log::Error("CollectionUI: no data tables for member {}", member.gameIndex);
        return;
    }
    engine::SpritePtr badge;
    if (member.userCollection == kPatriotCode && engine::Localization::CurrentLanguageCode() == "ja") {
        badge = art->CollectionPatriot();
    } else if (member.userCollection != 0) {
        // The first non-zero code decides alone. With codes 0, 7 and 9 only range 2 is asked for
        // 7; if it has no picture, the default follows and 9 is not tried. Outside Japanese the
        // patriot code is looked up here like any other.
        badge = art->CollectionImage(1, member.userCollection);
    } else if (member.userCollection2 != 0) {
        badge = art->CollectionImage(2, member.userCollection2);
    } else if (member.userCollection3 != 0) {
        badge = art->CollectionImage(3, member.userCollection3);
    }
    if (!badge) badge = art->CollectionDefault();
    if (image) image->sprite = std::move(badge);
}

}  // namespace yut
