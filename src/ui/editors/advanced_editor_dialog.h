// FrmDsdc2 "Multi-Running(advanced)": the checkable entry list, the buttons that change it,
// and the seven boxes of one calendar pattern and task kind, over AdvancedEditorModel.
//
// The list is a no-data owner-drawn list box: it holds no copy of the entries and draws each
// visible one (its check box and text) from the model, so that a list of ten thousand
// entries opens at once.
#pragma once

#include <windows.h>

#include <functional>

#include "core/editors/advanced_editor.h"
#include "ui/common/dialog.h"
#include "ui/common/tool_tip.h"

namespace vlm {

// ls, La(0), Cbo(0)-Cbo(6) with their labels, Btn(0)-Btn(13).
inline constexpr int kAdvancedListId = 1700;
inline constexpr int kAdvancedListLabelId = 1701;
inline constexpr int kAdvancedCboId = 1710;    // + box 0-6 (year ... task)
inline constexpr int kAdvancedLabelId = 1720;  // + box 0-6
inline constexpr int AdvancedBtnId(int n) { return n == 0 ? IDOK : n == 2 ? IDCANCEL : 1730 + n; }

class AdvancedEditorDialog : public Dialog {
public:
    // Opens the settings window of a settings-bearing kind modally, owned by the editor.
    using OpenEntrySettings = std::function<void(HWND owner, TaskKind kind)>;
    AdvancedEditorDialog(ListServices& lists, Clock& clock, const AppSettings& settings, OpenEntrySettings open);

    AdvancedEditorModel& model() { return model_; }

private:
    std::string Caption() const override;
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    std::optional<LRESULT> OnControlMessage(UINT_PTR id, HWND control, UINT msg, WPARAM wp, LPARAM lp) override;
    void OnDestroy() override;

    HWND list() const { return item(kAdvancedListId); }
    HWND box(int n) const { return item(kAdvancedCboId + n); }
    void onButton(int n);
    void showBoxes();
    void showList();
    void fitListWidth();
    void yearEdited(const std::string& text);
    void toggle(int index);
    int checkBoxRoom() const;
    void drawItem(const DRAWITEMSTRUCT& d);
    void listMouseMove(LPARAM lp);


    AdvancedEditorModel model_;
    OpenEntrySettings open_;
    ToolTip tips_;
    bool settingBoxes_ = false;  // the boxes are being set from the model
    int tipItem_ = -1;           // the entry whose text the list's tooltip shows
};

}  // namespace vlm
