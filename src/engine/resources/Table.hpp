#pragma once
// A data table: a JSON file of authored values (jobs, badges, tier icons ...), read as a Value
// and, for a struct with a field list, straight into that struct, assets and enums included.
//
//   auto jobs = engine::Resources::Load<engine::Table>("tables/jobs");
//   const engine::Value* list = jobs->root().Find("jobs");
//   JobDataSet set;
//   engine::SceneProblems problems = jobs->ReadInto(set);   // "tables/jobs.json: datas[2].thumbImage: ..."
#include <memory>
#include <string>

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

    static ResourceType ResourceDescription();

private:
    SceneProblems ReadErased(const std::vector<FieldDescriptor>& fields, void* target,
                             const std::string& typeName) const;

    Value root_;
    std::string file_;
};

}  // namespace engine
