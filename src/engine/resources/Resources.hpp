#pragma once
// Loading authored assets by path: sprites, audio clips, tables, templates, scene files, and any
// type that describes how it is read (skeleton data, for instance). Paths are relative to the
// assets folder, use "/" and may leave out the extension; each kind of asset is also looked for
// in its own folder, so a sprite asked for as "DiceText/dice_result_do_ko" is found as
// assets/sprites/DiceText/dice_result_do_ko.png (or .svg).
//
//   auto sprite = engine::Resources::Load<engine::Sprite>("DiceText/dice_result_do_ko");
//   if (!sprite) ...                     // the error naming the path is already in the log
//   std::string why;
//   auto jobs = engine::Resources::TryLoad<engine::Table>("tables/jobs", why);   // no log line
//
// Loaded assets are cached by the running runtime (a service of it) and shared: loading the same
// file twice gives the same object. A type takes part in one of two ways:
//   - it declares `static ResourceType ResourceDescription();` (found at compile time, so a
//     library that links the type never misses its loader), or
//   - code registers a description once with Resources::Register<T>(...).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// The file a loader reads.
struct ResourceFile {
    std::string request;    // the path as asked for
    std::string path;       // the file found, absolute
    std::string relative;   // the file found, relative to the assets folder
    std::string extension;  // of the file found, lower case, with the dot (".png")
    std::vector<unsigned char> bytes;
};

struct ResourceType {
    using Loader = std::function<std::shared_ptr<const void>(const ResourceFile& file, std::string& error)>;

    std::string name;                     // "sprite": for messages
    std::string folder;                   // "sprites": also looked in, after the path as given
    std::vector<std::string> extensions;  // tried in order when the path carries none of them
    Loader load;                          // fills error and returns nullptr on failure
};

class Resources {
public:
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path) {
        std::string error;
        auto asset = TryLoad<T>(path, error);
        if (!asset) LogError(error);
        return asset;
    }

    template <class T>
    static std::shared_ptr<const T> TryLoad(std::string_view path, std::string& error) {
        EnsureDescribed<T>();
        return std::static_pointer_cast<const T>(LoadErased(typeid(T), path, error));
    }

    // Describes how a type is loaded; replaces an earlier description of the same type.
    template <class T>
    static void Register(ResourceType type) {
        RegisterErased(typeid(T), std::move(type));
    }
    template <class T>
    static bool IsRegistered() {
        EnsureDescribed<T>();
        return IsRegisteredErased(typeid(T));
    }
    // The kind of asset for messages ("sprite"), or the type's own name when unregistered.
    template <class T>
    static std::string KindName() {
        EnsureDescribed<T>();
        return KindNameErased(typeid(T));
    }

    // The path an asset was first loaded by, or "" when it did not come from Resources (a sprite
    // made from a downloaded picture).
    static std::string PathOf(const void* asset);

    // Drops the running runtime's cache; assets in use stay alive with their users.
    static void UnloadUnused();

private:
    template <class T>
    static void EnsureDescribed() {
        if constexpr (requires { T::ResourceDescription(); }) {
            static const bool described = [] {
                if (!IsRegisteredErased(typeid(T))) RegisterErased(typeid(T), T::ResourceDescription());
                return true;
            }();
            (void)described;
        }
    }

    static std::shared_ptr<const void> LoadErased(const std::type_info& type, std::string_view path,
                                                  std::string& error);
    static void RegisterErased(std::type_index type, ResourceType description);
    static bool IsRegisteredErased(std::type_index type);
    static std::string KindNameErased(const std::type_info& type);
    static void LogError(const std::string& error);
};

}  // namespace engine
