// The one window pattern of the program: every window, the main window, the dialogs and the
// About box, is a Window. The object arrives with the creation message and every message is
// routed to its On... members; an exception a handler throws is reported at the window
// procedure and goes no further; so is one a handler of a subclassed control throws. The window keeps the message font of its DPI and lays its
// controls out again (Layout) whenever the DPI changes.
//
// Two ways to exist: a top-level window of a registered class (CreateFrame), or a dialog
// made from an empty template (the Dialog class), which brings the dialog manager's keyboard
// handling.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/scoped.h"

namespace vlm {

// From here on, a window's creation and destruction messages that another thread sends, or
// that anyone posts, to a window of this thread are dropped: only the system makes and ends
// windows. Called once by the thread that runs the windows.
void GuardWindowLifetime();

// The text of a window or control.
std::string WindowText(HWND window);

class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND hwnd() const { return hwnd_; }
    UINT dpi() const { return dpi_; }
    HFONT font() const { return font_.get(); }

protected:
    struct FrameArgs {
        const char* className;
        std::string title;
        DWORD style = WS_OVERLAPPEDWINDOW;
        DWORD exStyle = 0;
        HWND owner = nullptr;
        HICON icon = nullptr;
        HBRUSH background = nullptr;  // nullptr: the dialog face colour
        UINT classStyle = 0;          // CS_DBLCLKS for a window that takes double-clicks
    };
    // Creates a top-level window of that class (registered on first use); false when it
    // could not be made. OnCreate runs inside, with the font and DPI in place.
    bool CreateFrame(const FrameArgs& args);

    // --- Messages, cracked ---------------------------------------------------------------
    // The controls, once the window exists.
    virtual void OnCreate() {}
    // Places the controls for dpi(); returns the client size wanted, or nothing to keep the
    // window's size.
    virtual std::optional<SIZE> Layout() { return std::nullopt; }
    virtual void OnCommand(int /*id*/, int /*code*/, HWND /*control*/) {}
    virtual void OnTimer(UINT_PTR /*id*/) {}
    // The close box or Alt+F4; the window is destroyed only when this says so.
    virtual bool OnClose() { return true; }
    // The window is about to go: timers, tooltips, subclasses.
    virtual void OnDestroy() {}
    // Any other message; a value means handled, with that result.
    virtual std::optional<LRESULT> OnMessage(UINT /*msg*/, WPARAM /*wp*/, LPARAM /*lp*/) { return std::nullopt; }
    // A message of a control given to subclass(); a value means handled, with that result,
    // nothing lets the control handle it as usual.
    virtual std::optional<LRESULT> OnControlMessage(UINT_PTR /*id*/, HWND /*control*/, UINT /*msg*/, WPARAM /*wp*/,
                                                    LPARAM /*lp*/) {
        return std::nullopt;
    }

    // What a control lets through before anything else sees the message: the message to go
    // on with, WM_NULL to refuse it. It holds for as long as the control exists, also while
    // its window is being destroyed and no longer reaches its object.
    using ControlFilter = UINT (*)(UINT msg) noexcept;
    // Routes a control's messages to OnControlMessage, with the id that tells the window's
    // subclassed controls apart, through the same boundary as the window's own messages,
    // after the filter when one is given. The subclass goes with the control.
    void subclass(HWND control, UINT_PTR id = 0, ControlFilter filter = nullptr);

    // --- Controls ------------------------------------------------------------------------
    HWND makeControl(const char* cls, const std::string& text, DWORD style, int id, DWORD exStyle = 0);
    HWND item(int id) const { return GetDlgItem(hwnd_, id); }
    int S(int value96) const;  // a 96-DPI length at this window's DPI
    // Width and height of a caption in the window's font, access-key ampersands left out.
    SIZE textSize(const std::string& text) const;
    void place(HWND control, int x, int y, int w, int h) const;
    void place(int id, int x, int y, int w, int h) const { place(item(id), x, y, w, h); }
    // Sends the window's font to every child (after controls were added).
    void applyFontToChildren();

    // The default handling of a message the window did not take.
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp);

    // For Dialog: the window procedure's part common to both ways.
    std::optional<LRESULT> dispatch(UINT msg, WPARAM wp, LPARAM lp);
    void attach(HWND hwnd);
    void detach();
    bool isDialog_ = false;
    HWND hwnd_ = nullptr;

private:
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT CALLBACK SubclassProc(HWND control, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self);
    // The messages of the window (control null) and of its subclassed controls.
    std::optional<LRESULT> dispatch(HWND control, UINT_PTR id, UINT msg, WPARAM wp, LPARAM lp);
    void setDpi(UINT dpi);
    void relayout(const RECT* suggested);

    UINT dpi_ = 96;
    ScopedFont font_;
    // The subclassed controls that have a filter; a control leaves at its last message.
    std::vector<std::pair<HWND, ControlFilter>> filters_;
    // While Layout runs: one device context with the window's font, for all its captions.
    HDC measureDc_ = nullptr;
};

}  // namespace vlm
