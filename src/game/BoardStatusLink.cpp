/*
 * Answers the board's questions about the running game by passing them on to the status manager,
 * the job catalogue and the sound manager. The state accessors go through Status and fall back to
 * the members of none_, so they can return references even without a manager. The job functions
 * look the job up in the catalogue first and then fill a cache on first use, while an unknown job
 * gives a null pointer.
 */
#include "game/BoardStatusLink.hpp"

#include "base/assets/AssetPath.hpp"
#include "engine/anim/SkeletonData.hpp"
#include "engine/core/Object.hpp"
#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "game/DataManager.hpp"
#include "game/NewYearGameStatusManager.hpp"
#include "game/SoundManager.hpp"
#include "ui/ProfileInfo.hpp"

namespace yut {

// Only this object is searched here; the wider lookup waits for Status. The announcement comes
// last, so the board gets a link that has already tried to find its manager.
void BoardStatusLink::Awake() {
    status_ = gameObject().GetComponent<NewYearGameStatusManager>();
    AnnounceGameStatus(*this, *this);
}

// The found manager is kept, and while the reference is empty each call searches again, so a
// manager that appears later is picked up.
NewYearGameStatusManager* BoardStatusLink::Status() {
    if (!status_) status_ = gameObject().GetComponent<NewYearGameStatusManager>();
    if (!status_) status_ = NewYearGameStatusManager::Instance();
    return status_.get();
}

// Without a manager (a scene built wrong, which the singleton lookup has logged) the board sees
// an empty game: no pieces, no places, no room.
PlayerMap& BoardStatusLink::players() {
    // The fallback is a real, writable map owned by this link: changes made to it stay there and
    // are not carried over to a manager found later.
    auto* status = Status();
    return status ? status->players : none_.players;
}
const PlaceMap& BoardStatusLink::placeMap() {
    auto* status = Status();
    return status ? status->placeMap : none_.placeMap;
}
// A caller that holds on to the returned property stays with the one it was given, be it the
// manager's or the fallback, whose turn starts at -1.
engine::ReactiveProperty<int>& BoardStatusLink::currentTurn() {
    auto* status = Status();
    return status ? status->currentTurn : none_.currentTurn;
}
engine::ReactiveProperty<GameStartList>& BoardStatusLink::newYear2020GameStartDatas() {
    auto* status = Status();
    return status ? status->newYear2020GameStartDatas : none_.newYear2020GameStartDatas;
}
engine::ReactiveProperty<std::optional<int>>& BoardStatusLink::selectedUnit() {
    auto* status = Status();
    return status ? status->selectedUnit : none_.selectedUnit;
}
engine::ReactiveProperty<std::optional<int>>& BoardStatusLink::currentPosition() {
    auto* status = Status();
    return status ? status->currentPosition : none_.currentPosition;
}
const MoveInfoList& BoardStatusLink::availablePath() {
    auto* status = Status();
    return status ? status->availablePath : none_.availablePath;
}
const std::vector<engine::Ref<engine::Object>>& BoardStatusLink::unitUIs() {
    auto* status = Status();
    return status ? status->unitUIs : none_.unitUIs;
}
const UserRoomMemberData* BoardStatusLink::MyMemberData() {
    auto* status = Status();
    return status ? status->MyMemberData() : nullptr;
}
bool BoardStatusLink::IsMyTurn() {
    auto* status = Status();
    return status && status->IsMyTurn();
}

// Cached by file and not by job code, so two jobs that name the same file share one skeleton.
std::shared_ptr<const engine::SkeletonData> BoardStatusLink::JobSkeletonData(int jobCode) {
    const auto* data = DataManager::Instance();
    const JobData* job = data && data->jobDataSet ? data->jobDataSet->Find(jobCode) : nullptr;
    if (!job) return nullptr;
    // Indexing creates an empty slot when the file is new, and Load fills it through this
    // reference.
    auto& cached = skeletons_[job->skeletonData];
    if (!cached) {
        std::string error;
        if (!engine::SkeletonData::Load(base::AssetPath(job->skeletonData), cached, error)) {
            engine::Log::Error("Job {} ({}): {}", jobCode, job->name, error);
            // Removing the slot leaves no empty entry behind, so the next request tries the file
            // again and logs again if it still fails. The reference cached is dead from here on.
            skeletons_.erase(job->skeletonData);
            return nullptr;
        }
    }
    return cached;
}

// The catalogue names its pictures by asset path; a picture that cannot be loaded is logged by
// the loader and stays empty in the list.
const std::vector<engine::SpritePtr>* BoardStatusLink::JobThumbnails(int jobCode) {
    const auto* data = DataManager::Instance();
    const JobData* job = data && data->jobDataSet ? data->jobDataSet->Find(jobCode) : nullptr;
    if (!job) return nullptr;
    // The list is filled only when the job code is new. A picture that failed keeps its empty
    // place, so positions still match the catalogue, and it is not tried again.
    auto [entry, added] = thumbnails_.try_emplace(jobCode);
    if (added) {
        for (const std::string& path : job->thumbImage)
            entry->second.push_back(engine::Resources::Load<engine::Sprite>(path));
    }
    // Elements of a std::map stay put when others are added, so this pointer remains good while
    // further jobs are cached.
    return &entry->second;
}

const JobBannerArt* BoardStatusLink::JobBanner(int jobCode) {
    const auto* data = DataManager::Instance();
    const JobData* job = data && data->jobDataSet ? data->jobDataSet->Find(jobCode) : nullptr;
    if (!job) return nullptr;
    auto [entry, added] = banners_.try_emplace(jobCode);
    if (added) {
        entry->second.name = job->name;
        // A job without this picture skips the load and keeps the member's initial value.
        if (!job->originalCharacterImage.empty()) {
            entry->second.originalCharacterImage = engine::Resources::Load<engine::Sprite>(job->originalCharacterImage);
        }
        for (const std::string& path : job->skillNameImage) {
            entry->second.skillNameImage.push_back(engine::Resources::Load<engine::Sprite>(path));
        }
    }
    return &entry->second;
}

// Returns how many profile panels show the player with this game index. With two matches the
// result is 2 and team comes from the later panel; with none, team keeps the caller's value, so
// check the count before using it.
int BoardStatusLink::PanelTeam(int gameIndex, Team& team) {
    auto* status = Status();
    if (!status) return 0;
    int panels = 0;
    for (const auto& panel : status->profilePanels) {
        if (!panel || !panel->memberData || panel->memberData->gameIndex != gameIndex) continue;
        ++panels;
        team = panel->TeamColor;
    }
    return panels;
}

// Without a sound manager the request is dropped silently.
void BoardStatusLink::PlaySound(const engine::AudioClipPtr& clip) {
    if (auto* sound = SoundManager::Instance()) sound->Play(clip);
}

}  // namespace yut

// No fields are listed: the link finds its manager at run time and has nothing to store in a
// scene.
YUT_COMPONENT(yut::BoardStatusLink);
