// The history window: the records of history.log and history.1.log, newest first, in a
// report list view (moment, schedule, task, outcome, detail). Resizable; Copy and Ctrl+C put
// the selected rows on the clipboard as tab-separated text; Esc and Close end it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/config/text_table.h"
#include "core/history/history.h"
#include "ui/common/dialog.h"

namespace vlm {

class HistoryWindow : public Dialog {
public:
    static constexpr int kList = 100;
    static constexpr int kCopy = 101;

    explicit HistoryWindow(std::vector<HistoryRow> rows) : rows_(std::move(rows)) {}
    ~HistoryWindow() override;

    // The selected rows as the clipboard gets them.
    std::string SelectedText() const;
    // Puts the selected rows on the clipboard; false when nothing is selected or the
    // clipboard could not be had.
    bool CopySelected();

private:
    std::string Caption() const override { return LoadText(Text::HistoryTitle); }
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    void placeControls(int width, int height);
    SIZE buttonSize() const;

    std::vector<HistoryRow> rows_;
    bool sized_ = false;
    UINT columnsDpi_ = 0;
    std::string cell_;  // the text a list view cell was last given
};

}  // namespace vlm
