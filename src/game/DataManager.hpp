#pragma once
// The authored data tables the pieces, panels and result rows read, a scene-object service
// (DataManager::Instance()). The scene assigns the six tables (assets under assets/tables/); the
// program never makes them up.
//
//   const auto* data = yut::DataManager::Instance();
//   if (const JobData* job = data->jobDataSet->Find(unit.jobCode)) Show(job->thumbImage[seat]);
//
// Until the scene assigns them from its file, a builder loads them with LoadTable:
//
//   manager->frameSet = DataManager::LoadTable<FrameSet>("tables/frames.json");
#include <memory>
#include <string>
#include <string_view>

#include "base/assets/AssetFile.hpp"
#include "common/SingletonComponent.hpp"
#include "engine/log/Log.hpp"
#include "game/CollectionSet.hpp"
#include "game/FrameSet.hpp"
#include "game/JobDataSet.hpp"
#include "game/JobSkillDataSet.hpp"
#include "game/NametagSet.hpp"
#include "game/TierDataSet.hpp"
#include "screens/IWidgetArt.hpp"

namespace yut {

class DataManager : public Kestrane::Common::SingletonComponent<DataManager>, public IWidgetArt {
public:
    // Editor: the tables.
    std::shared_ptr<const JobDataSet> jobDataSet;
    std::shared_ptr<const JobSkillDataSet> jobSkillDataSet;
    std::shared_ptr<const CollectionSet> collectionSet;
    std::shared_ptr<const NametagSet> nametagSet;
    std::shared_ptr<const FrameSet> frameSet;
    std::shared_ptr<const TierDataSet> tierDataSet;

    // Makes the six tables loadable as assets (Resources::Load, scene-file fields); done before
    // scenes are built (RegisterGameComponents).
    static void RegisterTableAssets();

    // The runtime's picture lookup of the widgets (IWidgetArt) while it lives.
    void Awake() override;

    // Reads a table asset by its path under assets/; nullptr (and an error in the log naming the
    // file and the field) when it is missing or malformed.
    template <class Table>
    static std::shared_ptr<const Table> LoadTable(std::string_view path) {
        auto table = std::make_shared<Table>();
        std::string error;
        if (!base::LoadParsed(base::AssetPath(path), *table, error)) {
            engine::Log::Error("DataManager: {}", error);
            return nullptr;
        }
        return table;
    }

    // The pictures of the panel widgets (IWidgetArt), loaded from the paths the tables name.
    engine::SpritePtr JobThumbnail(int jobCode, int seat) const override;
    engine::SpritePtr TierIcon(int tier) const override;
    engine::SpritePtr CollectionImage(int range, std::int64_t code) const override;
    engine::SpritePtr CollectionDefault() const override;
    engine::SpritePtr CollectionPatriot() const override;
    engine::SpritePtr FrameImage(std::int32_t code) const override;
    engine::SpritePtr FrameDefault() const override;
    engine::SpritePtr NametagImage(std::int64_t code) const override;
    engine::SpritePtr NametagDefault() const override;
};

}  // namespace yut
