/*
 * Looks up texts by term and describes how a JSON file becomes a table. The parsing callback
 * yields either a complete table or null; a single entry that is not text rejects the whole file.
 */
#include "engine/locale/TermTable.hpp"

#include <filesystem>

#include <fmt/format.h>

#include "engine/resources/Resources.hpp"
#include "engine/scene/ValueJson.hpp"

namespace engine {

// The map's transparent comparison takes the string_view without building a string. The returned
// pointer points into this table, so it must not outlive it.
const std::string* TermTable::Find(std::string_view term) const {
    const auto it = terms_.find(term);
    return it == terms_.end() ? nullptr : &it->second;
}

ResourceType TermTable::ResourceDescription() {
    return {"terms table",
            "locale",
            {".json"},
            [](const ResourceFile& file, std::string& error) -> std::shared_ptr<const void> {
                // A view over the file's bytes, not a copy, so it is good only while `file` lives.
                const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
                auto root = ParseJson(text, &error);
                if (!root) return nullptr;
                const Value* language = root->Find("language");
                const Value* terms = root->Find("terms");
                if (!language || !language->IsString() || !terms || !terms->IsMap()) {
                    error = "a terms table holds \"language\" (its code) and \"terms\" (an object of texts)";
                    return nullptr;
                }
                const std::string stem = std::filesystem::path(file.path).stem().string();
                // The code must match the file name exactly: en.json has the stem "en" and must
                // say "en", so a table copied under another name is refused.
                if (language->AsString() != stem) {
                    error = fmt::format("the table says it is \"{}\" but is named {}", language->AsString(), stem);
                    return nullptr;
                }
                std::map<std::string, std::string, std::less<>> entries;
                for (const auto& [term, value] : terms->AsMap()) {
                    if (!value.IsString()) {
                        error = fmt::format("term \"{}\": expected text, got {}", term, value.Describe());
                        return nullptr;
                    }
                    entries.emplace(term, value.AsString());
                }
                // The type is erased to const void here; a reader has to cast back to const
                // TermTable.
                return std::make_shared<const TermTable>(language->AsString(), std::move(entries));
            }};
}

}  // namespace engine
