#include "ui/shell/message_box_prompter.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

std::string gShownText;
int gTicksLeft = 0;

// Answers the box once it is there; gives up after a few seconds.
void CALLBACK answerBox(HWND, UINT, UINT_PTR id, DWORD) {
    HWND box = FindWindowA("#32770", "Velmora");
    if (!box && --gTicksLeft > 0) return;
    KillTimer(nullptr, id);
    if (!box) return;
    char text[256] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    gShownText = text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

// An error met on the way out, after the main window has asked the program to quit.
TEST(MessageBoxPrompter, ABoxAskedForWhileQuittingIsShownAndTheQuitKept) {
    MessageBoxPrompter prompter;
    gShownText.clear();
    gTicksLeft = 50;
    PostQuitMessage(7);
    SetTimer(nullptr, 0, 100, answerBox);
    prompter.Inform("The log cannot be written.");
    EXPECT_EQ(gShownText, "The log cannot be written.");
    MSG quit;
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
}

}  // namespace
}  // namespace vlm
