/*
 * Turns a parsed scene document into live objects in passes that share one Builder. CreateTree
 * makes the objects, parents before children, and records them in build order and by path. Finish
 * then creates the components and reads their fields; references met on the way are put aside and
 * resolved last, so one may point to an object further down the file. The Builder is also the
 * FieldReader that the field codecs report to, so its current object and field say where a problem
 * lies.
 */
#include "engine/scene/SceneBuilder.hpp"

#include <map>

#include <fmt/format.h>

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/scene/ComponentRegistry.hpp"

namespace engine {

namespace {

class Builder : public FieldReader {
public:
    // Starts from a copy of the parse problems, so a build returns them along with its own and the
    // document stays unchanged.
    explicit Builder(const SceneDocument& document) : document_(document), problems_(document.problems()) {}

    void BuildRoots(Scene& scene) {
        for (const auto& data : document_.objects()) CreateTree(data, &scene, nullptr, nullptr);
        Finish();
    }

    void BuildInto(Object& root) {
        const auto& objects = document_.objects();
        if (objects.empty()) {
            problems_.push_back({document_.file(), "", "", "a template holds one object, this one none"});
            return;
        }
        if (objects.size() > 1) {
            problems_.push_back(
                {document_.file(), "", "",
                 fmt::format("a template holds one object, this one {}; the first is used", objects.size())});
        }
        // A mismatch is reported but the build goes on: Place uses the plain position unless both
        // the data and the object are rects.
        if (objects.front().isRect != (root.rectTransform() != nullptr)) {
            problems_.push_back({document_.file(), objects.front().path, "rect",
                                 objects.front().isRect
                                     ? "the template's root is a UI object but was built into a plain object"
                                     : "the template's root is a plain object but was built into a UI object"});
        }
        CreateTree(objects.front(), nullptr, nullptr, &root);
        Finish();
    }

    // Call it last and only once, because the list is moved out. The document may skip logging a
    // text it has logged before, but the returned list stays complete.
    SceneProblems TakeProblems() {
        document_.Log(problems_);
        return std::move(problems_);
    }

    // FieldReader
    void Problem(std::string message) override {
        problems_.push_back({document_.file(), object_, field_, std::move(message)});
    }
    void PushPath(std::string part) override {
        // The length before the push is the undo mark: with field_ at "Menu.items", pushing "[2]"
        // stores 10, and PopPath cuts back to those 10 characters. Pushes and pops must therefore
        // pair up.
        marks_.push_back(field_.size());
        field_ += part;
    }
    void PopPath() override {
        field_.resize(marks_.back());
        marks_.pop_back();
    }
    void Defer(ObjectReference reference, Assign assign) override {
        // Keeps the location with the reference, since object_ and field_ will have moved on by
        // the time Resolve runs.
        deferred_.push_back({object_, field_, std::move(reference), std::move(assign)});
    }

private:
    struct Built {
        const SceneObjectData* data;
        Object* object;
    };
    struct Deferred {
        std::string object;
        std::string field;
        ObjectReference reference;
        Assign assign;
    };

    // Exactly one of scene, parent and existing is set: scene makes a root object, parent makes a
    // child in the parent's scene, and existing is filled in place.
    void CreateTree(const SceneObjectData& data, Scene* scene, Object* parent, Object* existing) {
        const auto kind = data.isRect ? TransformKind::Rect : TransformKind::Plain;
        Object& object = existing ? *existing
                         : scene  ? scene->CreateObject(data.name, nullptr, kind)
                                  : parent->scene().CreateObject(data.name, parent, kind);
        object.name = data.name;
        object.tag = data.tag;
        object.layer = data.layer;
        Place(data, object);
        if (!data.active) object.SetActive(false);
        // Stores the address of the data, so the document must outlive the Builder.
        built_.push_back({&data, &object});
        byPath_.emplace(data.path, &object);
        for (const auto& child : data.children) CreateTree(child, nullptr, &object, nullptr);
    }

    static void Place(const SceneObjectData& data, Object& object) {
        Transform& transform = object.transform();
        if (RectTransform* rect = object.rectTransform(); rect && data.isRect) {
            rect->SetAnchors(data.anchorMin, data.anchorMax);
            rect->SetPivot(data.pivot);
            rect->SetSizeDelta(data.sizeDelta);
            rect->SetAnchoredPosition(data.anchoredPosition);
            // Only z is replaced; x and y are read back so that what the rect setters left there
            // is kept.
            glm::vec3 local = transform.localPosition();
            local.z = data.position.z;
            transform.SetLocalPosition(local);
        } else {
            transform.SetLocalPosition(data.position);
        }
        transform.SetLocalEulerAngles(data.rotation);
        transform.SetLocalScale(data.scale);
    }

    void AddComponents(const Built& built) {
        const auto& registry = ComponentRegistry::Shared();
        object_ = built.data->path;
        for (const auto& entry : built.data->components) {
            // Drops the field of the previous component, so a problem with the type itself is
            // located at the object alone.
            field_.clear();
            const ComponentType* type = registry.Find(entry.type);
            if (!type) {
                Problem(fmt::format("unknown component type \"{}\"", entry.type));
                continue;
            }
            if (!type->create) {
                Problem(fmt::format("component type {} cannot be added from a file (it is abstract or needs arguments)",
                                    entry.type));
                continue;
            }
            Component* component = type->create(*built.object);
            if (!entry.enabled) component->SetEnabled(false);
            // The field readers cast this void pointer straight back to the declaring type, so it
            // must come from the type's own owner function, not from the Component pointer.
            void* owner = type->owner(*component);
            for (const auto& [key, value] : entry.fields.AsMap()) {
                field_ = type->name + "." + key;
                const FieldDescriptor* field = type->FindField(key);
                if (!field) {
                    Problem(UnknownField(*type));
                    continue;
                }
                field->read(owner, value, *this);
            }
        }
        field_.clear();
    }

    static std::string UnknownField(const ComponentType& type) {
        if (type.fields.empty()) return fmt::format("unknown field (a {} has no editor fields)", type.name);
        std::string names;
        for (const auto& f : type.fields) names += (names.empty() ? "" : ", ") + f.name;
        return fmt::format("unknown field (a {} has {})", type.name, names);
    }

    void Resolve(Deferred& d) {
        object_ = d.object;
        field_ = d.field;
        // A multimap keeps equal keys in insertion order, so with two objects at "Menu/Button" the
        // range holds 2 entries and first is the one CreateTree made earlier.
        const auto [first, last] = byPath_.equal_range(d.reference.path);
        if (first == last) {
            Problem(
                fmt::format("reference \"{}\" names no object in this file; the field stays empty", d.reference.path));
            return;
        }
        if (std::next(first) != last) {
            Problem(fmt::format("reference \"{}\" is ambiguous: {} objects have that path; the first is used",
                                d.reference.path, std::distance(first, last)));
        }
        // An empty component name skips this check and is passed to assign as it is.
        if (!d.reference.component.empty() && !ComponentRegistry::Shared().Find(d.reference.component)) {
            Problem(fmt::format("reference \"{}\" names the unknown component type \"{}\"; the field stays empty",
                                d.reference.path, d.reference.component));
            return;
        }
        // The returned text is the reason for a failure; empty means the reference was set.
        const std::string why = d.assign(*first->second, d.reference.component);
        if (!why.empty()) Problem(fmt::format("reference \"{}\": {}; the field stays empty", d.reference.path, why));
    }

    void Finish() {
        for (const auto& built : built_) AddComponents(built);
        for (auto& d : deferred_) Resolve(d);
        deferred_.clear();
    }

    const SceneDocument& document_;
    SceneProblems problems_;
    std::vector<Built> built_;
    std::multimap<std::string, Object*> byPath_;
    std::vector<Deferred> deferred_;
    std::string object_;
    std::string field_;
    std::vector<std::size_t> marks_;
};

}  // namespace

SceneProblems SceneBuilder::Build(const SceneDocument& document, Scene& scene) {
    Builder builder(document);
    builder.BuildRoots(scene);
    return builder.TakeProblems();
}

SceneProblems SceneBuilder::BuildInto(const SceneDocument& document, Object& root) {
    Builder builder(document);
    builder.BuildInto(root);
    return builder.TakeProblems();
}

}  // namespace engine
