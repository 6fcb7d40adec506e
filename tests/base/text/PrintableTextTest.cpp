#include "base/text/PrintableText.hpp"

#include <string>

#include <gtest/gtest.h>

#include "base/log/Log.hpp"

namespace base {
namespace {

TEST(PrintableTextTest, EscapesControlCodesAndReplacesMalformedBytesKeepingTheRest) {
    struct Case {
        const char* name;
        std::string text;
        std::string printable;
    };
    const Case cases[] = {
        {"plain", "Mina 한글 ب", "Mina 한글 ب"},
        {"escape sequence", "\x1B[31mred", "\\x1B[31mred"},
        {"bell and backspace", "a\x07\x08", "a\\x07\\x08"},
        {"line breaks and tab", "a\r\nb\tc", "a\\r\\nb\\tc"},
        {"NUL", std::string("a\0b", 3), "a\\x00b"},
        {"DEL", "a\x7F", "a\\x7F"},
        {"C1 control",
         "a\xC2\x9B"
         "2J",
         "a\\u009B2J"},
        {"malformed bytes", "a\xFF\xC0\xAF", "a\uFFFD\uFFFD\uFFFD"},
        {"a cut-short sequence at the end", "a\xED\x95", "a\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Printable(c.text), c.printable);
    }
    EXPECT_EQ(PrintableKeepingLines("a\nb\r\x1B"), "a\nb\\r\\x1B");
}

TEST(PrintableTextTest, LogTextCutsAForeignTextAtItsLimitBeforeEscaping) {
    const std::string long60k(60 * 1024, '\x07');
    const std::string logged = LogText(long60k);
    EXPECT_EQ(logged.size(), kLogTextBytes * 4 + 3);  // "\x07" each, then "…"
    EXPECT_EQ(logged.substr(0, 8), "\\x07\\x07");
    EXPECT_EQ(LogText("fine"), "fine");
}

// Whatever a line quotes, neither the console, nor a log file, nor a capture gets a control code
// from it; the line feeds of a dump laid out over several lines stay.
TEST(PrintableTextTest, TheLogWritesNoControlCodeOfWhatALineQuotes) {
    LogCapture capture;
    ServerLog::Warning("action ignored: '{}'", "\x1B]0;owned\x07\xFF");
    Log::Info("dump:\n{\n}");
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "action ignored: '\\x1B]0;owned\\x07\uFFFD'");
    EXPECT_EQ(lines[1], "dump:\n{\n}");
}

}  // namespace
}  // namespace base
