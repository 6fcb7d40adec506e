#pragma once
// A small streaming builder of indented JSON, the back end of ToJson (JsonDump.hpp). It keeps the
// JSON library out of the headers that records and the codec are included through.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Kestrane::Network {

class JsonWriter {
public:
    JsonWriter();
    ~JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next value inside an object. Names within one object must be distinct (a
    // record's field names and a dictionary's keys are): each member is appended as written.
    void Key(std::string_view name);

    void Bool(bool value);
    void Int(int64_t value);
    void Double(double value);
    // Text that is not valid UTF-8 is shown with replacement characters rather than refused.
    void String(std::string_view value);

    // The document, indented by `indent` spaces per level; members keep the order they were written in.
    std::string Dump(int indent = 2) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Kestrane::Network
