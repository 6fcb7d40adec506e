/*
 * Declares components that hold plain values, lists, assets and references, for the scene tests to
 * set from JSON, write back and look up. A field that a file does not mention keeps the default
 * given here, and the writer leaves defaults out, so changing one can change both what a test
 * reads and what text is written.
 */
#pragma once
// Components with one field of every kind the scene files know, for the loader and writer tests.
// Their field lists are in SceneBuilderTest.cpp; RegisterSceneTestComponents adds them.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/EnumNames.hpp"
#include "engine/scene/FieldsFwd.hpp"

namespace engine {
class ComponentRegistry;
}

namespace engine::test {

enum class Mood { Calm, Angry };

struct Step {
    std::string name;
    int count = 0;
    std::vector<float> weights;
};

class Gadget : public Component {
public:
    bool flag = false;
    int count = 0;
    // Holds 0 to 255, so a file's 256 is reported as out of range instead of wrapping to 0.
    std::uint8_t small = 0;
    std::int64_t big = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{1.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<bool> switches;
    std::optional<std::string> note;
    std::array<int, 2> pair{};
    std::vector<Step> steps;
    // An atomic cannot be copied, so a Gadget cannot be copied either.
    std::atomic<bool> live{false};
    std::shared_ptr<const Sprite> icon;
    std::vector<std::shared_ptr<const Sprite>> frames;
};

class SpecialGadget : public Gadget {
public:
    int extra = 0;
};

class Marker : public Component {
public:
    int id = 0;
};

class Linker : public Component {
public:
    Object* target = nullptr;
    Ref<Object> weakTarget;
    Gadget* gadget = nullptr;
    Ref<Gadget> weakGadget;
    Component* any = nullptr;
    Transform* where = nullptr;
    RectTransform* panel = nullptr;
    std::vector<Object*> chain;

    bool sawTargetAtAwake = false;
    // True only if both pointers were set before Awake ran, which lets tests check that references
    // are resolved first.
    void Awake() override { sawTargetAtAwake = target != nullptr && gadget != nullptr; }
};

// Not registered: the writer leaves it out.
class Unlisted : public Component {};

void RegisterSceneTestComponents(ComponentRegistry& registry);

}  // namespace engine::test

// Gives the texts a file may use for mood; another one, such as "Happy", is reported.
YUT_ENUM_NAMES(engine::test::Mood, Calm, Angry);
YUT_STRUCT_DECLARE(engine::test::Step);
