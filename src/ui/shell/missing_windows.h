// The one place that lists the windows still to be built. Each stand-in says so to the
// user when it is asked for, and never answers a question in the user's place.
// Queries answer what holds while the window does not exist (no floating window).
#pragma once

#include "ui/shell/companions.h"

namespace vlm {

class MissingFloatingWindow : public FloatingWindow {
public:
    void Create(HWND owner) override;
    bool Exists() override;
    void Show(bool show) override;
    bool Visible() override;
    void Close() override;
    bool ShowsTrafficLight() override;
    void SetTrafficLight(int iconId) override;
    bool OnTop() override;
    void SetTopmost(bool onTop) override;
    void SetOpacity(int alpha) override;
    void RestoreDefaults() override;
};

// Tells the user that the window named is not built yet.
void ReportMissingWindow(const std::string& name);

}  // namespace vlm
