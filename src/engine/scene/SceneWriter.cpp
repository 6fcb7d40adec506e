/*
 * Walks live objects depth first and turns each into a map in the scene file format, leaving out
 * whatever equals a fresh object's default. Registered component types supply the fields: each
 * field's write function gets the Writer and can call back into PathOf to name a referenced
 * object. The Writer remembers the object and field it is on, so a problem reported from such a
 * callback carries its location. File output and inspector dumps share this path and differ in how
 * references are named.
 */
#include "engine/scene/SceneWriter.hpp"

#include <fmt/format.h>

#include "engine/core/Object.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/ScenePath.hpp"

namespace engine {

namespace {

// The tolerance is absolute: a position of 0.0000005 counts as 0 and is left out, while 0.00001 is
// written.
bool Near(float a, float b) { return std::abs(a - b) < 1e-6f; }
template <int N>
bool Near(const glm::vec<N, float, glm::defaultp>& a, const glm::vec<N, float, glm::defaultp>& b) {
    for (int i = 0; i < N; ++i) {
        if (!Near(a[i], b[i])) return false;
    }
    return true;
}

class Writer : public FieldWriter {
public:
    Writer(std::vector<Object*> roots, std::string file, SceneProblems* problems, bool scenePaths)
        : roots_(std::move(roots)), file_(std::move(file)), problems_(problems), scenePaths_(scenePaths) {}

    Value PathOf(const Object& object) override {
        // The flag is tested first because the dumps pass no roots, so Inside would be false for
        // every object.
        if (scenePaths_ || Inside(object)) return Value(ObjectPath(object));
        Report(fmt::format("a reference to {} leads outside the written objects; written as null", ObjectPath(object)));
        return Value();
    }

    // The defaults skipped here have to match those of SceneObjectData; if they differ, an omitted
    // key reads back as another value.
    Value WriteObject(const Object& object) {
        Value entry = Value::Map();
        entry.Set("name", object.name);
        if (object.tag != "Untagged") entry.Set("tag", object.tag);
        if (object.layer != 0) entry.Set("layer", object.layer);
        if (!object.activeSelf()) entry.Set("active", false);
        if (auto placement = Placement(object); !placement.AsMap().empty()) {
            entry.Set(object.rectTransform() ? "rect" : "transform", std::move(placement));
        }
        Value components = Value::List{};
        for (const auto& component : object.components()) {
            // A destroyed component can still be in the object's list; writing it would bring it
            // back on the next load.
            if (component->IsDestroyed()) continue;
            const ComponentType* type = ComponentRegistry::Shared().TypeOf(*component);
            if (!type) {
                // Fields, which otherwise sets the location, is not reached for this component, so
                // the object is set here. The field is already blank, as Fields clears it when
                // done.
                object_ = ObjectPath(object);
                Report(fmt::format("component {} is not registered; left out", ComponentTypeName(*component)));
                continue;
            }
            Value fields = Fields(*type, *component, ObjectPath(object));
            Value written = Value::Map();
            written.Set("component", type->name);
            if (!component->enabled()) written.Set("enabled", false);
            // Appended after "component" and "enabled", so an entry starts with its type and the
            // fields keep their declared order.
            for (auto& member : fields.AsMap()) written.AsMap().push_back(std::move(member));
            components.Push(std::move(written));
        }
        if (!components.AsList().empty()) entry.Set("components", std::move(components));
        Value children = Value::List{};
        for (const Object* child : object.children()) {
            if (!child->isBeingDestroyed()) children.Push(WriteObject(*child));
        }
        if (!children.AsList().empty()) entry.Set("children", std::move(children));
        return entry;
    }

    Value Fields(const ComponentType& type, const Component& component, std::string path) {
        // Set before any field is written, since a field's write function may report through
        // PathOf.
        object_ = std::move(path);
        Value fields = Value::Map();
        // Field access goes through the owner pointer of the component's own type.
        const void* owner = type.owner(const_cast<Component&>(component));
        for (const auto& field : type.fields) {
            field_ = type.name + "." + field.name;
            fields.AsMap().emplace_back(field.name, field.write(owner, *this));
        }
        // Otherwise a later problem about a whole component would be pinned to the last field
        // written here.
        field_.clear();
        return fields;
    }

private:
    // Climbs from the object to its topmost parent; a root counts as inside itself, and with no
    // roots nothing is inside.
    bool Inside(const Object& object) const {
        for (const Object* o = &object; o; o = o->parent()) {
            for (const Object* root : roots_) {
                if (o == root) return true;
            }
        }
        return false;
    }

    void Report(std::string message) {
        // Without a problem list the report is dropped, but the value is still written as null or
        // left out as usual.
        if (problems_) problems_->push_back({file_, object_, field_, std::move(message)});
    }

    static Value Placement(const Object& object) {
        const Transform& t = object.transform();
        Value placement = Value::Map();
        const glm::vec3 rotation = EditorEulerDegrees(t.localRotation());
        if (const RectTransform* rect = object.rectTransform()) {
            if (!Near(rect->anchorMin(), glm::vec2(0.5f))) placement.Set("anchorMin", Vec(rect->anchorMin()));
            if (!Near(rect->anchorMax(), glm::vec2(0.5f))) placement.Set("anchorMax", Vec(rect->anchorMax()));
            if (!Near(rect->pivot(), glm::vec2(0.5f))) placement.Set("pivot", Vec(rect->pivot()));
            if (!Near(rect->anchoredPosition(), glm::vec2(0.0f)))
                placement.Set("anchoredPosition", Vec(rect->anchoredPosition()));
            if (!Near(rect->sizeDelta(), glm::vec2(100.0f))) placement.Set("sizeDelta", Vec(rect->sizeDelta()));
            // For a rectangle, x and y are covered by the anchored position and only the depth is
            // taken from the local position. A plain object writes all three together as
            // "position".
            if (!Near(t.localPosition().z, 0.0f)) placement.Set("z", Value::FromFloat(t.localPosition().z));
        } else if (!Near(t.localPosition(), glm::vec3(0.0f))) {
            placement.Set("position", Vec(t.localPosition()));
        }
        if (!Near(rotation, glm::vec3(0.0f))) placement.Set("rotation", Vec(rotation));
        if (!Near(t.localScale(), glm::vec3(1.0f))) placement.Set("scale", Vec(t.localScale()));
        return placement;
    }

    template <int N>
    static Value Vec(const glm::vec<N, float, glm::defaultp>& v) {
        Value::List list;
        // FromFloat keeps 0.1f as 0.1 in the file; a plain widening to double would give
        // 0.10000000149011612.
        for (int i = 0; i < N; ++i) list.push_back(Value::FromFloat(v[i]));
        return Value(std::move(list));
    }

    std::vector<Object*> roots_;
    std::string file_;
    SceneProblems* problems_;
    bool scenePaths_;
    std::string object_;
    std::string field_;
};

}  // namespace

Value SceneWriter::Write(const std::vector<Object*>& roots, const std::string& file, SceneProblems* problems) {
    Writer writer(roots, file, problems, false);
    Value objects = Value::List{};
    for (const Object* root : roots) {
        // Children being destroyed are skipped in WriteObject; the roots need the same test here.
        if (!root->isBeingDestroyed()) objects.Push(writer.WriteObject(*root));
    }
    Value document = Value::Map();
    document.Set("objects", std::move(objects));
    return document;
}

Value SceneWriter::DumpFields(const Component& component) {
    const ComponentType* type = ComponentRegistry::Shared().TypeOf(component);
    if (!type) return Value::Map();
    // No problem list is given, so what cannot be written is silently absent, and references use
    // full scene paths.
    Writer writer({}, {}, nullptr, true);
    return writer.Fields(*type, component, ObjectPath(component.gameObject()));
}

Value SceneWriter::DumpObject(const Object& object) {
    Writer writer({}, {}, nullptr, true);
    return writer.WriteObject(object);
}

}  // namespace engine
