// The desktop host's check of a session text: what it refuses before the module starts, and the
// line it names.
#include "yut/SessionInput.hpp"

#include <gtest/gtest.h>

namespace yut::app {
namespace {

TEST(SessionInputTest, RefusesCarriageReturnsNamingTheFirstLineThatHoldsOne) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // empty: accepted
    };
    // The six lines are token, host, two flags, language and port. One line feed after the port is
    // accepted, but two make 8 lines. In the seventh-line case the count is reported although that
    // line also holds a carriage return. The lengths 47 and 35 are the full byte counts of the two
    // NUL texts; without them the strings would end at the NUL and test something else.
    const Case cases[] = {
        {"line feeds", "s3cr3t\n127.0.0.1\nTrue\nTrue\nen\n7777", ""},
        {"a line feed after the port", "s3cr3t\n127.0.0.1\nTrue\nTrue\nen\n7777\n", ""},
        {"CR LF throughout", "s3cr3t\r\n127.0.0.1\r\nTrue\r\nTrue\r\nen\r\n7777\r\n",
         "line 1 of the session text (token) holds a carriage return"},
        {"CR on the host only", "s3cr3t\n127.0.0.1\r\nTrue\nTrue\nen\n7777", "line 2 of the session text (host)"},
        {"CR on the language only", "s3cr3t\n127.0.0.1\nTrue\nTrue\nen\r\n7777",
         "line 5 of the session text (language)"},
        {"CR after the port", "s3cr3t\n127.0.0.1\nTrue\nTrue\nen\n7777\r", "line 6 of the session text (port)"},
        {"a seventh line", "s3cr3t\n127.0.0.1\nTrue\nTrue\nen\n7777\nextra\r",
         "the session text has 7 lines; it has six"},
        {"an empty seventh line and more", "s3cr3t\n127.0.0.1\nTrue\nTrue\nen\n7777\n\n",
         "the session text has 8 lines"},
        {"a NUL in the host", std::string("s3cr3t\n127.0.0.1\0evil.example\nTrue\nTrue\nen\n7777", 47),
         "line 2 of the session text (host) holds a NUL byte"},
        {"a NUL at the end of the token", std::string("s3cr3t\0\n127.0.0.1\nTrue\nTrue\nen\n7777", 35),
         "line 1 of the session text (token) holds a NUL byte"},
        {"five lines", "s3cr3t\n127.0.0.1\nTrue\nTrue\nen", "the session text has 5 lines"},
        {"no port", "s3cr3t\n127.0.0.1\nTrue\nTrue\nen\nport", "line 6 of the session text (port) is not a port"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto check = CheckSessionText(c.text);
        if (c.error.empty()) {
            // An accepted text must leave the error exactly empty, whereas a refused one is
            // matched by a part of its message.
            EXPECT_EQ(check.error, "");
        } else {
            EXPECT_NE(check.error.find(c.error), std::string::npos) << check.error;
            // Each text starts with this token, so the check covers each refusal, including those
            // about the token line itself.
            EXPECT_EQ(check.error.find("s3cr3t"), std::string::npos) << "the token is never quoted";
        }
    }
    EXPECT_NE(CheckSessionText("t\nh\nTrue\nTrue\nen\r\n1").error.find("LF, not CR LF"), std::string::npos);
}

TEST(SessionInputTest, AnUnknownLanguageIsAWarningOnly) {
    const auto check = CheckSessionText("s3cr3t\n127.0.0.1\nTrue\nTrue\nfr\n7777");
    EXPECT_EQ(check.error, "");
    ASSERT_EQ(check.warnings.size(), 1u);
    EXPECT_NE(check.warnings[0].find("line 5"), std::string::npos);
}

}  // namespace
}  // namespace yut::app
