/*
 * Finds, loads and caches assets by type and path. LoadErased looks up the type's description,
 * checks the path, tries the candidate files in order and passes the first that exists to the
 * description's loader, unless the cache already holds it. Descriptions sit in one registry for
 * the process, guarded by its mutex, while loaded assets belong to the ResourceCache service.
 * Failures come back as nullptr with a message in `error`.
 */
#include "engine/resources/Resources.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "base/assets/AssetPath.hpp"
#include "engine/anim/SkeletonData.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeName.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/MeshFiles.hpp"
#include "engine/resources/PictureFiles.hpp"
#include "engine/resources/ResourceCache.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Declared ahead because the Registry constructor calls them before their definitions.
ResourceType AudioClipDescription();
ResourceType SkeletonDataDescription();

// The engine's own kinds that do not describe themselves; the others declare ResourceDescription().
struct Registry {
    Registry() {
        types.emplace(typeid(AudioClip), AudioClipDescription());
        types.emplace(typeid(SkeletonData), SkeletonDataDescription());
        types.emplace(typeid(Sprite), SpriteResourceType());
        types.emplace(typeid(Texture), TextureResourceType());
        types.emplace(typeid(Mesh), MeshResourceType());
    }
    std::mutex mutex;
    std::map<std::type_index, ResourceType> types;
};

// Sounds are played by name by the audio backend; loading one checks that its file is there.
ResourceType AudioClipDescription() {
    return {"audio clip", "sounds", {".wav", ".ogg"}, [](const ResourceFile& file, std::string&) {
                // Only the file name without folder and extension is kept: "sounds/click.ogg"
                // becomes the clip "click". The bytes are not looked at.
                return std::static_pointer_cast<const void>(AudioClip::Named(fs::path(file.path).stem().string()));
            }};
}

ResourceType SkeletonDataDescription() {
    return {"skeleton",
            "skeletons",
            {".json"},
            [](const ResourceFile& file, std::string& error) -> std::shared_ptr<const void> {
                std::shared_ptr<const SkeletonData> skeleton;
                // A view into the file's bytes, not a copy, so it is valid only as long as `file`
                // is.
                const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
                if (!SkeletonData::Parse(text, file.relative, skeleton, error)) return nullptr;
                return skeleton;
            }};
}

Registry& Types() {
    // Built on first use, which C++ makes safe across threads; later access to the types needs the
    // mutex.
    static Registry registry;
    return registry;
}

std::string Lower(std::string s) {
    // The unsigned char matters: std::tolower is undefined for the negative values a plain char
    // can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Asset paths are authored, but they also come out of translations and tables: keep every one
// inside the assets folder.
std::string CheckPath(std::string_view path) {
    // An empty result means the path is accepted; any other text is the reason for refusing it.
    if (path.empty()) return "the path is empty";
    if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos) {
        return "an asset path is relative to the assets folder and uses \"/\"";
    }
    // Compares whole path parts, so "a..b" passes while "a/../b" is refused even though it would
    // end up inside the folder.
    for (const auto& part : fs::path(path)) {
        if (part == "..") return "an asset path may not leave the assets folder";
    }
    return {};
}

// Lists the files to try, best first: the path as given, then the same under the type's folder.
// For an audio clip "click" that is click.wav, click.ogg, sounds/click.wav, sounds/click.ogg.
std::vector<std::string> Candidates(std::string_view path, const ResourceType& type) {
    std::vector<std::string> bases{std::string(path)};
    if (!type.folder.empty() && !path.starts_with(type.folder + "/"))
        bases.push_back(type.folder + "/" + std::string(path));
    std::vector<std::string> candidates;
    for (const auto& base : bases) {
        // The extension is lowered before the comparison, so a description has to list its
        // extensions in lower case, with the dot.
        const std::string extension = Lower(fs::path(base).extension().string());
        const bool known =
            std::find(type.extensions.begin(), type.extensions.end(), extension) != type.extensions.end();
        if (known || type.extensions.empty()) {
            candidates.push_back(base);
            continue;
        }
        // An unknown extension may just be a dot in the name: "click.v2" is tried as it stands,
        // then as "click.v2.wav" and so on.
        if (!extension.empty()) candidates.push_back(base);
        for (const auto& e : type.extensions) candidates.push_back(base + e);
    }
    return candidates;
}

bool ReadBytes(const std::string& path, std::vector<unsigned char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as read and gives no bytes.
    return !in.bad();
}

}  // namespace

std::shared_ptr<const void> Resources::LoadErased(const std::type_info& info, std::string_view path,
                                                  std::string& error) {
    const std::type_index type(info);
    ResourceType description;
    {
        auto& registry = Types();
        std::lock_guard lock(registry.mutex);
        const auto it = registry.types.find(type);
        if (it == registry.types.end()) {
            error =
                fmt::format("Resources: cannot load \"{}\": no loader is registered for {}", path, ShortTypeName(info));
            return nullptr;
        }
        // Copied so the lock ends before the loader runs. A loader that loads another resource
        // would otherwise lock the same mutex twice, and a registration meanwhile cannot change
        // the description in use.
        description = it->second;
    }
    if (const auto why = CheckPath(path); !why.empty()) {
        error = fmt::format("Resources: cannot load {} \"{}\": {}", description.name, path, why);
        return nullptr;
    }
    const std::string root = base::AssetsDirectory();
    const auto candidates = Candidates(path, description);
    for (const auto& candidate : candidates) {
        const fs::path file = fs::path(root) / candidate;
        std::error_code ec;
        // With the error code overload, a file that is missing or cannot be examined is passed
        // over instead of throwing.
        if (!fs::is_regular_file(file, ec)) continue;
        // The canonical path is the cache key, so "click" and "sounds/click.wav" share one asset
        // when they lead to the same file. The type is part of the key too: a sprite and a texture
        // from one picture are separate entries.
        const std::string absolute = fs::weakly_canonical(file, ec).string();
        auto& cache = Service<ResourceCache>();
        if (auto cached = cache.Find(type, absolute)) return cached;

        ResourceFile resource{std::string(path), absolute, candidate, Lower(file.extension().string()), {}};
        // From here on a failure ends the search; later candidates are not tried. Nothing is
        // cached for it, so the next request reads the file again.
        if (!ReadBytes(absolute, resource.bytes)) {
            error = fmt::format("Resources: cannot read {} \"{}\" from {}", description.name, path, absolute);
            return nullptr;
        }
        std::string why;
        auto asset = description.load(resource, why);
        if (!asset) {
            error = fmt::format("Resources: cannot load {} \"{}\" from {}: {}", description.name, path, candidate,
                                why.empty() ? "the loader gave nothing" : why);
            return nullptr;
        }
        // Stored with the path as it was asked for, not the file found, since that is what PathOf
        // reports.
        cache.Add(type, absolute, std::string(path), asset);
        return asset;
    }
    error = fmt::format("Resources: no {} \"{}\" in {} (looked for {})", description.name, path, root,
                        fmt::join(candidates, ", "));
    return nullptr;
}

void Resources::RegisterErased(std::type_index type, ResourceType description) {
    auto& registry = Types();
    std::lock_guard lock(registry.mutex);
    // A later registration replaces the earlier one, built-in types included. Assets already
    // cached stay as they are.
    registry.types.insert_or_assign(type, std::move(description));
}

bool Resources::IsRegisteredErased(std::type_index type) {
    auto& registry = Types();
    std::lock_guard lock(registry.mutex);
    return registry.types.count(type) > 0;
}

std::string Resources::KindNameErased(const std::type_info& type) {
    auto& registry = Types();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.types.find(type);
    // Types without a description fall back to their short C++ name, so messages always have
    // something to show.
    return it == registry.types.end() ? ShortTypeName(type) : it->second.name;
}

std::string Resources::PathOf(const void* asset) {
    if (!asset) return {};
    // FindService may give nullptr, and without a cache the answer is the same as for an unknown
    // asset: an empty string.
    const auto* cache = FindService<ResourceCache>();
    return cache ? cache->PathOf(asset) : std::string();
}

void Resources::UnloadUnused() {
    // The cache gives up its own references; assets still held elsewhere live on through their
    // shared_ptr, but the next load of the same file makes a new object.
    if (auto* cache = FindService<ResourceCache>()) cache->Clear();
}

void Resources::LogError(const std::string& error) { Log::Error(error); }

}  // namespace engine
