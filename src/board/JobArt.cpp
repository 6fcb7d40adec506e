/*
 * Looks up a job's art by its code, which is an index into the catalogue, and loads it on first
 * request. Three caches sit behind the lookups: skeletons keyed by path, thumbnails and banners
 * keyed by job code. SetCatalogue or Provide has to run first, since a code beyond the list yields
 * nullptr. Provide fills the same caches directly, so later lookups find its pictures without
 * loading.
 */
#include "board/JobArt.hpp"

#include "base/assets/AssetPath.hpp"
#include "engine/anim/SkeletonData.hpp"
#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"

namespace yut {

// The caches must go with the old list, or an old job's pictures would answer for the same code.
// Pointers handed out by JobThumbnails and JobBanner end here; skeletons live on while someone
// shares them.
void JobArt::SetCatalogue(std::vector<JobArtPaths> jobs) {
    jobs_ = std::move(jobs);
    skeletons_.clear();
    thumbnails_.clear();
    banners_.clear();
}

void JobArt::Provide(int jobCode, std::shared_ptr<const engine::SkeletonData> skeleton,
                     std::vector<engine::SpritePtr> thumbnails, JobBannerArt banner) {
    if (jobCode < 0) return;
    // Providing code 5 to a list of three grows it to six; codes 3 and 4 become blank jobs that
    // Find accepts.
    if (static_cast<std::size_t>(jobCode) >= jobs_.size()) jobs_.resize(static_cast<std::size_t>(jobCode) + 1);
    JobArtPaths& job = jobs_[static_cast<std::size_t>(jobCode)];
    // Copied before the banner is moved into its cache below.
    job.name = banner.name;
    // A key no asset path takes, so the skeleton is found in the cache and never read.
    job.skeletonData = "(provided " + std::to_string(jobCode) + ")";
    skeletons_[job.skeletonData] = std::move(skeleton);
    thumbnails_[jobCode] = std::move(thumbnails);
    banners_[jobCode] = std::move(banner);
}

const JobArtPaths* JobArt::Find(int jobCode) const {
    if (jobCode < 0 || static_cast<std::size_t>(jobCode) >= jobs_.size()) return nullptr;
    return &jobs_[static_cast<std::size_t>(jobCode)];
}

std::shared_ptr<const engine::SkeletonData> JobArt::JobSkeletonData(int jobCode) {
    const JobArtPaths* job = Find(jobCode);
    if (!job) return nullptr;
    auto& cached = skeletons_[job->skeletonData];
    if (!cached) {
        std::string error;
        if (!engine::SkeletonData::Load(base::AssetPath(job->skeletonData), cached, error)) {
            engine::Log::Error("Job {} ({}): {}", jobCode, job->name, error);
            // The lookup above already inserted an empty entry. Erasing it leaves no trace of the
            // failure, and the next request tries the file again.
            skeletons_.erase(job->skeletonData);
            return nullptr;
        }
    }
    return cached;
}

// The catalogue names its pictures by asset path; a picture that cannot be loaded is logged by
// the loader and stays empty in the list.
const std::vector<engine::SpritePtr>* JobArt::JobThumbnails(int jobCode) {
    const JobArtPaths* job = Find(jobCode);
    if (!job) return nullptr;
    // Only the first request loads, so a picture that failed is not retried. Map entries stay put
    // as other jobs are added, which keeps the returned pointer good.
    auto [entry, added] = thumbnails_.try_emplace(jobCode);
    if (added) {
        for (const std::string& path : job->thumbImage)
            entry->second.push_back(engine::Resources::Load<engine::Sprite>(path));
    }
    return &entry->second;
}

const JobBannerArt* JobArt::JobBanner(int jobCode) {
    const JobArtPaths* job = Find(jobCode);
    if (!job) return nullptr;
    auto [entry, added] = banners_.try_emplace(jobCode);
    if (added) {
        entry->second.name = job->name;
        if (!job->originalCharacterImage.empty()) {
            entry->second.originalCharacterImage = engine::Resources::Load<engine::Sprite>(job->originalCharacterImage);
        }
        for (const std::string& path : job->skillNameImage) {
            entry->second.skillNameImage.push_back(engine::Resources::Load<engine::Sprite>(path));
        }
    }
    return &entry->second;
}

}  // namespace yut
