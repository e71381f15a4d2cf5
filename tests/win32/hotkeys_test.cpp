// Global hotkeys against the real system: the key watch of the close-monitor hotkey.
#include <gtest/gtest.h>

#include "core/execution/executor.h"
#include "platform/win32/system_clock.h"
#include "platform/win32/win32_system.h"
#include "support/screenshot.h"

namespace vlm {
namespace {

// Presses or releases a key as the keyboard would.
void sendKey(WORD vk, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(1, &in, sizeof in), 1u);
    Sleep(50);  // delivered, but not read from any queue
}

TEST(HotkeysWin32, CloseMonitorKeyWatchReadsTheKeyboardNotTheMessageQueue) {
    // The watch runs while the keys' messages have not been read by this thread (or went to
    // another program's window): it must see the keys as the keyboard holds them.
    HWND focus = CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_VISIBLE, 0, 0, 80, 30, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(focus, nullptr);
    SetForegroundWindow(focus);
    SetFocus(focus);
    test::Pump(300);  // the focus change settled
    SystemClock clock;
    Win32System system(clock);
    const std::string ctrlF9 = "100120";
    sendKey(VK_CONTROL, true);
    sendKey(VK_F9, true);
    EXPECT_TRUE(system.IsKeyDown(VK_F9));
    EXPECT_FALSE(Executor::HotkeyReleased(ctrlF9, system));
    sendKey(VK_F9, false);
    EXPECT_FALSE(Executor::HotkeyReleased(ctrlF9, system));  // Ctrl still held
    sendKey(VK_CONTROL, false);
    EXPECT_TRUE(Executor::HotkeyReleased(ctrlF9, system));
    test::Pump();
    DestroyWindow(focus);
}

}  // namespace
}  // namespace vlm
