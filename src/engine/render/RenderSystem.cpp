/*
 * Turns the runtime's live components into one frame and passes it to the backends. Render runs
 * from the hook set in the constructor and calls BuildFrame, which collects enabled cameras and
 * renderers, takes the scene light once and lets DrawCamera append each camera's commands to the
 * same frame before the overlays add theirs. The camera, renderer and sorting lists are members
 * refilled on each build, so their raw pointers are meant only for the frame being built. Overlays
 * and backends are walked through copied lists, because a callback may change the originals.
 */
#include "engine/render/RenderSystem.hpp"

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

std::unique_ptr<RenderSystem> RenderSystem::CreateDefault(Runtime& owner) {
    return std::make_unique<RenderSystem>(&owner);
}

RenderSystem::RenderSystem(Runtime* runtime) : runtime_(runtime) {
    // The hook calls through a raw this, so the object must stay at its address while hook_ is
    // held.
    if (runtime_) hook_ = runtime_->AddHook(FramePhase::Render, [this] { Render(); });
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetScreenSize(int width, int height, float dpi) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // Zero, negative and NaN values all fail the comparison and become 96.
    dpi_ = dpi > 0 ? dpi : 96.0f;
}

void RenderSystem::AddBackend(std::shared_ptr<RenderBackend> backend) {
    if (backend) backends_.push_back(std::move(backend));
}

void RenderSystem::RemoveBackend(const RenderBackend* backend) {
    // Drops each entry with this pointer, so a backend added twice goes completely in one call.
    std::erase_if(backends_, [&](const auto& b) { return b.get() == backend; });
}

HookHandle RenderSystem::AddOverlay(int order, std::function<void(RenderFrame&)> draw) {
    auto state = std::make_shared<HookState>();
    HookHandle handle = HookHandleOf(state);
    // upper_bound lands after equal orders: adding 5 to 0, 5, 9 gives 0, 5, 5, 9 with the new one
    // third, so ties draw in the order added.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const auto& overlay) { return o < overlay->order; });
    overlays_.insert(at, std::make_shared<Overlay>(Overlay{order, std::move(draw), std::move(state)}));
    return handle;
}

void RenderSystem::SetSortingLayers(std::vector<std::string> names) {
    // SortingLayerValue falls back to "Default" by calling itself, which ends only because this
    // name is in the list. {"Board", "Piece"} becomes Default 0, Board 1, Piece 2.
    if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
    sortingLayers_ = std::move(names);
}

int RenderSystem::SortingLayerValue(std::string_view name) const {
    for (std::size_t i = 0; i < sortingLayers_.size(); ++i) {
        if (sortingLayers_[i] == name) return static_cast<int>(i);
    }
    static std::mutex mutex;
    // Static, so a name is reported once per process, even with several render systems.
    static std::set<std::string, std::less<>> reported;
    {
        std::lock_guard lock(mutex);
        if (!reported.contains(name)) {
            reported.emplace(name);
            Log::Warning("Sorting layer \"{}\" is not defined; drawing it in \"Default\"", name);
        }
    }
    return SortingLayerValue("Default");
}

SceneLight RenderSystem::CurrentLight() const {
    SceneLight light;
    light.ambient = ambientLight;
    if (!runtime_) return light;
    for (Component* c : runtime_->allComponents()) {
        auto* source = dynamic_cast<Light*>(c);
        if (source == nullptr || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        light.direction = glm::normalize(source->transform().forward());
        light.color = glm::vec3(source->color) * source->intensity;
        // The first enabled light in component order wins; with none, only the ambient term set
        // above differs from SceneLight's defaults.
        break;
    }
    return light;
}

void RenderSystem::BuildFrame(RenderFrame& frame) {
    frame.Reset(width_, height_);
    cameras_.clear();
    renderers_.clear();
    if (runtime_) {
        for (Component* c : runtime_->allComponents()) {
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* camera = dynamic_cast<Camera*>(c)) cameras_.push_back(camera);
            if (auto* renderer = dynamic_cast<Renderer*>(c)) renderers_.push_back(renderer);
        }
    }
    // Stable, so cameras of equal depth keep their component order.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (cameras_.empty()) frame.Clear({0, 0, 0, 1}, std::nullopt, "No camera");
    const SceneLight light = CurrentLight();
    for (const Camera* camera : cameras_) DrawCamera(frame, *camera, light);

    // An overlay may add or drop overlays while it draws: walk a snapshot, skipping dropped ones.
    std::erase_if(overlays_, [](const auto& o) { return o->state->removed; });
    // The shared pointers keep a drawer alive during its own call; one added meanwhile first draws
    // in the next build.
    overlayScratch_.assign(overlays_.begin(), overlays_.end());
    for (const auto& overlay : overlayScratch_) {
        if (!overlay->state->removed) overlay->draw(frame);
    }
    overlayScratch_.clear();
}

void RenderSystem::DrawCamera(RenderFrame& frame, const Camera& camera, const SceneLight& light) {
    RenderContext context(frame, camera, light);
    if (context.viewport().width <= 0 || context.viewport().height <= 0) return;
    if (camera.clearFlags == CameraClearFlags::SolidColor)
        frame.Clear(camera.backgroundColor, context.viewport(), camera.gameObject().name);

    sorted_.clear();
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* r = renderers_[i];
        if (!camera.DrawsLayer(r->gameObject().layer)) continue;
        // Depth is measured at the transform's position, not at the nearest corner, so a large
        // object sorts by that one point.
        sorted_.push_back({r, SortingLayerValue(r->sortingLayerName), r->sortingOrder,
                           context.DepthOf(r->transform().position()), i});
    }
    std::sort(sorted_.begin(), sorted_.end(), [](const Sorted& a, const Sorted& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        // std::sort is not stable; the collection index settles full ties, so equal renderers
        // don't swap between frames.
        return a.index < b.index;
    });
    for (const Sorted& s : sorted_) {
        // A renderer may be disabled by one drawn before it.
        if (!s.renderer->IsDestroyed() && s.renderer->isActiveAndEnabled()) s.renderer->Render(context);
    }
}

void RenderSystem::Render() {
    // Returning here leaves frame_ as it was, so lastFrame() still gives the previous picture.
    if (backends_.empty()) return;
    BuildFrame(frame_);
    // A backend may remove itself while presenting.
    backendScratch_.assign(backends_.begin(), backends_.end());
    for (const auto& backend : backendScratch_) backend->Present(frame_);
    backendScratch_.clear();
}

}  // namespace engine
