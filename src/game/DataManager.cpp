#include "game/DataManager.hpp"

#include "engine/resources/Resources.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace yut {

namespace {

// A table asset is read by the table's own parser; its errors name the file and the field.
template <class Table>
void RegisterTable(std::string name) {
    engine::ResourceType type;
    type.name = std::move(name);
    type.folder = "tables";
    type.extensions = {".json"};
    type.load = [](const engine::ResourceFile& file, std::string& error) -> std::shared_ptr<const void> {
        auto table = std::make_shared<Table>();
        if (!base::LoadParsed(file.path, *table, error)) return nullptr;
        return table;
    };
    engine::Resources::Register<Table>(std::move(type));
}

}  // namespace

void DataManager::RegisterTableAssets() {
    RegisterTable<JobDataSet>("job table");
    RegisterTable<JobSkillDataSet>("job skill table");
    RegisterTable<CollectionSet>("collection badge table");
    RegisterTable<NametagSet>("name tag table");
    RegisterTable<FrameSet>("frame table");
    RegisterTable<TierDataSet>("tier icon table");
}

}  // namespace yut

YUT_COMPONENT(yut::DataManager, jobDataSet, jobSkillDataSet, collectionSet, nametagSet, frameSet, tierDataSet);
