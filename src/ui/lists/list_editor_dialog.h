// FrmGbcx, FrmDkwj, FrmSdtp and FrmBjyy: the list editors. A list box whose items carry a
// check mark (clicked on its box, or Space), the buttons Btn(0)-Btn(11), and each editor's
// own controls; files dropped on the list are taken by the editor's rules. The decisions
// are ListEditorModel's.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "core/lists/list_editor.h"
#include "ui/common/dialog.h"
#include "ui/common/tool_tip.h"

namespace vlm {

class ListEditorDialog : public Dialog {
public:
    ListEditorDialog(ListServices& lists, const AppSettings& settings, System& system, ListKind kind);
    ~ListEditorDialog() override;

private:
    std::string Caption() const override { return model_.Form().caption; }
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    std::optional<LRESULT> OnControlMessage(UINT_PTR id, HWND control, UINT msg, WPARAM wp, LPARAM lp) override;

    HWND list() const;
    // The list box filled from the model, the selection kept where it can be.
    void showList();
    std::optional<size_t> focusedItem() const;
    int checkBoxSize() const;
    void toggle(int index);
    void drawItem(const DRAWITEMSTRUCT& d);
    void onButton(int n);
    void addProcess();
    void toggleCapture();
    void onDrop(HDROP drop);
    void onMouseMove(int x, int y);


    System& system_;
    ListEditorModel model_;
    ToolTip tips_;
    std::string itemTip_;  // the list's tooltip text as last set
};

}  // namespace vlm
