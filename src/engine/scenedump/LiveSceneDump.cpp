/*
 * Turns the live scene into one JSON document and keeps a file up to date with it. The Render hook
 * set in the constructor calls OnFrame, which uses the runtime's clock to decide whether a write
 * is due and hands over to WriteNow. That takes its text from Snapshot, which walks the object
 * trees of the active and the survivor scene, and swaps the finished file in. The window mapping
 * is shared state that only changes the numbers Snapshot reports.
 */
#include "engine/scenedump/LiveSceneDump.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/TypeName.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/Screen.hpp"
#include "engine/scene/ScenePath.hpp"
#include "engine/scenedump/ComponentFields.hpp"
#include "engine/scenedump/ScreenRect.hpp"

namespace engine {

namespace {

// Tenths of a pixel are plenty, and keep the file readable.
double Rounded(float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; }

}  // namespace

LiveSceneDump::LiveSceneDump(Runtime& runtime, std::string path) : runtime_(runtime), path_(std::move(path)) {
    // The callback holds `this`, so the dump has to stay at one address for as long as the hook
    // can fire.
    hook_ = runtime_.AddHook(
        FramePhase::Render, [this] { OnFrame(); }, kHookPriority);
}

void LiveSceneDump::SetWindowMapping(glm::vec2 offset, glm::vec2 scale, glm::ivec2 windowSize) {
    mapped_ = true;
    offset_ = offset;
    scale_ = scale;
    windowSize_ = windowSize;
}

std::string LiveSceneDump::Snapshot() {
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    const auto visit = [&](auto& self, const Object& object) -> void {
        // Returning here drops the whole subtree, since children are reached only through their
        // parent's visit.
        if (object.isBeingDestroyed()) return;
        nlohmann::ordered_json entry;
        entry["path"] = ObjectPath(object);
        entry["name"] = object.name;
        entry["active"] = object.activeSelf();
        const bool shown = object.activeInHierarchy();
        entry["activeInHierarchy"] = shown;
        std::optional<Rect> rect = shown ? ScreenRectOf(object, scratch_) : std::nullopt;
        if (rect) {
            // With offset (100, 0) and scale 2, a screen rectangle at (10, 20) sized 30 by 40 is
            // written as [120, 40, 60, 80]. The offset moves the corner and never the size.
            const glm::vec2 at = offset_ + glm::vec2(rect->x, rect->y) * scale_;
            const glm::vec2 size = glm::vec2(rect->width, rect->height) * scale_;
            entry["rect"] = {Rounded(at.x), Rounded(at.y), Rounded(size.x), Rounded(size.y)};
        } else {
            entry["rect"] = nullptr;
        }
        nlohmann::ordered_json components = nlohmann::ordered_json::array();
        for (const auto& component : object.components()) {
            if (component->IsDestroyed()) continue;
            const Component& live = *component;
            components.push_back({{"type", ShortTypeName(typeid(live))}, {"fields", ComponentFields(live)}});
        }
        entry["components"] = std::move(components);
        objects.push_back(std::move(entry));
        for (const Object* child : object.children()) self(self, *child);
    };
    for (Scene* scene : {&runtime_.activeScene(), &runtime_.survivorScene()}) {
        for (const Object* root : scene->rootObjects()) visit(visit, *root);
    }
    const glm::ivec2 screen = mapped_ ? windowSize_ : glm::ivec2(Screen::width(), Screen::height());
    nlohmann::ordered_json document;
    document["frame"] = runtime_.frameCount();
    document["time"] = runtime_.time();
    document["screen"] = {{"w", screen.x}, {"h", screen.y}};
    document["objects"] = std::move(objects);
    return document.dump();
}

bool LiveSceneDump::WriteNow(std::string& error) {
    const std::string temporary = path_ + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + temporary + ": " + std::generic_category().message(errno);
            return false;
        }
        out << Snapshot() << '\n';
        // Closing flushes the buffered text, so a full disk shows in the stream's state before the
        // rename can replace the last good file.
        out.close();
        if (!out) {
            error = "cannot write " + temporary + ": " + std::generic_category().message(errno);
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path_.c_str()) != 0) {
        error = "cannot replace " + path_ + ": " + std::generic_category().message(errno);
        std::remove(temporary.c_str());
        return false;
    }
    ++writes_;
    return true;
}

void LiveSceneDump::OnFrame() {
    const double now = runtime_.time();
    // The small tolerance keeps a frame that lands on the due time from missing it by rounding.
    // With 0.25 due and a frame at 1.0, the step gives 0.5, still past, so the next write is due
    // at 1.25.
    if (now + 1e-9 < nextDue_) return;
    // A long frame moves the schedule instead of being made up in a burst of writes.
    nextDue_ += kPeriod;
    if (nextDue_ <= now) nextDue_ = now + kPeriod;
    std::string error;
    if (WriteNow(error)) {
        lastError_.clear();
    } else if (error != lastError_) {
        // A lasting failure is logged once; a different message, or the same one after a
        // successful write, is logged again.
        Log::Warning("LiveSceneDump: {}", error);
        lastError_ = error;
    }
}

}  // namespace engine
