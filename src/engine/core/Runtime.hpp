#pragma once
// The engine's main loop: scenes, objects, the frame order, the frame clock and the hooks through
// which physics, input, tweens and rendering plug in.
//
//   engine::Runtime runtime;                         // becomes Runtime::Current() on this thread
//   runtime.RegisterScene(0, BuildBoot);
//   runtime.LoadScene(0);                            // completes at the start of the next Step
//   for (;;) runtime.Step(clock.Tick());
//
// One frame, Step(dt):
//   pending scene load (old objects destroyed except survivors, sceneUnloaded, build, sceneLoaded)
//   fixed steps of 0.02 s from an accumulator, each: FixedUpdate, FixedStep hooks (queues),
//     Physics hooks (the physics step), Contacts hooks (start-of-contact callbacks); at most
//     kMaxFixedStepsPerFrame of them, the time beyond is dropped (and counted) so a long frame
//     cannot make the next one longer still
//   input update, Input hooks
//   Network hooks: messages decoded since the last frame reach their observers, in arrival order
//   Start of components active for the first time
//   Update
//   routines waiting for the next frame / seconds / a condition
//   Frame hooks, by priority: timers and per-frame reactive streams, tweens, animation
//   LateUpdate
//   Layout hooks (UI layout)
//   Render hooks
//   routines waiting for the end of the frame
//   deferred destroys
//
// Within a phase, hooks run by priority (lower first), equal priorities in the order added.
// Every walk goes over a snapshot: objects, components and hooks added during it join from the
// next walk, and ones that stopped being active (or were removed) are skipped.
//
// The runtime owns every service (`services()`, its context): audio output, HTTP client,
// localization, settings store, host activity, renderer, and the module's observer hubs and
// singletons. Each service is handed its runtime when it is made. Static facades (`Time::`,
// `Input::`, `Settings::`, `HttpClient::Shared()`, `Service<T>()`) read `Runtime::Current()`, which
// is per thread: the runtime whose frame runs on this thread, or the one a Runtime::Scope made
// current (a C API entry, a module's network thread). Several runtimes live in one process.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/HookHandle.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/ServiceLookup.hpp"
#include "engine/core/Services.hpp"
#include "engine/core/Template.hpp"

namespace engine {

class InputSystem;

enum class FramePhase { FixedStep, Physics, Contacts, Input, Network, Frame, Layout, Render };

// Named priorities of the systems that share a phase (lower runs first).
namespace HookPriority {
inline constexpr int Timers = 0;       // Frame: timers and per-frame reactive streams
inline constexpr int Tweens = 100;     // Frame
inline constexpr int Animation = 200;  // Frame: skeletons and animators, after tweens moved things
inline constexpr int Http = 300;       // Frame: HTTP completions
}  // namespace HookPriority

class Runtime {
public:
    static constexpr double kFixedDeltaTime = 0.02;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime current on this thread, or nullptr.
    static Runtime* Current();

    // Makes a runtime (or none) current on this thread for the scope's life, then restores the one
    // that was current before.
    class [[nodiscard]] Scope {
    public:
        explicit Scope(Runtime* runtime);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Runtime* previous_;
    };

    void Step(double dt);

    // Scenes
    void RegisterScene(int buildIndex, std::function<void(Scene&)> builder);
    bool IsSceneRegistered(int buildIndex) const;
    // Replaces the active scene at the start of the next Step (the last request of a frame wins).
    void LoadScene(int buildIndex);
    Scene& activeScene() { return *activeScene_; }
    // The objects kept across loads (DontDestroyOnLoad), as a scene of their own.
    Scene& survivorScene() { return *survivors_; }
    int activeSceneBuildIndex() const { return activeScene_->buildIndex(); }
    Event<int> sceneLoaded;
    Event<int> sceneUnloaded;

    Object& CreateObject(std::string name, Object* parent = nullptr, TransformKind kind = TransformKind::Plain);
    // Moves the object's root (and so the object) to the scene of survivors.
    void DontDestroyOnLoad(Object& object);

    Object& Instantiate(const Template& what, Object* parent = nullptr);
    Object& Instantiate(const Template& what, glm::vec3 position, glm::quat rotation, Object* parent = nullptr);
    // Runs a builder; Awake and OnEnable of the components it adds wait until it returns.
    void RunBuilder(const std::function<void()>& build);

    void Destroy(Object& object, double delay = 0);
    void Destroy(Component& component, double delay = 0);

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        static_assert(std::is_base_of_v<Component, T>, "FindObjectsOfType looks for components");
        std::vector<T*> found;
        for (Component* c : components_) {
            if (!IsFindable(*c, includeInactive)) continue;
            if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
        }
        return found;
    }

    // Hooks for the layers above the core; the hook runs until the handle goes (safe at any
    // time, also during the phase).
    [[nodiscard]] HookHandle AddHook(FramePhase phase, std::function<void()> hook, int priority = 0);

    // Clock
    double deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    double time() const { return time_; }
    double fixedTime() const { return fixedTime_; }
    // Frame time the fixed steps never ran for, because frames were longer than their step cap.
    double droppedFixedTime() const { return droppedFixedTime_; }
    long frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    InputSystem& input() { return *input_; }
    Services& services() { return services_; }
    RoutineScheduler& routines() { return routines_; }

    // Every component in creation order, destroyed ones included until the end of their frame.
    const std::vector<Component*>& allComponents() const { return components_; }

private:
    friend class Object;
    friend class Component;
    friend class Scene;

    struct Hook {
        FramePhase phase;
        int priority;
        std::function<void()> fn;
        std::shared_ptr<HookState> state;
    };
    struct PendingDestroy {
        Ref<Object> object;
        Ref<Component> component;
        double dueTime;
        bool immediate;
    };

    void RegisterComponent(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void ActivateTree(Object& object);
    void DeactivateTree(Object& object);
    void MoveTree(Object& root, Scene& target);

    void CompleteSceneLoad();
    void RunFixedSteps(double dt);
    void RunHooks(FramePhase phase);
    template <class F>
    void ForEachComponent(F&& call);
    template <class F>
    void ForEachStarted(F&& call);
    void StartNewComponents();
    void RunDestroys();
    void DestroyNow(Object& object);
    void DestroyNow(Component& component);
    void FinishComponent(Component& component);
    void DestroyAll();
    void FreeDestroyed();
    bool IsFindable(const Component& c, bool includeInactive) const;

    std::map<int, std::function<void(Scene&)>> builders_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> survivors_;
    std::optional<int> pendingLoad_;

    std::vector<Component*> components_;
    std::vector<Ref<Component>> deferredAwake_;
    int buildDepth_ = 0;

    std::vector<PendingDestroy> destroyQueue_;
    std::vector<Object*> objectsToFree_;
    std::vector<Component*> componentsToFree_;

    std::vector<std::shared_ptr<Hook>> hooks_;  // by phase, then priority, then order added
    std::vector<std::shared_ptr<Hook>> hookScratch_;
    std::vector<Component*> componentScratch_;
    int walkDepth_ = 0;

    double deltaTime_ = 0;
    double time_ = 0;
    double fixedTime_ = 0;
    double accumulator_ = 0;
    double droppedFixedTime_ = 0;
    long frameCount_ = 0;
    bool inFixedStep_ = false;

    std::unique_ptr<InputSystem> input_;
    RoutineScheduler routines_;
    // Cleared at the end of the destructor's body, after every object is gone, so components can
    // still reach services in OnDestroy.
    Services services_;
};

// The running runtime's operations, as components call them.
void Destroy(Object& object, double delay = 0);
void Destroy(Component& component, double delay = 0);
Object& Instantiate(const Template& what, glm::vec3 position, glm::quat rotation, Object* parent = nullptr);
Object& Instantiate(const Template& what, Object* parent = nullptr);
void DontDestroyOnLoad(Object& object);

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    auto found = FindObjectsOfType<T>(includeInactive);
    return found.empty() ? nullptr : found.front();
}

}  // namespace engine
