/*
 * Parses JSON text into a Value and copies it into a caller's struct by way of the struct's field
 * descriptors. ReadErased hands ReadFields a TableReader, which files each problem under the
 * table's file name and the path of the field being read, so one bad field does not stop the
 * others from being read. An empty problem list means that nothing was rejected.
 */
#include "engine/resources/Table.hpp"

#include "engine/resources/Resources.hpp"
#include "engine/scene/ValueJson.hpp"

namespace engine {

namespace {

class TableReader : public FieldReader {
public:
    TableReader(std::string file, SceneProblems& problems) : file_(std::move(file)), problems_(problems) {}
    void Problem(std::string message) override { problems_.push_back({file_, "", path_, std::move(message)}); }
    void PushPath(std::string part) override {
        // The length before each part is kept so that PopPath can cut back to it: ".datas", "[2]"
        // and ".thumbImage" store 0, 5 and 8 and give "datas[2].thumbImage".
        marks_.push_back(path_.size());
        path_ += part;
        // A table's fields start at its top level: no leading dot.
        if (marks_.size() == 1 && !path_.empty() && path_.front() == '.') path_.erase(0, 1);
    }
    void PopPath() override {
        path_.resize(marks_.back());
        marks_.pop_back();
    }
    // The assign callback is dropped, so the field keeps the null its codec set before deferring.
    void Defer(ObjectReference reference, Assign) override {
        Problem("a table cannot hold a reference to an object (\"" + reference.path + "\")");
    }

private:
    std::string file_;
    SceneProblems& problems_;
    std::string path_;
    std::vector<std::size_t> marks_;
};

}  // namespace

SceneProblems Table::ReadErased(const std::vector<FieldDescriptor>& fields, void* target,
                                const std::string& typeName) const {
    SceneProblems problems;
    TableReader reader(file_, problems);
    ReadFields(fields, target, root_, reader, typeName);
    return problems;
}

std::optional<Table> Table::Parse(std::string_view text, std::string file, std::string& error) {
    std::string why;
    auto root = ParseJson(text, &why);
    if (!root) {
        error = file + ": not JSON (" + why + ")";
        return std::nullopt;
    }
    if (!root->IsMap()) {
        error = file + ": not a JSON object";
        return std::nullopt;
    }
    return Table(std::move(*root), std::move(file));
}

ResourceType Table::ResourceDescription() {
    return {
        "table", "tables", {".json"}, [](const ResourceFile& file, std::string& error) -> std::shared_ptr<const void> {
            // A view of the file's bytes without a copy, so it must not outlive this call.
            const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
            auto root = ParseJson(text, &error);
            if (!root) return nullptr;
            return std::make_shared<const Table>(std::move(*root), file.relative);
        }};
}

}  // namespace engine
