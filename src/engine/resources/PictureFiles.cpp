/*
 * Decodes image bytes into textures and describes how sprite and texture files are loaded. Both
 * kinds go through DecodeTexture, which asks the runtime's ImageDecoder service. The sprite loader
 * then sets defaults for the whole picture and lets ApplySidecar overwrite them before it creates
 * the sprite. Failures come back as null or false with the reason in the error string.
 */
#include "engine/resources/PictureFiles.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/Runtime.hpp"
#include "engine/image/ImageDecoder.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/ValueJson.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Accepts only a list of exactly `count` numbers. It can fail after writing some of them, so `out`
// is to be used only when this returns true, and must have room for `count` floats.
bool ReadNumbers(const Value& value, std::size_t count, float* out) {
    if (!value.IsList() || value.AsList().size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!value.AsList()[i].IsNumber()) return false;
        out[i] = static_cast<float>(value.AsList()[i].AsNumber());
    }
    return true;
}

// Applies "<stem>.sprite.json" beside the picture, when there is one.
bool ApplySidecar(const fs::path& picture, const Texture& texture, Rect& rect, glm::vec2& pivot, float& ppu,
                  std::string& error) {
    fs::path sidecar = picture;
    // Replaces the picture's last extension: "body.png" looks for "body.sprite.json".
    sidecar.replace_extension(".sprite.json");
    std::ifstream in(sidecar);
    // A sidecar that cannot be opened counts as absent, and the caller's defaults stand.
    if (!in) return true;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    const auto doc = ParseJson(text, &why);
    if (!doc || !doc->IsMap()) {
        error = fmt::format("{}: {}", sidecar.filename().string(), doc ? "expected an object" : why);
        return false;
    }
    for (const auto& [key, value] : doc->AsMap()) {
        float numbers[4];
        // A known key with a bad value fails its own test and falls through to the last branch,
        // which reports it like an unknown key. "comment" passes with any value.
        if (key == "rect" && ReadNumbers(value, 4, numbers)) {
            rect = {numbers[0], numbers[1], numbers[2], numbers[3]};
        } else if (key == "pivot" && ReadNumbers(value, 2, numbers)) {
            pivot = {numbers[0], numbers[1]};
        } else if (key == "pixelsPerUnit" && value.IsNumber() && value.AsNumber() > 0) {
            ppu = static_cast<float>(value.AsNumber());
        } else if (key != "comment") {
            error = fmt::format(
                "{}: \"{}\" is unknown or malformed (rect: [x, y, width, height], pivot: [x, y], "
                "pixelsPerUnit: a positive number)",
                sidecar.filename().string(), key);
            return false;
        }
    }
    // Checked after all keys are read, because their order in the file must not matter. In a 64x64
    // picture [32, 0, 32, 64] fits, as 32 + 32 = 64, while [33, 0, 32, 64] is refused.
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        rect.x + rect.width > static_cast<float>(texture.width()) ||
        rect.y + rect.height > static_cast<float>(texture.height())) {
        error = fmt::format("{}: the rectangle [{}, {}, {}, {}] is not inside the {}x{} picture",
                            sidecar.filename().string(), rect.x, rect.y, rect.width, rect.height, texture.width(),
                            texture.height());
        return false;
    }
    return true;
}

}  // namespace

TexturePtr DecodeTexture(std::span<const unsigned char> bytes, std::string_view format, std::string& error,
                         std::string name) {
    auto pixels = Service<ImageDecoder>().Decode(bytes, format, error);
    if (!pixels) return nullptr;
    return Texture::Create(std::move(name), std::move(*pixels));
}

ResourceType SpriteResourceType() {
    return {"sprite",
            "sprites",
            {".png", ".svg", ".pam", ".ppm"},
            [](const ResourceFile& file, std::string& error) -> std::shared_ptr<const void> {
                const std::string name = fs::path(file.path).stem().string();
                auto texture = DecodeTexture(file.bytes, file.extension, error, name);
                if (!texture) return nullptr;
                Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
                glm::vec2 pivot{0.5f, 0.5f};
                float ppu = 100.0f;
                // A malformed sidecar fails the whole sprite; it does not fall back to the
                // defaults.
                if (!ApplySidecar(file.path, *texture, rect, pivot, ppu, error)) return nullptr;
                return Sprite::Create(std::move(texture), rect, pivot, ppu, name);
            }};
}

ResourceType TextureResourceType() {
    // Starting from the sprite description keeps the folder and extensions the same for both
    // kinds. The replaced load reads no sidecar.
    ResourceType type = SpriteResourceType();
    type.name = "texture";
    type.load = [](const ResourceFile& file, std::string& error) -> std::shared_ptr<const void> {
        return DecodeTexture(file.bytes, file.extension, error, fs::path(file.path).stem().string());
    };
    return type;
}

}  // namespace engine
