/*
 * Parses the JSON text of a scene file into a tree of plain object data, without creating live
 * objects. Parse walks the top-level keys and hands the object list to Parser, whose Objects and
 * ParseObject call each other down the tree. ShapeReader runs the field codecs for the fixed
 * values and writes problems straight into the document. Component fields stay raw values, because
 * decoding them needs the component type. Text that is not valid JSON gives no document, whereas a
 * wrong shape gives a document that carries problems.
 */
#include "engine/scene/SceneDocument.hpp"

#include <fmt/format.h>

#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/FieldCodec.hpp"
#include "engine/scene/ValueJson.hpp"

namespace engine {

namespace {

// Reads the fixed parts of objects (transforms, flags) with the field codecs; problems go to the
// document, located at the object and key being read.
class ShapeReader : public FieldReader {
public:
    // The problem list is held by reference and must outlive the reader; in Parse it belongs to
    // the document being filled.
    ShapeReader(std::string file, SceneProblems& problems) : file_(std::move(file)), problems_(problems) {}

    // Sets the location for the problems that follow. It leaves stack_ alone, so it must not be
    // called between a PushPath and its PopPath.
    void At(std::string object, std::string field) {
        object_ = std::move(object);
        field_ = std::move(field);
    }
    void Problem(std::string message) override { problems_.push_back({file_, object_, field_, std::move(message)}); }
    void PushPath(std::string part) override {
        stack_.push_back(field_.size());
        field_ += part;
    }
    void PopPath() override {
        field_.resize(stack_.back());
        stack_.pop_back();
    }
    // No later step of the parser resolves references, so one found in a fixed part is reported at
    // once and dropped.
    void Defer(ObjectReference, Assign) override { Problem("a reference cannot stand here"); }

    // Replaces the field only; the object is the one given to the last At call. What the codec
    // finds wrong comes back through Problem.
    template <class T>
    void Read(T& target, const Value& value, std::string field) {
        field_ = std::move(field);
        FieldCodec<T>::Read(target, value, *this);
    }

private:
    std::string file_;
    SceneProblems& problems_;
    std::string object_;
    std::string field_;
    std::vector<std::size_t> stack_;
};

class Parser {
public:
    Parser(std::string file, SceneProblems& problems) : reader_(std::move(file), problems) {}

    // `where` is the key that holds the list, used to label entries. A value that is no list gives
    // one problem and an empty result, so the rest of the file is still parsed.
    std::vector<SceneObjectData> Objects(const Value& list, const std::string& parentPath, std::string_view where) {
        std::vector<SceneObjectData> objects;
        if (!list.IsList()) {
            reader_.At(parentPath, std::string(where));
            reader_.Problem(fmt::format("expected a list of objects, got {}", list.Describe()));
            return objects;
        }
        // The index counts skipped entries too, so "children[2]" is the third entry of the list
        // even if the second was no object.
        for (std::size_t i = 0; i < list.AsList().size(); ++i) {
            const Value& item = list.AsList()[i];
            if (!item.IsMap()) {
                reader_.At(parentPath, fmt::format("{}[{}]", where, i));
                reader_.Problem(fmt::format("expected an object, got {}", item.Describe()));
                continue;
            }
            objects.push_back(ParseObject(item, parentPath, fmt::format("{}[{}]", where, i)));
        }
        return objects;
    }

private:
    SceneObjectData ParseObject(const Value& map, const std::string& parentPath, const std::string& where) {
        SceneObjectData data;
        const Value* name = map.Find("name");
        // A slash is refused because paths are joined with it: an object named "A/B" would share
        // its path with a child "B" of "A".
        if (name && name->IsString() && !name->AsString().empty() && name->AsString().find('/') == std::string::npos) {
            data.name = name->AsString();
        } else {
            // Still built, under a name that shows where it stands.
            data.name = where;
            reader_.At(parentPath, where);
            reader_.Problem(name ? fmt::format("an object's name is text without \"/\", got {}", name->Describe())
                                 : std::string("the object has no name"));
        }
        // A root object has an empty parent path. Under "Canvas", "Title" gets "Canvas/Title", and
        // a nameless second child gets "Canvas/children[1]". The builder looks up references by
        // this path; siblings with equal names are not rejected here.
        data.path = parentPath.empty() ? data.name : parentPath + "/" + data.name;
        reader_.At(data.path, "");
        bool hasTransform = false;
        for (const auto& [key, value] : map.AsMap()) {
            if (key == "name" || key == "comment") continue;
            if (key == "tag") {
                reader_.Read(data.tag, value, "tag");
            } else if (key == "layer") {
                reader_.Read(data.layer, value, "layer");
            } else if (key == "active") {
                reader_.Read(data.active, value, "active");
            } else if (key == "transform") {
                hasTransform = true;
                ParseTransform(value, data);
            } else if (key == "rect") {
                // Set before the value is checked, so a malformed rect still makes a UI object,
                // with anchors, pivot and size at their defaults.
                data.isRect = true;
                ParseRect(value, data);
            } else if (key == "components") {
                ParseComponents(value, data);
            } else if (key == "children") {
                data.children = Objects(value, data.path, "children");
            } else {
                reader_.At(data.path, key);
                reader_.Problem(
                    "unknown key (an object has name, tag, layer, active, transform or rect, components, children)");
            }
        }
        // Checked after the loop because the two keys can come in either order. Both have been
        // read by then; they share the rotation and scale fields, so the later key wins there, and
        // the object stays a UI object.
        if (hasTransform && data.isRect) {
            reader_.At(data.path, "transform");
            reader_.Problem("a UI object gives its placement in \"rect\" only");
        }
        return data;
    }

    void ParseTransform(const Value& value, SceneObjectData& data) {
        if (!value.IsMap()) {
            reader_.At(data.path, "transform");
            return reader_.Problem(fmt::format("expected an object, got {}", value.Describe()));
        }
        // Keys that are absent keep the defaults of SceneObjectData.
        for (const auto& [key, item] : value.AsMap()) {
            const std::string field = "transform." + key;
            if (key == "position") {
                reader_.Read(data.position, item, field);
            } else if (key == "rotation") {
                reader_.Read(data.rotation, item, field);
            } else if (key == "scale") {
                reader_.Read(data.scale, item, field);
            } else {
                reader_.At(data.path, field);
                reader_.Problem("unknown key (a transform has position, rotation, scale)");
            }
        }
    }

    void ParseRect(const Value& value, SceneObjectData& data) {
        if (!value.IsMap()) {
            reader_.At(data.path, "rect");
            return reader_.Problem(fmt::format("expected an object, got {}", value.Describe()));
        }
        for (const auto& [key, item] : value.AsMap()) {
            const std::string field = "rect." + key;
            if (key == "anchorMin") {
                reader_.Read(data.anchorMin, item, field);
            } else if (key == "anchorMax") {
                reader_.Read(data.anchorMax, item, field);
            } else if (key == "pivot") {
                reader_.Read(data.pivot, item, field);
            } else if (key == "anchoredPosition") {
                reader_.Read(data.anchoredPosition, item, field);
            } else if (key == "sizeDelta") {
                reader_.Read(data.sizeDelta, item, field);
            } else if (key == "z") {
                // Depth shares position.z with plain transforms; for a UI object, the builder's
                // Place takes nothing but z from position.
                reader_.Read(data.position.z, item, field);
            } else if (key == "rotation") {
                reader_.Read(data.rotation, item, field);
            } else if (key == "scale") {
                reader_.Read(data.scale, item, field);
            } else {
                reader_.At(data.path, field);
                reader_.Problem(
                    "unknown key (a rect has anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, z, rotation, "
                    "scale)");
            }
        }
    }

    void ParseComponents(const Value& value, SceneObjectData& data) {
        if (!value.IsList()) {
            reader_.At(data.path, "components");
            return reader_.Problem(fmt::format("expected a list of components, got {}", value.Describe()));
        }
        for (std::size_t i = 0; i < value.AsList().size(); ++i) {
            const Value& entry = value.AsList()[i];
            const Value* type = entry.Find("component");
            if (!type || !type->IsString() || type->AsString().empty()) {
                reader_.At(data.path, fmt::format("components[{}]", i));
                reader_.Problem(entry.IsMap() ? "a component entry names its type in \"component\""
                                              : fmt::format("expected a component entry, got {}", entry.Describe()));
                // A bad entry is skipped and the others are kept. The type name is not looked up
                // here, so an unknown one shows up only when the builder asks the registry.
                continue;
            }
            SceneComponentData component;
            component.type = type->AsString();
            for (const auto& [key, item] : entry.AsMap()) {
                if (key == "component" || key == "comment") continue;
                if (key == "enabled") {
                    reader_.Read(component.enabled, item, component.type + ".enabled");
                    // Read leaves the location at the enabled flag; this takes it back to the
                    // object.
                    reader_.At(data.path, "");
                } else {
                    // Appended in the order of the entry's map, which is also the order in which
                    // the builder applies the fields.
                    component.fields.AsMap().emplace_back(key, item);
                }
            }
            data.components.push_back(std::move(component));
        }
    }

    ShapeReader reader_;
};

}  // namespace

// Returns null only when the text does not parse as JSON, with the reason in `error` if the caller
// gave one. Other faults are kept in the document's problems, so a non-null result can still be
// incomplete.
std::shared_ptr<const SceneDocument> SceneDocument::Parse(std::string_view text, std::string file, std::string* error) {
    std::string why;
    auto root = ParseJson(text, &why);
    if (!root) {
        if (error) *error = why;
        return nullptr;
    }
    auto doc = std::make_shared<SceneDocument>();
    doc->file_ = std::move(file);
    // Takes the name from the document, because `file` has just been moved from.
    Parser parser(doc->file_, doc->problems_);
    if (!root->IsMap()) {
        doc->problems_.push_back({doc->file_, "", "", "a scene file holds an object with \"objects\""});
        return doc;
    }
    for (const auto& [key, value] : root->AsMap()) {
        if (key == "objects") {
            doc->objects_ = parser.Objects(value, "", "objects");
        } else if (key != "name" && key != "comment") {
            doc->problems_.push_back(
                {doc->file_, "", key, "unknown key (a scene file has objects, and may have name and comment)"});
        }
    }
    // The loop above cannot notice an absent key, so it is looked up here. An empty list passes
    // without a problem.
    if (!root->Find("objects")) doc->problems_.push_back({doc->file_, "", "", "the file has no \"objects\""});
    return doc;
}

void SceneDocument::Log(const SceneProblems& problems) const {
    for (const auto& problem : problems) {
        auto text = problem.ToString();
        // insert yields true only for a text this document has not logged yet, so a template built
        // ten times logs the same problem once.
        if (logged_.insert(text).second) engine::Log::Error(text);
    }
}

ResourceType SceneDocument::ResourceDescription() {
    return {"scene file", "scenes", {".json"}, [](const ResourceFile& file, std::string& error) {
                // Views the bytes in place; the length is passed along, so no terminating zero is
                // needed.
                const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
                std::string why;
                auto doc = Parse(text, file.relative, &why);
                if (!doc) error = why;
                // The cast hides the type but keeps shared ownership, so a user of the resource
                // has to cast back to const SceneDocument. A failed parse gives a null pointer
                // here, with the reason in `error`.
                return std::static_pointer_cast<const void>(doc);
            }};
}

}  // namespace engine
