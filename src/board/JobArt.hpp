#pragma once
// The pictures of the job catalogue as the board shows them, one cache per module
// (engine::Service<JobArt>()): a job's piece skeleton, its thumbnails by seat and its skill
// banner art. The game layer hands it the catalogue's paths when the game scene starts; every
// file is read once and shared by every piece and panel that shows it.
//
//   engine::Service<yut::JobArt>().SetCatalogue(std::move(jobs));   // the game layer
//   auto skeleton = engine::Service<yut::JobArt>().JobSkeletonData(unit.jobCode);
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.hpp"

namespace engine {
class SkeletonData;
}

namespace yut {

// One job of the catalogue, by asset path ("" for none).
struct JobArtPaths {
    std::string name;  // the job's asset name ("witch")
    std::string originalCharacterImage;
    std::string skeletonData;
    std::vector<std::string> thumbImage;      // by game index
    std::vector<std::string> skillNameImage;  // by language: ko, en, ar, ja
};

// A job's pictures for the skill banner.
struct JobBannerArt {
    std::string name;                               // the job's asset name ("witch")
    engine::SpritePtr originalCharacterImage;       // the full-size art
    std::vector<engine::SpritePtr> skillNameImage;  // the skill's name lettered, by language: ko, en, ar, ja
};

class JobArt {
public:
    // The catalogue by job code; the pictures read so far are dropped.
    void SetCatalogue(std::vector<JobArtPaths> jobs);

    // Tests and tools: a job's pictures given as they are, in place of reading its paths.
    void Provide(int jobCode, std::shared_ptr<const engine::SkeletonData> skeleton,
                 std::vector<engine::SpritePtr> thumbnails, JobBannerArt banner);

    // nullptr for a code outside the catalogue (or a skeleton that cannot be read, logged).
    std::shared_ptr<const engine::SkeletonData> JobSkeletonData(int jobCode);
    const std::vector<engine::SpritePtr>* JobThumbnails(int jobCode);
    const JobBannerArt* JobBanner(int jobCode);

private:
    const JobArtPaths* Find(int jobCode) const;

    std::vector<JobArtPaths> jobs_;
    std::map<std::string, std::shared_ptr<const engine::SkeletonData>> skeletons_;  // by file
    std::map<int, std::vector<engine::SpritePtr>> thumbnails_;                      // by job code
    std::map<int, JobBannerArt> banners_;                                           // by job code
};

}  // namespace yut
