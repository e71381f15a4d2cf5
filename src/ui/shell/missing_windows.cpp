#include "ui/shell/missing_windows.h"

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/text_table.h"
#include "core/scheduling/model.h"

namespace vlm {

void ReportMissingWindow(const std::string& name) { ReportError(FormatText(LoadText(Text::WindowNotBuilt), {name})); }

void MissingFloatingWindow::Create(HWND) {}
bool MissingFloatingWindow::Exists() { return false; }
void MissingFloatingWindow::Show(bool show) {
    if (show) ReportMissingWindow(LoadText(Text::FloatingWindowSection));
}
bool MissingFloatingWindow::Visible() { return false; }
void MissingFloatingWindow::Close() {}
bool MissingFloatingWindow::ShowsTrafficLight() { return false; }
void MissingFloatingWindow::SetTrafficLight(int) {}
bool MissingFloatingWindow::OnTop() { return false; }
void MissingFloatingWindow::SetTopmost(bool) {}
void MissingFloatingWindow::SetOpacity(int) {}
void MissingFloatingWindow::RestoreDefaults() {}

}  // namespace vlm
