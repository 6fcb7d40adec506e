#pragma once
// The engine's main loop: scenes, objects, the frame order, the frame clock and the hooks through
// which physics, input, tweens and rendering plug in.
//
//   engine::Runtime runtime;                         // becomes Runtime::Current()
//   runtime.RegisterScene(0, BuildBoot);
//   runtime.LoadScene(0);                            // completes at the start of the next Step
//   for (;;) runtime.Step(clock.Tick());
//
// One frame, Step(dt):
//   pending scene load (old objects destroyed except survivors, sceneUnloaded, build, sceneLoaded)
//   fixed steps of 0.02 s from an accumulator, each: FixedUpdate, FixedStep hooks (queues),
//     Physics hooks, Contacts hooks
//   input update, Input hooks
//   Network hooks (messages decoded since the last frame reach their observers, in arrival order)
//   Start of components active for the first time
//   Update
//   routines waiting for the next frame / seconds / a condition
//   Frame hooks (timers, per-frame reactive streams, tweens)
//   LateUpdate
//   Render hooks
//   routines waiting for the end of the frame
//   deferred destroys
//
// Every walk goes over a snapshot: objects and components created during it join from the next
// walk, and ones that stopped being active are skipped.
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
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Template.hpp"

namespace engine {

class InputSystem;

enum class FramePhase { FixedStep, Physics, Contacts, Input, Network, Frame, Render };
using HookId = std::uint64_t;

class Runtime {
public:
    static constexpr double kFixedDeltaTime = 0.02;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    void Step(double dt);

    // Scenes
    void RegisterScene(int buildIndex, std::function<void(Scene&)> builder);
    bool IsSceneRegistered(int buildIndex) const;
    // Replaces the active scene at the start of the next Step (the last request of a frame wins).
    void LoadScene(int buildIndex);
    Scene& activeScene() { return *activeScene_; }
    int activeSceneBuildIndex() const { return activeScene_->buildIndex(); }
    Event<int> sceneLoaded;
    Event<int> sceneUnloaded;

    Object& CreateObject(std::string name, Object* parent = nullptr);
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

    // Hooks for the layers above the core; removal is safe at any time, also during the phase.
    HookId AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(HookId id);

    // Clock
    double deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    double time() const { return time_; }
    double fixedTime() const { return fixedTime_; }
    long frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    InputSystem& input() { return *input_; }
    RoutineScheduler& routines() { return routines_; }

    // Every component in creation order, destroyed ones included until the end of their frame.
    const std::vector<Component*>& allComponents() const { return components_; }

private:
    friend class Object;
    friend class Component;
    friend class Scene;

    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> fn;
        bool removed = false;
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

    std::vector<std::shared_ptr<Hook>> hooks_;

    double deltaTime_ = 0;
    double time_ = 0;
    double fixedTime_ = 0;
    double accumulator_ = 0;
    long frameCount_ = 0;
    bool inFixedStep_ = false;

    std::unique_ptr<InputSystem> input_;
    RoutineScheduler routines_;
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
