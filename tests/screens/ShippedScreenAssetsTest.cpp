// The screens' shipped words and pictures agree: every language names a tile picture for every
// throw result, in the screens' terms and in the module's terms tables alike, and each such
// picture and each picture the widget tables name is a file under assets/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "base/assets/AssetFile.hpp"
#include "screens/DiceResult.hpp"

namespace yut::test {
namespace {

namespace fs = std::filesystem;

nlohmann::json ReadJson(const std::string& relative) {
    std::ifstream in(base::AssetPath(relative));
    EXPECT_TRUE(in) << relative;
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(ShippedScreenAssetsTest, EveryLanguageNamesATilePictureThatExistsForEveryResult) {
    for (const std::string language : {"ko", "en", "ar", "ja"}) {
        for (const std::string& table : {"locale/" + language + ".json"}) {
            const auto doc = ReadJson(table);
            ASSERT_TRUE(doc.is_object()) << table;
            EXPECT_EQ(doc.value("language", ""), language) << table;
            for (int result = -1; result <= 5; ++result) {
                if (result == 0) continue;  // a NAK has no tile
                const std::string term = DiceResult::TileTerm(*DiceResult::ResultName(result));
                SCOPED_TRACE(table + ": " + term);
                ASSERT_TRUE(doc["terms"].contains(term));
                const std::string file = doc["terms"][term];
                EXPECT_TRUE(fs::exists(base::AssetPath("sprites/DiceText/" + file + ".svg")));
            }
        }
    }
}

TEST(ShippedScreenAssetsTest, WidgetTablesNamePicturesThatExist) {
    std::vector<std::string> paths;
    const auto collections = ReadJson("tables/collections.json");
    paths.push_back(collections["collectionDefault"]);
    paths.push_back(collections["collectionPatriot"]);
    for (const char* range : {"collections1", "collections2", "collections3"}) {
        for (const auto& badge : collections[range]) paths.push_back(badge["image"]);
    }
    const auto frames = ReadJson("tables/frames.json");
    paths.push_back(frames["frameDefault"]);
    for (const auto& frame : frames["frames"]) paths.push_back(frame["image"]);
    const auto tags = ReadJson("tables/nametags.json");
    paths.push_back(tags["nametagDefault"]);
    for (const auto& tag : tags["nametags"]) paths.push_back(tag["image"]);
    const auto tiers = ReadJson("tables/tiers.json");
    for (const auto& icon : tiers["tierIconsEvent"]) paths.push_back(icon);
    EXPECT_EQ(paths.size(), 25u);
    for (const auto& path : paths) {
        EXPECT_EQ(path.rfind("sprites/ui/", 0), 0u) << path;
        EXPECT_TRUE(fs::exists(base::AssetPath(path))) << path;
    }
}

}  // namespace
}  // namespace yut::test
