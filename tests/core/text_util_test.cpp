#include "base/text_util.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

TEST(LeadingInt, FollowsTheLeadingNumberRule) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"3780", 3780},
        {"3780.5", 3780},
        {"  -200", -200},
        {"+7", 7},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"0x10", 0},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingInt(c.text), c.value) << c.text;
}

TEST(ParseWholeInt, AcceptsOnlyWholeNumbers) {
    EXPECT_EQ(ParseWholeInt(" 42 "), 42);
    EXPECT_EQ(ParseWholeInt("-1"), -1);
    EXPECT_EQ(ParseWholeInt("2147483647"), 2147483647);
    for (const char* bad : {"", "3.5", "1a", "2147483648", "-", "12345678901"})
        EXPECT_FALSE(ParseWholeInt(bad).has_value()) << bad;
}

TEST(Base64, RoundTripsAndRejectsGarbage) {
    for (std::string s : {"", "a", "ab", "abc", "abcd", "secret password \xc3\xa9"}) {
        std::vector<std::uint8_t> bytes(s.begin(), s.end());
        auto back = Base64Decode(Base64Encode(bytes));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, bytes);
    }
    EXPECT_EQ(Base64Encode({'M', 'a', 'n'}), "TWFu");
    for (const char* bad : {"abc", "a===", "ab=c", "hunter2!", "TW Fu"}) EXPECT_FALSE(Base64Decode(bad)) << bad;
    // Bits below the last byte set: another spelling of "Ma" / "M", not the canonical one.
    for (const char* loose : {"TWF=", "TR==", "2jj="}) EXPECT_FALSE(Base64Decode(loose)) << loose;
}

TEST(IsValidUtf8, TellsUtf8FromAnsiText) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain ASCII\r\n", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},  // é, €, an emoji
        {"caf\xE9", false},                                   // é in Windows-1252
        {"\xC3", false},                                      // cut short
        {"\xC0\xAF", false},                                  // overlong "/"
        {"\xED\xA0\x80", false},                              // a surrogate
        {"\xF4\x90\x80\x80", false},                          // beyond U+10FFFF
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidUtf8(text), valid) << text;
}

}  // namespace
}  // namespace vlm
