/*
 * Registers the data tables as loadable assets and answers the widgets' picture requests from the
 * tables the scene assigned. Each lookup finds a record by code, takes its sprite path and loads
 * it through Picture. A table not yet assigned, an unknown code and an empty path all end in a
 * null sprite, so callers need one check.
 */
#include "game/DataManager.hpp"

#include "engine/core/AttachedService.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "screens/UiPlatform.hpp"

namespace yut {

namespace {

// A table asset is read by the table's own parser; its errors name the file and the field.
template <class Table>
void RegisterTable(std::string name) {
    // One instantiation per table type: the loader makes an empty Table, lets LoadParsed fill it
    // and hands it on as const.
    engine::ResourceType type;
    type.name = std::move(name);
    type.folder = "tables";
    type.extensions = {".json"};
    type.load = [](const engine::ResourceFile& file, std::string& error) -> std::shared_ptr<const void> {
        auto table = std::make_shared<Table>();
        // On failure the half-filled table is dropped and `error` carries the reason to the
        // caller.
        if (!base::LoadParsed(file.path, *table, error)) return nullptr;
        return table;
    };
    // Registered under the C++ type, which is what tells the tables apart, as they share the
    // folder and extension.
    engine::Resources::Register<Table>(std::move(type));
}

// A table names a picture by its sprite path; "" names none.
engine::SpritePtr Picture(const std::string& path) { return path.empty() ? nullptr : UiPlatform::LoadSprite(path); }

}  // namespace

// The first argument is the component whose life bounds the service, the second the IWidgetArt it
// offers; here one object is both.
void DataManager::Awake() { engine::AttachWhileAlive<IWidgetArt>(*this, *this); }

void DataManager::RegisterTableAssets() {
    RegisterTable<JobDataSet>("job table");
    RegisterTable<JobSkillDataSet>("job skill table");
    RegisterTable<CollectionSet>("collection badge table");
    RegisterTable<NametagSet>("name tag table");
    RegisterTable<FrameSet>("frame table");
    RegisterTable<TierDataSet>("tier icon table");
}

engine::SpritePtr DataManager::JobThumbnail(int jobCode, int seat) const {
    const JobData* job = jobDataSet ? jobDataSet->Find(jobCode) : nullptr;
    // Seats count from 0, so a job with four thumbnails takes seats 0 to 3 and seat 4 gives null.
    // The sign is tested before the cast to an unsigned index.
    if (job == nullptr || seat < 0 || static_cast<std::size_t>(seat) >= job->thumbImage.size()) return nullptr;
    return Picture(job->thumbImage[static_cast<std::size_t>(seat)]);
}

engine::SpritePtr DataManager::TierIcon(int tier) const {
    // IconOf answers with a pointer, so a tier without an entry is told apart from one whose path
    // is empty; both give null in the end.
    const std::string* icon = tierDataSet ? tierDataSet->IconOf(tier) : nullptr;
    return icon ? Picture(*icon) : nullptr;
}

engine::SpritePtr DataManager::CollectionImage(int range, std::int64_t code) const {
    if (!collectionSet) return nullptr;
    // Ranges are numbered from 1, matching collections1 to collections3; any other number selects
    // no list and gives null. The same code may stand for different badges in different ranges, so
    // only the chosen list is searched.
    const std::vector<Collection>* badges = range == 1   ? &collectionSet->collections1
                                            : range == 2 ? &collectionSet->collections2
                                            : range == 3 ? &collectionSet->collections3
                                                         : nullptr;
    const Collection* badge = badges ? CollectionSet::Find(*badges, code) : nullptr;
    return badge ? Picture(badge->image) : nullptr;
}

// CollectionImage does not fall back to this picture; the caller has to ask for it when a code
// finds nothing.
engine::SpritePtr DataManager::CollectionDefault() const {
    return collectionSet ? Picture(collectionSet->collectionDefault) : nullptr;
}

engine::SpritePtr DataManager::CollectionPatriot() const {
    return collectionSet ? Picture(collectionSet->collectionPatriot) : nullptr;
}

engine::SpritePtr DataManager::FrameImage(std::int32_t code) const {
    const Frame* frame = frameSet ? frameSet->Find(code) : nullptr;
    return frame ? Picture(frame->image) : nullptr;
}

engine::SpritePtr DataManager::FrameDefault() const { return frameSet ? Picture(frameSet->frameDefault) : nullptr; }

engine::SpritePtr DataManager::NametagImage(std::int64_t code) const {
    const NameTag* tag = nametagSet ? nametagSet->Find(code) : nullptr;
    return tag ? Picture(tag->image) : nullptr;
}

engine::SpritePtr DataManager::NametagDefault() const {
    return nametagSet ? Picture(nametagSet->nametagDefault) : nullptr;
}

}  // namespace yut

// The listed names are the fields a scene file can set, so a new table must be added here as well
// as to RegisterTableAssets.
YUT_COMPONENT(yut::DataManager, jobDataSet, jobSkillDataSet, collectionSet, nametagSet, frameSet, tierDataSet);
