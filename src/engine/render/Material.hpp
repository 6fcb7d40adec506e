#pragma once
// What a renderer draws a picture with: a shader, by name, and the shader's named float and colour
// parameters. A shader is one of the renderer's own draw recipes (see Shading.hpp); a parameter it
// does not know is ignored. The main colour "_Color" multiplies the picture; it is also what
// colour tweens and the animator drive through IColorTarget.
//
//   auto material = std::make_shared<engine::Material>("Skeleton");
//   material->SetFloat("_FillPhase", 0.3f);          // strength of the flat fill colour
//   material->SetColor("_FillColor", {1, 1, 1, 0.5f});
//   material->shader = "Tint";                       // switch the recipe; parameters stay
//
// A material holds a handful of parameters, so they sit in small lists; setting a parameter that
// is already there allocates nothing (materials are written every frame by glows and fades).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ColorTarget.hpp"

namespace engine {

inline constexpr std::string_view kMainColor = "_Color";

class Material final : public IColorTarget {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    std::string shader = "Default";
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, glm::vec4>> colors;

    void SetFloat(std::string_view name, float value) { Set(floats, name, value); }
    void SetColor(std::string_view name, const glm::vec4& value) { Set(colors, name, value); }
    bool HasFloat(std::string_view name) const { return Find(floats, name) != nullptr; }
    bool HasColor(std::string_view name) const { return Find(colors, name) != nullptr; }
    // The parameter's value, or `fallback` when it was never set.
    float GetFloat(std::string_view name, float fallback = 0.0f) const {
        const float* found = Find(floats, name);
        return found ? *found : fallback;
    }
    glm::vec4 GetColor(std::string_view name, const glm::vec4& fallback = glm::vec4(1.0f)) const {
        const glm::vec4* found = Find(colors, name);
        return found ? *found : fallback;
    }

    // The main colour, "_Color" (white until set).
    glm::vec4 GetColor() const override { return GetColor(kMainColor); }
    void SetColor(const glm::vec4& color) override { SetColor(kMainColor, color); }

private:
    template <class T>
    static void Set(std::vector<std::pair<std::string, T>>& list, std::string_view name, const T& value) {
        for (auto& [key, v] : list) {
            if (key == name) {
                v = value;
                return;
            }
        }
        list.emplace_back(std::string(name), value);
    }
    template <class T>
    static const T* Find(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
        for (const auto& [key, v] : list) {
            if (key == name) return &v;
        }
        return nullptr;
    }
};

}  // namespace engine
