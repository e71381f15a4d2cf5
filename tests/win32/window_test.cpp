// The one window pattern's subclass path: a control's messages reach the window's
// OnControlMessage with the control's id, an exception there is reported and stops at the
// boundary, and what the window does not take goes on to the control.
#include "ui/common/window.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/test_support.h"
#include "support/screenshot.h"

namespace vlm {
namespace {

class Subclassing : public Window {
public:
    enum : int { kFirst = 10, kSecond = 11 };
    std::vector<std::pair<UINT_PTR, UINT>> seen;  // id and message of the taken messages

    bool Create() { return CreateFrame({.className = "VelmoraWindowTest", .title = "subclass", .style = WS_POPUP}); }
    HWND control(int id) const { return item(id); }

protected:
    void OnCreate() override {
        subclass(makeControl("EDIT", "", 0, kFirst), kFirst);
        subclass(makeControl("EDIT", "", 0, kSecond), kSecond);
    }
    std::optional<LRESULT> OnControlMessage(UINT_PTR id, HWND, UINT msg, WPARAM, LPARAM) override {
        if (msg == WM_USER) {
            seen.emplace_back(id, msg);
            return 42;
        }
        if (msg == WM_USER + 1) throw std::runtime_error("handler failed");
        return std::nullopt;
    }
};

TEST(WindowSubclass, ControlMessagesReachTheWindowAndExceptionsStopAtTheBoundary) {
    ErrorRecorder errors;
    Subclassing w;
    ASSERT_TRUE(w.Create());
    HWND first = w.control(Subclassing::kFirst), second = w.control(Subclassing::kSecond);
    EXPECT_EQ(SendMessageA(second, WM_USER, 0, 0), 42);
    EXPECT_EQ(SendMessageA(first, WM_USER, 0, 0), 42);
    EXPECT_EQ(w.seen, (std::vector<std::pair<UINT_PTR, UINT>>{{Subclassing::kSecond, WM_USER},
                                                               {Subclassing::kFirst, WM_USER}}));
    // Not taken: the edit control handles it as usual.
    SetWindowTextA(first, "typed");
    EXPECT_EQ(test::TextOf(first), "typed");
    // Thrown: told once, and the control goes on as if the window had not been asked.
    SendMessageA(first, WM_USER + 1, 0, 0);
    EXPECT_EQ(errors.errors, std::vector<std::string>{"handler failed"});
    EXPECT_EQ(test::TextOf(first), "typed");
    DestroyWindow(w.hwnd());
    EXPECT_FALSE(IsWindow(first));
}

}  // namespace
}  // namespace vlm
