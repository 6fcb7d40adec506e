#pragma once
// A sprite drawn in its rectangle, tinted by its colour. Simple images stretch the sprite over the
// rectangle (or fit it with `preserveAspect`); filled ones show `fillAmount` of it as a band or a
// radial sweep (see ImageFill). Without a sprite the image is a flat rectangle of its colour.
//
//   auto* bar = obj.AddComponent<engine::Image>();
//   bar->sprite = sprite;
//   bar->type = engine::ImageType::Filled;
//   bar->fillMethod = engine::FillMethod::Horizontal;
//   bar->fillAmount = 0.5f;     // the left half
//   bar->SetNativeSize();       // the sprite's size in canvas units
//
// Screens derive from it (per-language images), so its members are the editor's fields.
#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/ImageFill.hpp"

namespace engine {

enum class ImageType { Simple, Filled };

class Image : public Graphic {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // FillOrigin values of the method
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;

    // Sprite pixels per canvas unit.
    float pixelsPerUnit() const;
    // Pins the rectangle's anchors together and sizes it to the sprite's pixel size (nothing
    // without a sprite).
    void SetNativeSize();

    void PopulateMesh(UiDrawList& list, const UiDrawContext& context) override;

private:
    Rect DrawnRect() const;
};

}  // namespace engine
