// frmDsdc1's logic: the 94 boxes of the weekday grid, the boxes an "every" box disables, and
// the stored 94-character string of [Multi-Running(general)] CheckBox.
#pragma once

#include <string>

#include "core/scheduling/model.h"
#include "platform/config_file.h"

namespace vlm {

// "&Daily", "&Mon." ... "S&un.", "00" ... "23", "H&ourly", "00" ... "59", "M&inutely".
std::string GridCaption(int index);

class GridEditorModel {
public:
    explicit GridEditorModel(ConfigFile& config) : config_(config) {}

    // The stored string; one of another length leaves every box unchecked, and a character
    // other than "1" leaves its box unchecked.
    void Load();
    const GeneralGrid& Grid() const { return grid_; }
    bool Checked(int index) const { return grid_[static_cast<size_t>(index)]; }
    // The weekday, hour and minute boxes are enabled exactly while their "every" box is
    // unchecked; disabled boxes keep their check marks, which are stored as they are.
    bool Enabled(int index) const;
    void Click(int index, bool checked);
    // Ok and Apply.
    void Store();

private:
    ConfigFile& config_;
    GeneralGrid grid_{};
};

}  // namespace vlm
