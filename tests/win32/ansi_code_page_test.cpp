#include "platform/win32/win_ansi_code_page.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace vlm {
namespace {

TEST(WinAnsiCodePage, ReadsTheLocalesCodePageWhichTheManifestHidesFromGetACP) {
    ASSERT_EQ(GetACP(), 65001u);  // the manifest's UTF-8, as in vlm.exe
    const unsigned codePage = WinAnsiCodePage::SystemCodePage();
    EXPECT_NE(codePage, 65001u);
    if (codePage != 1252)
        GTEST_SKIP() << "the conversion below is checked for Windows-1252; this locale has " << codePage;
    WinAnsiCodePage ansi;
    // é and €, the latter where Windows-1252 differs from Latin-1.
    EXPECT_EQ(ansi.ToUtf8("C:\\caf\xE9 \x80.txt"), "C:\\caf\xC3\xA9 \xE2\x82\xAC.txt");
    EXPECT_EQ(ansi.ToUtf8(""), "");
}

}  // namespace
}  // namespace vlm
