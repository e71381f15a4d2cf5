// Global hotkeys against the real system: the key watch of the close-monitor hotkey.
#include <gtest/gtest.h>

#include "core/execution/executor.h"
#include "platform/win32/system_clock.h"
#include "platform/win32/win32_system.h"
#include "support/screenshot.h"
#include "support/wait.h"

namespace vlm {
namespace {

// Presses or releases a key as the keyboard would, and waits until the keyboard holds it so
// (the key's messages stay unread in the queue).
void sendKey(System& system, WORD vk, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(1, &in, sizeof in), 1u);
    EXPECT_TRUE(test::Poll([&] { return system.IsKeyDown(vk) == down; }, 5000)) << vk << (down ? " down" : " up");
}

TEST(HotkeysWin32, CloseMonitorKeyWatchReadsTheKeyboardNotTheMessageQueue) {
    // The watch runs while the keys' messages have not been read by this thread (or went to
    // another program's window): it must see the keys as the keyboard holds them.
    HWND focus = CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_VISIBLE, 0, 0, 80, 30, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(focus, nullptr);
    SetForegroundWindow(focus);
    SetFocus(focus);
    ASSERT_TRUE(test::WaitFor([&] { return GetForegroundWindow() == focus && GetFocus() == focus; }, 5000));
    // The display's own focus event follows and sets the keyboard state afresh from the real
    // keyboard; under Wine it gives no sign of its own, so its messages get a moment.
    test::Pump(300);
    SystemClock clock;
    Win32System system(clock);
    const std::string ctrlF9 = "100120";
    sendKey(system, VK_CONTROL, true);
    sendKey(system, VK_F9, true);
    EXPECT_FALSE(Executor::HotkeyReleased(ctrlF9, system));
    sendKey(system, VK_F9, false);
    EXPECT_FALSE(Executor::HotkeyReleased(ctrlF9, system));  // Ctrl still held
    sendKey(system, VK_CONTROL, false);
    EXPECT_TRUE(Executor::HotkeyReleased(ctrlF9, system));
    test::Pump();
    DestroyWindow(focus);
}

}  // namespace
}  // namespace vlm
