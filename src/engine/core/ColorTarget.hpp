#pragma once
// Anything with a colour that tweens and the animator can drive: UI images and texts, sprite
// renderers, a material's colour parameter. Colours are linear RGBA in 0..1.
#include <glm/glm.hpp>

namespace engine {

class IColorTarget {
public:
    virtual glm::vec4 GetColor() const = 0;
    virtual void SetColor(const glm::vec4& color) = 0;

protected:
    ~IColorTarget() = default;
};

}  // namespace engine
