/*
 * Turns board JSON into a BoardFile. Parsing fills a local value that is moved to the caller only
 * after the last field was read, so a failure leaves `out` as it was. Missing keys and wrong types
 * surface as json exceptions from at() and get(), and one handler turns them into the error text.
 */
#include "base/assets/BoardFile.hpp"

#include <nlohmann/json.hpp>

namespace base {

namespace {

BoardFile::Station ReadStation(const nlohmann::json& s) {
    return {s.at("id").get<int>(), s.at("x").get<double>(), s.at("y").get<double>()};
}

}  // namespace

bool BoardFile::Parse(const std::string& text, BoardFile& out, std::string& error) {
    using nlohmann::json;
    // With exceptions off, malformed text gives a discarded value instead of throwing, which
    // matters because this call stands outside the try.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "board: not a JSON object";
        return false;
    }
    BoardFile file;
    try {
        // Only an absent key leaves `start` empty; a null is present, fails get<int>() and rejects
        // the board.
        if (doc.contains("start")) file.start = doc.at("start").get<int>();
        for (const auto& s : doc.at("stations")) file.stations.push_back(ReadStation(s));
        file.exit = ReadStation(doc.at("exit"));
        for (const auto& r : doc.at("routes")) {
            file.routes.push_back({r.at("name").get<std::string>(), r.at("stations").get<std::vector<int>>()});
        }
        for (const auto& s : doc.at("shortcuts")) {
            file.shortcuts.push_back({s.at("station").get<int>(), s.at("route").get<std::string>()});
        }
    } catch (const json::exception& e) {
        error = std::string("board: ") + e.what();
        return false;
    }
    out = std::move(file);
    return true;
}

}  // namespace base
