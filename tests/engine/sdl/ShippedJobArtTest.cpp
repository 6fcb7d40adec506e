// The jobs' shipped art is complete and drawable: every picture the job and skill tables name, every
// part of every skeleton they name and every picture of the pooled effects is a file under assets/
// that the SVG/PNG decoder turns into visible pixels, and every job's skeleton has the seat skins
// and the animations the pieces ask for (the frog its two team skins and its idle).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/assets/AssetPath.hpp"
#include "engine/anim/SkeletonData.hpp"
#include "engine/sdl/SdlImageDecoder.hpp"

namespace engine {
namespace {

nlohmann::json ReadJson(const std::string& relative) {
    std::ifstream in(base::AssetPath(relative));
    EXPECT_TRUE(in) << relative;
    return nlohmann::json::parse(in, nullptr, false);
}

// Decodes the picture and says why not when it cannot, or when it shows nothing at all.
std::string Undrawable(const std::string& path) {
    std::ifstream in(base::AssetPath(path), std::ios::binary);
    if (!in) return "missing";
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    const auto extension = path.substr(path.rfind('.'));
    const auto pixels = SdlImageDecoder().Decode(bytes, extension, error);
    if (!pixels) return error;
    if (pixels->width() < 8 || pixels->height() < 8) return "smaller than 8 pixels";
    for (int y = 0; y < pixels->height(); y += 2) {
        for (int x = 0; x < pixels->width(); x += 2) {
            if (pixels->GetPixel(x, y)[3] > 0) return "";
        }
    }
    return "fully transparent";
}

TEST(ShippedJobArtTest, EveryPictureOfTheJobsSkillsAndPiecesDecodesToSomethingVisible) {
    const auto jobs = ReadJson("tables/job_data.json");
    const auto skills = ReadJson("tables/job_skills.json");
    ASSERT_TRUE(jobs.contains("datas") && skills.contains("datas"));
    std::set<std::string> pictures;
    std::set<std::string> skeletons;
    for (const auto& job : jobs["datas"]) {
        pictures.insert(job["originalCharacterImage"].get<std::string>());
        for (const auto& path : job["thumbImage"]) pictures.insert(path.get<std::string>());
        for (const auto& path : job["skillNameImage"]) pictures.insert(path.get<std::string>());
        skeletons.insert(job["skeletonData"].get<std::string>());
    }
    for (const auto& skill : skills["datas"]) pictures.insert(skill["skillIcon"].get<std::string>());
    EXPECT_EQ(skeletons.size(), jobs["datas"].size()) << "every job has a skeleton of its own";
    for (const std::string& file : skeletons) {
        std::shared_ptr<const SkeletonData> data;
        std::string error;
        ASSERT_TRUE(SkeletonData::Load(base::AssetPath(file), data, error)) << error;
        for (const SkeletonImage& image : data->images) pictures.insert(image.name);
    }
    for (const char* effect : {"witch", "teleport", "finished"}) {
        const auto effectTemplate = ReadJson(std::string("templates/") + effect + ".json");
        for (const auto& component : effectTemplate["objects"][0]["components"]) {
            if (component.contains("sprite")) pictures.insert(component["sprite"].get<std::string>());
        }
    }
    EXPECT_GE(pictures.size(), 60u);
    for (const std::string& path : pictures) EXPECT_EQ(Undrawable(path), "") << path;
}

TEST(ShippedJobArtTest, EveryJobsSkeletonHasTheSeatSkinsAndThePiecesAnimations) {
    const auto jobs = ReadJson("tables/job_data.json");
    ASSERT_EQ(jobs["datas"].size(), 5u);
    for (std::size_t code = 0; code < jobs["datas"].size(); ++code) {
        const std::string file = jobs["datas"][code]["skeletonData"];
        SCOPED_TRACE(file);
        std::shared_ptr<const SkeletonData> data;
        std::string error;
        ASSERT_TRUE(SkeletonData::Load(base::AssetPath(file), data, error)) << error;
        const bool frog = code == 4;  // entry 4 is the frog of every seat; a frog only idles
        const std::vector<std::string> skins =
            frog ? std::vector<std::string>{"blue", "red"} : std::vector<std::string>{"blue1", "red1", "blue2", "red2"};
        const std::vector<std::string> animations =
            frog ? std::vector<std::string>{"idle"} : std::vector<std::string>{"idle", "move", "push", "dead"};
        for (const auto& skin : skins) EXPECT_NE(data->FindSkin(skin), nullptr) << skin;
        for (const auto& animation : animations) EXPECT_NE(data->FindAnimation(animation), nullptr) << animation;
    }
}

}  // namespace
}  // namespace engine
