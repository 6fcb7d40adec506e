/*
 * Builds one JSON tree in memory from a stream of calls and turns it into text in Dump. Every
 * value goes through Put, which adds it to the innermost open container and, if it is an object or
 * array itself, opens it until the matching Close. Key only stores a name, so it has to come
 * before the value it names.
 */
#include "wire/JsonWriter.hpp"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <vector>

namespace Kestrane::Network {

struct JsonWriter::Impl {
    nlohmann::ordered_json root;
    // The pointers stay good because a container gains members only while it is innermost; growing
    // it can then move closed children, but none listed here.
    std::vector<nlohmann::ordered_json*> open;  // the containers being filled, innermost last
    std::string pendingKey;
    bool hasRoot = false;

    void Put(nlohmann::ordered_json value) {
        if (open.empty()) {
            if (hasRoot) {
                throw std::logic_error("JsonWriter: a document has one root value");
            }
            root = std::move(value);
            hasRoot = true;
            // A scalar root opens nothing, so a second value finds the stack empty and throws, as
            // it does after a closed root.
            if (root.is_structured()) {
                open.push_back(&root);
            }
            return;
        }
        nlohmann::ordered_json& container = *open.back();
        nlohmann::ordered_json* placed = nullptr;
        if (container.is_object()) {
            // The library's object keeps insertion order by searching its members linearly on
            // every insertion, which made a dictionary's dump quadratic in its size. Names within
            // one object are distinct here, so the member is appended without that search.
            auto& members = container.get_ref<nlohmann::ordered_json::object_t&>();
            using Members = nlohmann::ordered_json::object_t::Container;
            placed = &static_cast<Members&>(members).emplace_back(pendingKey, std::move(value)).second;
        } else {
            container.push_back(std::move(value));
            placed = &container.back();
        }
        if (placed->is_structured()) {
            open.push_back(placed);
        }
    }

    void Close() {
        if (open.empty()) {
            throw std::logic_error("JsonWriter: no open object or array");
        }
        open.pop_back();
    }
};

JsonWriter::JsonWriter() : impl(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
JsonWriter::~JsonWriter() = default;

void JsonWriter::BeginObject() { impl->Put(nlohmann::ordered_json::object()); }
void JsonWriter::EndObject() { impl->Close(); }
void JsonWriter::BeginArray() { impl->Put(nlohmann::ordered_json::array()); }
void JsonWriter::EndArray() { impl->Close(); }
void JsonWriter::Key(std::string_view name) { impl->pendingKey.assign(name); }
void JsonWriter::Bool(bool value) { impl->Put(value); }
void JsonWriter::Int(int64_t value) { impl->Put(value); }
void JsonWriter::Double(double value) { impl->Put(value); }
void JsonWriter::String(std::string_view value) { impl->Put(std::string(value)); }

std::string JsonWriter::Dump(int indent) const {
    // The false leaves non-ASCII text as UTF-8 instead of escaping it; the library's default
    // handler would throw on invalid bytes.
    return impl->root.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Kestrane::Network
