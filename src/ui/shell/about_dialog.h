// The About box: the program icon (alternating once per second with the tray's second
// picture), the product name and version, the maker's line and "&Close"; it comes to the
// front and stays on top. Laid out from its captions at the window's DPI.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

#include "core/config/text_table.h"
#include "ui/common/dialog.h"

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

    struct IconDeleter {
        void operator()(HICON icon) const { DestroyIcon(icon); }
    };
    using Icon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;
    // The two pictures at the size of the current DPI.
    Icon program_, alternate_;
    UINT iconDpi_ = 0;
};

}  // namespace vlm
