#pragma once
// A text renderer without fonts: every code point is half the pixel size wide and a line is the
// pixel size times the line spacing high, lines wrap at spaces (or anywhere in a word longer than
// the width), and each Render is written down. Used by tests and the headless mode, where what
// matters is which text was drawn, where and how often it was rasterised.
//
//   auto& recorder =
//   runtime.services().Install<engine::ITextRenderer>(std::make_unique<engine::RecordingTextRenderer>());
//   ... frames ...
//   static_cast<engine::RecordingTextRenderer&>(recorder).renders.size();
#include <deque>
#include <vector>

#include "engine/ui/ITextRenderer.hpp"

namespace engine {

class RecordingTextRenderer : public ITextRenderer {
public:
    struct Call {
        std::string text;
        TextSettings settings;
    };
    // The latest renders, oldest first (a long headless run keeps only the last kKept).
    std::deque<Call> renders;
    static constexpr std::size_t kKept = 1024;

    glm::vec2 Measure(std::string_view text, const TextSettings& settings) override;
    TextBlock Render(std::string_view text, const TextSettings& settings) override;

    // The lines a text breaks into (what Measure counts).
    static std::vector<std::string> Lines(std::string_view text, const TextSettings& settings);
    static float Advance(const TextSettings& settings) { return settings.pixelSize / 2; }
};

}  // namespace engine
