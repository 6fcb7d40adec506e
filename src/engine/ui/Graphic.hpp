#pragma once
// Base of everything the UI draws (images, raw images, texts): a colour that tweens and the
// animator drive through IColorTarget, whether it takes the pointer, and an optional material.
// The drawn colour is `color` × the state tint a button gives it × the alpha of its groups.
//
//   class Swatch : public engine::Graphic {
//       void PopulateMesh(engine::UiDrawList& list, const engine::UiDrawContext& context) override;
//   };
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/ColorTarget.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/RectTransform.hpp"
#include "engine/render/Material.hpp"
#include "engine/ui/UiDrawContext.hpp"

namespace engine {

class Canvas;
class UiDrawList;

class Graphic : public Component, public IColorTarget {
public:
    glm::vec4 color{1.0f};
    // Whether the pointer can land on it (hit testing goes top first over raycast targets).
    bool raycastTarget = true;
    // nullptr draws with the default recipe.
    std::shared_ptr<Material> material;

    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& value) override { color = value; }

    // The look a selectable state gives (normal, highlighted, pressed, disabled); kept apart from
    // `color` so colour fades and button looks do not overwrite each other.
    const glm::vec4& stateTint() const { return stateTint_; }
    void SetStateTint(const glm::vec4& tint) { stateTint_ = tint; }

    // nullptr on an object that is not a UI object.
    RectTransform* rectTransform() const;
    // The root canvas this graphic is drawn under, or nullptr.
    Canvas* canvas() const;

    // Adds this frame's triangles (nothing is kept between frames).
    virtual void PopulateMesh(UiDrawList& list, const UiDrawContext& context) = 0;
    // Whether a screen point (pixels, bottom-left origin) lies on the graphic: its rectangle by default.
    virtual bool Raycast(glm::vec2 screenPoint, const UiDrawContext& context) const;

protected:
    glm::vec4 VertexColor(const UiDrawContext& context) const;

private:
    glm::vec4 stateTint_{1.0f};
};

}  // namespace engine
