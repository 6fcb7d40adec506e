// Every text the match can show in any of its four languages is drawable: each code point of every
// shipped term (Arabic in the display form it is drawn from) is provided by the font of its run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "base/assets/AssetPath.hpp"
#include "engine/locale/RightToLeftText.hpp"
#include "engine/sdl/SdlTextRasterizer.hpp"

namespace engine {
namespace {

TEST(ShippedTermsGlyphTest, EveryTermOfEveryLanguageHasAGlyphForEachCharacter) {
    std::string error;
    auto text = SdlTextRasterizer::Create(error);
    ASSERT_TRUE(text) << error;
    for (const std::string language : {"ko", "en", "ar", "ja"}) {
        std::ifstream in(base::AssetPath("locale/" + language + ".json"));
        ASSERT_TRUE(in) << language;
        const auto table = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(table.is_object() && table.contains("terms")) << language;
        ASSERT_FALSE(table["terms"].empty()) << language;
        for (const auto& [term, value] : table["terms"].items()) {
            ASSERT_TRUE(value.is_string()) << language << ": " << term;
            const std::string shown =
                language == "ar" ? RightToLeftText::DisplayForm(value.get<std::string>()) : value.get<std::string>();
            const auto missing = text->MissingGlyphs(shown);
            EXPECT_TRUE(missing.empty()) << language << ": " << term << " misses U+" << std::hex
                                         << (missing.empty() ? 0u : static_cast<unsigned>(missing.front()));
        }
    }
}

}  // namespace
}  // namespace engine
