#pragma once
// The runtime's renderer: at the Render phase of every frame it builds the frame's picture and
// hands it to its backends. The picture is, in order: each active camera by depth (its viewport
// cleared, then its renderers back to front, see Renderer.hpp), then the overlays (the UI
// canvases) by their order. Without a backend nothing is built.
//
//   auto& render = runtime.services().Get<engine::RenderSystem>();
//   render.SetScreenSize(1280, 720);
//   render.AddBackend(std::make_shared<engine::RecordingRenderBackend>());
//   auto overlay = render.AddOverlay(0, [&](engine::RenderFrame& frame) { canvas.Draw(frame); });
//
// The screen size is the game area's size in pixels (the window's letterboxed drawable area, or
// the capture size offscreen); cameras, the UI canvas and touches all measure in it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/HookHandle.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderFrame.hpp"

namespace engine {

class Camera;
class Renderer;
class Runtime;

class RenderSystem {
public:
    static constexpr int kReferenceWidth = 1280;
    static constexpr int kReferenceHeight = 720;

    // For its owning runtime (what `services().Get<RenderSystem>()` makes).
    static std::unique_ptr<RenderSystem> CreateDefault(Runtime& owner);
    // Renders at `runtime`'s Render phase; with nullptr only when asked (BuildFrame).
    explicit RenderSystem(Runtime* runtime);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void SetScreenSize(int width, int height, float dpi = 96.0f);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    float dpi() const { return dpi_; }

    void AddBackend(std::shared_ptr<RenderBackend> backend);
    void RemoveBackend(const RenderBackend* backend);

    // A drawer after the cameras, in screen pixels; lower order draws first. It draws until the
    // handle goes.
    [[nodiscard]] HookHandle AddOverlay(int order, std::function<void(RenderFrame&)> draw);

    // Sorting layers, back to front ("Default" is added at the front when missing). A renderer
    // naming another layer draws in "Default" (reported once per name).
    void SetSortingLayers(std::vector<std::string> names);
    int SortingLayerValue(std::string_view name) const;

    glm::vec3 ambientLight{0.4f};

    // Builds the picture of the current state into `frame`.
    void BuildFrame(RenderFrame& frame);
    // Builds the frame and presents it to every backend (the Render phase's work).
    void Render();
    // The frame last built by Render.
    const RenderFrame& lastFrame() const { return frame_; }

private:
    struct Overlay {
        int order;
        std::function<void(RenderFrame&)> draw;
        std::shared_ptr<HookState> state;
    };
    struct Sorted {
        Renderer* renderer;
        int layer;
        int order;
        float depth;
        std::size_t index;
    };

    SceneLight CurrentLight() const;
    void DrawCamera(RenderFrame& frame, const Camera& camera, const SceneLight& light);

    Runtime* runtime_;
    HookHandle hook_;
    int width_ = kReferenceWidth;
    int height_ = kReferenceHeight;
    float dpi_ = 96.0f;
    std::vector<std::shared_ptr<RenderBackend>> backends_;
    std::vector<std::shared_ptr<Overlay>> overlays_;  // by order, then in the order added
    std::vector<std::shared_ptr<Overlay>> overlayScratch_;
    std::vector<std::shared_ptr<RenderBackend>> backendScratch_;
    std::vector<std::string> sortingLayers_{"Default"};
    RenderFrame frame_;
    std::vector<Camera*> cameras_;
    std::vector<Renderer*> renderers_;
    std::vector<Sorted> sorted_;
};

}  // namespace engine
