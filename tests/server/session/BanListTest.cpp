/*
 * Checks the two loaders that read a server's settings from outside: a list of banned user ids and
 * a token secret. Each test writes a small temporary file, loads it and compares the result. The
 * ban list reports a bad file by throwing, while LoadSecret returns an error text beside the
 * secret. The secret test also changes an environment variable of the whole process, so its steps
 * depend on their order.
 */
#include "server/session/BanList.hpp"
#include "server/session/SecretSource.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace yut::server {
namespace {

// The process id in the name keeps test programs running at once apart. The caller removes the
// file.
std::string WriteTemp(const std::string& name, const std::string& content) {
    const auto path = std::filesystem::temp_directory_path() / ("yut-" + std::to_string(::getpid()) + "-" + name);
    // The unnamed stream closes at the end of this statement, so the content is on file before the
    // path is returned. Binary mode keeps the line breaks as given.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

TEST(BanListTest, ReadsIdsSkippingBlankAndCommentLines) {
    // Covers spaces and a carriage return around an id, a negative id, and one too large for 32
    // bits.
    const auto path = WriteTemp("bans", "# banned\n12\n\n  -3  \r\n9000000000\n");
    const auto bans = BanList::Load(path);
    EXPECT_EQ(bans.Size(), 3u);
    EXPECT_TRUE(bans.IsBanned(12));
    EXPECT_TRUE(bans.IsBanned(-3));
    EXPECT_TRUE(bans.IsBanned(9000000000));
    EXPECT_FALSE(bans.IsBanned(1));
    std::filesystem::remove(path);
}

TEST(BanListTest, NamesTheLineThatIsNotAnId) {
    const auto path = WriteTemp("bad-bans", "12\n12x\n");
    try {
        BanList::Load(path);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("line 2: '12x'"), std::string::npos) << e.what();
    }
    EXPECT_THROW(BanList::Load(path + ".missing"), std::runtime_error);
    std::filesystem::remove(path);
}

TEST(SecretSourceTest, FileWinsOverEnvironmentAndDropsOneLineBreak) {
    const std::string fileSecret = "file secret, long enough to sign";
    const std::string envSecret = "env secret, long enough to sign..";
    const auto path = WriteTemp("secret", fileSecret + "\r\n");
    ::setenv("YUT_TOKEN_SECRET", envSecret.c_str(), 1);
    // Both sources are set here, so this shows which one wins.
    EXPECT_EQ(LoadSecret(path).secret, fileSecret);
    EXPECT_EQ(LoadSecret(std::nullopt).secret, envSecret);
    // One byte short of the minimum, from either source.
    const auto shortFile = WriteTemp("short-secret", std::string(kMinSecretBytes - 1, 's') + "\n");
    // The file holds 32 bytes, but its line break is dropped before the length is checked, which
    // leaves 31.
    const auto refused = LoadSecret(shortFile);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error.find("holds 31 bytes; a token secret needs at least 32"), std::string::npos)
        << refused.error;
    ::setenv("YUT_TOKEN_SECRET", "123456789", 1);
    EXPECT_NE(LoadSecret(std::nullopt).error.find("YUT_TOKEN_SECRET holds 9 bytes"), std::string::npos);
    std::filesystem::remove(shortFile);
    ::unsetenv("YUT_TOKEN_SECRET");
    const auto none = LoadSecret(std::nullopt);
    EXPECT_FALSE(none.ok());
    EXPECT_NE(none.error.find("YUT_TOKEN_SECRET"), std::string::npos);
    // Dropping the line break leaves nothing, which is reported as empty and not as too short.
    const auto empty = WriteTemp("empty-secret", "\n");
    EXPECT_NE(LoadSecret(empty).error.find("is empty"), std::string::npos);
    EXPECT_NE(LoadSecret(path + ".missing").error.find("cannot read"), std::string::npos);
    std::filesystem::remove(path);
    std::filesystem::remove(empty);
}

}  // namespace
}  // namespace yut::server
