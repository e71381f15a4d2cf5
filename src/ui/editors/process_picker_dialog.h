// frmProc, "Add process": the running processes in an extended multi-selection list,
// refreshed on opening; "&Add" hands the picked names to the caller, "&Close" closes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/editors/process_picker.h"
#include "core/config/text_table.h"
#include "ui/common/dialog.h"

namespace vlm {

class ProcessPickerDialog : public Dialog {
public:
    // onAdd receives the names of each "&Add" that picked any: the focused one for the
    // program monitor, every selected one for the close-program list.
    using AddHandler = std::function<void(const std::vector<std::string>& names)>;
    ProcessPickerDialog(System& system, ProcessPickerTarget target, AddHandler onAdd);
    ~ProcessPickerDialog() override;

private:
    std::string Caption() const override { return LoadText(Text::AddProcessTitle); }
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    void refresh();
    void add();

    ProcessPicker picker_;
    AddHandler onAdd_;
};

}  // namespace vlm
