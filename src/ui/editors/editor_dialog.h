// The frame of the program's small dialogs (the editors, About): a fixed dialog without
// minimise and maximise buttons, centred, owned (so not in the taskbar), with the dialog manager's
// keyboard handling (Tab, access keys, Enter for the default button, Esc for Cancel). Its
// controls are built in code from the system message font and laid out in 96-DPI units
// scaled to the window's DPI, again whenever the DPI changes.
//
// A dialog runs modally for the user; tests may create it modeless and drive it by messages.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace vlm {

class EditorDialog {
public:
    EditorDialog() = default;
    virtual ~EditorDialog();
    EditorDialog(const EditorDialog&) = delete;
    EditorDialog& operator=(const EditorDialog&) = delete;

    // Shows the dialog modally and returns when it has closed.
    void ShowModal(HWND owner);
    // Creates and shows the dialog without a modal loop of its own; Close destroys it.
    HWND CreateModeless(HWND owner);
    HWND hwnd() const { return hwnd_; }

    // Message boxes asked for while the dialog is open belong to it: called with the dialog
    // when it opens and with its owner again when it closes.
    void SetPromptOwner(std::function<void(HWND)> setOwner) { promptOwner_ = std::move(setOwner); }

protected:
    virtual std::string Caption() const = 0;
    // Creates the controls (the font and layout follow).
    virtual void OnCreate() = 0;
    // Places the controls for dpi(); returns the client size in pixels.
    virtual SIZE Layout() = 0;
    virtual void OnCommand(int id, int code, HWND control) = 0;
    // Any other message; a value means handled, with that result.
    virtual std::optional<INT_PTR> OnMessage(UINT msg, WPARAM wp, LPARAM lp) { return std::nullopt; }
    // The window is about to go (timers, tooltips).
    virtual void OnDestroy() {}

    // Ends the dialog: the modal loop returns, or the modeless window is destroyed.
    void Close();
    bool closing() const { return closing_; }
    HWND owner() const { return owner_; }

    HWND makeControl(const char* cls, const std::string& text, DWORD style, int id, DWORD exStyle = 0);
    HWND item(int id) const { return GetDlgItem(hwnd_, id); }
    UINT dpi() const { return dpi_; }
    HFONT font() const { return font_; }
    int S(int value96) const;  // a 96-DPI length at this window's DPI
    // Width and height of a caption in the dialog's font, access-key ampersands left out.
    SIZE textSize(const std::string& text) const;
    void place(HWND control, int x, int y, int w, int h) const;

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    INT_PTR handle(UINT msg, WPARAM wp, LPARAM lp);
    void init();
    void applyFont();
    void relayout(const RECT* suggested);
    HWND createFromTemplate(HWND owner, bool modal);

    HWND hwnd_ = nullptr;
    HWND owner_ = nullptr;
    HFONT font_ = nullptr;
    UINT dpi_ = 96;
    bool modal_ = false;
    bool closing_ = false;
    std::function<void(HWND)> promptOwner_;
};

}  // namespace vlm
