#include "common/text_util.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

TEST(LeadingInt, FollowsTheLeadingNumberRule) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"3780", 3780},     {"3780.5", 3780}, {"  -200", -200},       {"+7", 7},
        {"12abc", 12},      {"abc", 0},       {"", 0},                {"-", 0},
        {"0x10", 0},        {"2147483647", 2147483647},               {"99999999999", 2147483647},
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
}

}  // namespace
}  // namespace vlm
