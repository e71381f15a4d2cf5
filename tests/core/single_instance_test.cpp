#include "core/shell/single_instance.h"

#include <gtest/gtest.h>

#include <string>

namespace vlm {
namespace {

constexpr char kUser[] = "S-1-5-21-1-2-3-1001";

TEST(InstanceObjectName, OneProgramFileOneNameHoweverItIsWritten) {
    const std::string name = InstanceObjectName("C:\\TOOLS\\VELMORA\\VLM.EXE", kUser);
    EXPECT_EQ(name.rfind("Local\\Velmora-", 0), 0u) << name;
    EXPECT_EQ(name.size(), 14u + 16u);
    // Only the namespace's own backslash: an object name takes no path.
    EXPECT_EQ(name.find('\\', 6), std::string::npos) << name;
    for (const char* same : {"c:\\tools\\velmora\\vlm.exe", "C:/Tools/Velmora/vlm.exe", "C:\\Tools\\\\Velmora\\vlm.exe",
                             "\\\\?\\C:\\Tools\\Velmora\\Vlm.exe"})
        EXPECT_EQ(InstanceObjectName(same, kUser), name) << same;
    EXPECT_EQ(InstanceObjectName("\\\\?\\UNC\\server\\share\\vlm.exe", kUser),
              InstanceObjectName("\\\\SERVER\\share\\VLM.EXE", kUser));
}

TEST(InstanceObjectName, AnotherFolderARenamedCopyOrAnotherAccountIsAnotherVelmora) {
    const std::string name = InstanceObjectName("C:\\Tools\\Velmora\\vlm.exe", kUser);
    for (const char* other : {"C:\\Tools\\Velmora2\\vlm.exe", "C:\\Tools\\vlm.exe", "D:\\Tools\\Velmora\\vlm.exe",
                              "C:\\Tools\\Velmora\\bin\\vlm.exe", "\\\\Tools\\Velmora\\vlm.exe",
                              "C:\\Tools\\Velmora\\timer.exe"})
        EXPECT_NE(InstanceObjectName(other, kUser), name) << other;
    EXPECT_NE(InstanceObjectName("C:\\Tools\\Velmora\\vlm.exe", "S-1-5-21-1-2-3-1002"), name);
    // The separator between folder and account cannot be forged by either.
    EXPECT_NE(InstanceObjectName("C:\\A", "B"), InstanceObjectName("C:\\AB", ""));
}

TEST(HandOver, AGoodBlockGivesItsCommandLineBack) {
    for (const std::string text : {"SD 0 0,0,5", "", "CM 8 0,0,0,1,Notepad, a title, with commas", "S",
                                   "Rü 0 1,0,0 \xE2\x80\x94 tab\there"}) {
        const std::optional<std::string> decoded = DecodeHandOver(kHandOverTag, EncodeHandOver(text));
        ASSERT_TRUE(decoded.has_value()) << text;
        EXPECT_EQ(*decoded, text);
    }
    const std::string longest(kHandOverMaxText, 'x');
    EXPECT_EQ(DecodeHandOver(kHandOverTag, EncodeHandOver(longest)), longest);
}

TEST(HandOver, AForeignOrDamagedBlockIsRefused) {
    const std::string good = EncodeHandOver("SD 0 0,0,5");
    std::string wrongMark = good;
    wrongMark[3] = '\x02';
    std::string longerThanSaid = good + "x";
    std::string shorterThanSaid = good.substr(0, good.size() - 1);
    std::string hugeLength = good;
    hugeLength[7] = '\x7F';
    const struct {
        const char* what;
        std::uint64_t tag;
        std::string block;
    } cases[] = {
        {"another program's tag", 1, good},
        {"a tag that only shares the low half", kHandOverTag | (1ULL << 40), good},
        {"no block", kHandOverTag, ""},
        {"a header cut short", kHandOverTag, good.substr(0, 6)},
        {"another mark", kHandOverTag, wrongMark},
        {"more bytes than the length says", kHandOverTag, longerThanSaid},
        {"fewer bytes than the length says", kHandOverTag, shorterThanSaid},
        {"a length beyond the block", kHandOverTag, hugeLength},
        {"too long", kHandOverTag, EncodeHandOver(std::string(kHandOverMaxText + 1, 'x'))},
        {"a NUL inside", kHandOverTag, EncodeHandOver(std::string("SD 0\0 0,0,5", 11))},
        {"a line break", kHandOverTag, EncodeHandOver("SD 0 0,0,5\r\nSD")},
        {"an escape character", kHandOverTag, EncodeHandOver("SD\x1B[2J")},
        {"DEL", kHandOverTag, EncodeHandOver("SD\x7F")},
        {"not UTF-8", kHandOverTag, EncodeHandOver("SD \xC3\x28")},
        {"an overlong UTF-8 slash", kHandOverTag, EncodeHandOver("\xC0\xAF")},
    };
    for (const auto& c : cases) EXPECT_FALSE(DecodeHandOver(c.tag, c.block).has_value()) << c.what;
}

TEST(HandOver, BehindTheLockScreenACommandWaitsAndTheWindowStaysAway) {
    using A = HandOverAction;
    EXPECT_EQ(DecideHandOver("SD 0 0,0,5", false, 0), A::Run);
    EXPECT_EQ(DecideHandOver("", false, 0), A::Show);
    EXPECT_EQ(DecideHandOver("SD 0 0,0,5", true, 0), A::WaitForUnlock);
    EXPECT_EQ(DecideHandOver("SD 0 0,0,5", true, kHandOverMaxWaiting - 1), A::WaitForUnlock);
    EXPECT_EQ(DecideHandOver("SD 0 0,0,5", true, kHandOverMaxWaiting), A::Drop);
    EXPECT_EQ(DecideHandOver("", true, 0), A::Drop);
    EXPECT_EQ(DecideHandOver(" \t", true, 0), A::Drop);
}

}  // namespace
}  // namespace vlm
