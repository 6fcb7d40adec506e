#pragma once
// A data table: a JSON file of authored values (jobs, badges, tier icons ...), read as a Value
// and, for a struct with a field list, straight into that struct, assets and enums included.
//
//   auto jobs = engine::Resources::Load<engine::Table>("tables/jobs");
//   const engine::Value* list = jobs->root().Find("jobs");
//   JobDataSet set;
//   engine::SceneProblems problems = jobs->ReadInto(set);   // "tables/jobs.json: datas[2].thumbImage: ..."
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/FieldList.hpp"
#include "engine/scene/SceneProblem.hpp"
#include "engine/scene/Value.hpp"

namespace engine {

struct ResourceType;

class Table {
public:
    Table(Value root, std::string file) : root_(std::move(root)), file_(std::move(file)) {}

    const Value& root() const { return root_; }
    const std::string& file() const { return file_; }

    // Reads the whole table into a struct declared with YUT_STRUCT; fields the table does not
    // give keep their values. Problems name the field; references cannot appear in tables.
    template <class S>
    SceneProblems ReadInto(S& target) const {
        return ReadErased(FieldsOf<S>(), &target, TypeName<S>());
    }

    // JSON text whose top level is an object; nullopt with `error` ("frames: not a JSON object",
    // "frames: not JSON (line 1, column 8: ...)") otherwise.
    static std::optional<Table> Parse(std::string_view text, std::string file, std::string& error);

    // Reads JSON text straight into a struct declared with YUT_STRUCT: false, with `error` naming
    // the file and the first problem ("frames: frames[1].code: expected whole number, got \"x\""),
    // when the text is not an object or a field is wrong; `out` is left as it was then.
    template <class S>
    static bool ReadText(std::string_view text, std::string file, S& out, std::string& error) {
        auto table = Parse(text, std::move(file), error);
        if (!table) return false;
        S read;
        const SceneProblems problems = table->ReadInto(read);
        if (!problems.empty()) {
            error = problems.front().ToString();
            return false;
        }
        out = std::move(read);
        return true;
    }

    static ResourceType ResourceDescription();

private:
    SceneProblems ReadErased(const std::vector<FieldDescriptor>& fields, void* target,
                             const std::string& typeName) const;

    Value root_;
    std::string file_;
};

}  // namespace engine
