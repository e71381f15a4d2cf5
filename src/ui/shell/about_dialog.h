// The About box: the program icon (alternating once per second with the tray's second
// picture), the product name and version, the maker's line and "&Close"; it comes to the
// front and stays on top. Laid out from its captions at the window's DPI.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

#include "core/config/text_table.h"
#include "ui/common/dialog.h"
#include "platform/win32/scoped.h"

namespace vlm {

class AboutDialog : public Dialog {
public:
    AboutDialog() = default;
    ~AboutDialog() override;

private:
    std::string Caption() const override { return LoadText(Text::AboutTitle); }
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

    void showIcon();

    // The two pictures at the size of the current DPI.
    ScopedIcon program_, alternate_;
    UINT iconDpi_ = 0;
};

}  // namespace vlm
