#include "ui/shell/tray_menu.h"

#include <iterator>
#include <optional>

#include "core/config/text_table.h"

namespace vlm {

namespace {
void append(HMENU menu, UINT id, const std::string& caption, UINT flags = MF_STRING) {
    AppendMenuA(menu, flags, id, caption.c_str());
}
void separator(HMENU menu) { AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); }
void submenu(HMENU menu, HMENU sub, Text caption) {
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), LoadText(caption).c_str());
}
}  // namespace

void TrayMenu::Build() {
    menu_.reset(CreatePopupMenu());  // destroys the submenus with it when it goes
    append(menu_.get(), kMenuShowHide, LoadText(Text::HideMainWindow));
    separator(menu_.get());
    append(menu_.get(), kMenuStart, LoadText(Text::ButtonTipStart));
    append(menu_.get(), kMenuCancel, LoadText(Text::ButtonTipCancel), MF_STRING | MF_GRAYED);
    separator(menu_.get());

    HMENU atOnce = CreatePopupMenu();
    for (int k = 0; k < kTaskKindCount; ++k) append(atOnce, kMenuAtOnce + k, TaskName(static_cast<TaskKind>(k)));
    submenu(menu_.get(), atOnce, Text::MenuAtOnce);
    separator(menu_.get());

    select_ = CreatePopupMenu();
    HMENU select = select_;
    for (int k = 0; k < kScheduleKindCount; ++k)
        append(select, kMenuSelect + k, ScheduleName(static_cast<ScheduleKind>(k)));
    submenu(menu_.get(), select, Text::MenuSelect);
    separator(menu_.get());

    append(menu_.get(), kMenuSettings, LoadText(Text::MenuSettings));
    separator(menu_.get());

    append(menu_.get(), kMenuEnableFloating, LoadText(Text::MenuEnableFloating));
    // The floating window's own entries; their states are the floating window's.
    HMENU floating = CreatePopupMenu();
    HMENU edge = CreatePopupMenu();
    for (UINT i = 0; i < 4; ++i) append(edge, kMenuFloatingEdge + i, LoadText(Text::EdgeTop + static_cast<int>(i)));
    const std::optional<Text> items[] = {
        Text::MenuAlwaysOnTop,      std::nullopt,      Text::MenuAutoHide,        Text::MenuFlashDuringAutoHide,
        Text::MenuAutoHidePosition, std::nullopt,      Text::MenuHideWhenPointed, std::nullopt,
        Text::MenuNoBorder,         std::nullopt,      Text::MenuFrameColor,      Text::MenuBackgroundColor,
        Text::MenuFontColor,        std::nullopt,      Text::ModeTrafficLight,    Text::ModeTime,
        Text::ModeTimeTransparent,  Text::ModePicture, Text::ModeTimeAndPicture,  std::nullopt,
        Text::MenuSettingPicture};
    for (UINT i = 0; i < std::size(items); ++i) {
        if (!items[i])
            separator(floating);
        else if (i == 4)
            AppendMenuA(floating, MF_POPUP, reinterpret_cast<UINT_PTR>(edge), LoadText(*items[i]).c_str());
        else
            append(floating, kMenuFloating + i, LoadText(*items[i]));
    }
    submenu(menu_.get(), floating, Text::FloatingWindowSection);
    separator(menu_.get());

    openCd_ = CreatePopupMenu();
    closeCd_ = CreatePopupMenu();
    for (HMENU cd : {openCd_, closeCd_}) {
        append(cd, (cd == openCd_ ? kMenuOpenCd : kMenuCloseCd), LoadText(Text::MenuAll));
        separator(cd);
    }
    submenu(menu_.get(), openCd_, Text::MenuOpenCd);
    submenu(menu_.get(), closeCd_, Text::MenuCloseCd);
    separator(menu_.get());
    append(menu_.get(), kMenuHistory, LoadText(Text::MenuHistory));
    append(menu_.get(), kMenuAbout, LoadText(Text::MenuAbout));
    separator(menu_.get());
    append(menu_.get(), kMenuExit, LoadText(Text::MenuExit));
    SetMenuDefaultItem(menu_.get(), kMenuShowHide, FALSE);
}

void TrayMenu::SetCdDrives(const std::vector<std::string>& drives) {
    for (size_t i = 0; i < drives.size(); ++i) {
        const std::string& caption = drives[i];
        append(openCd_, kMenuOpenCd + static_cast<UINT>(i) + 1, caption);
        append(closeCd_, kMenuCloseCd + static_cast<UINT>(i) + 1, caption);
    }
    const UINT state = drives.empty() ? MF_GRAYED : MF_ENABLED;
    EnableMenuItem(menu_.get(), reinterpret_cast<UINT_PTR>(openCd_), MF_BYCOMMAND | state);
    EnableMenuItem(menu_.get(), reinterpret_cast<UINT_PTR>(closeCd_), MF_BYCOMMAND | state);
}

void TrayMenu::ApplyStates(const ControlStates& s) {
    auto enable = [&](UINT id, bool on) {
        EnableMenuItem(menu_.get(), id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
    };
    enable(kMenuStart, s.trayStart);
    enable(kMenuCancel, s.trayCancel);
    enable(kMenuSettings, s.traySettings);
    enable(kMenuAbout, s.trayAbout);
    EnableMenuItem(menu_.get(), static_cast<UINT>(reinterpret_cast<UINT_PTR>(select_)),
                   MF_BYCOMMAND | (s.traySelect ? MF_ENABLED : MF_GRAYED));
}

void TrayMenu::SetShowHideCaption(bool windowVisible) {
    std::string caption = LoadText(windowVisible ? Text::HideMainWindow : Text::ShowMainWindow);
    ModifyMenuA(menu_.get(), kMenuShowHide, MF_BYCOMMAND | MF_STRING, kMenuShowHide, caption.c_str());
    SetMenuDefaultItem(menu_.get(), kMenuShowHide, FALSE);
}

void TrayMenu::SetPostponed(bool postponed) {
    const bool shown = GetMenuState(menu_.get(), kMenuPerformPostponed, MF_BYCOMMAND) != static_cast<UINT>(-1);
    if (postponed == shown) return;
    if (!postponed) {
        DeleteMenu(menu_.get(), kMenuPerformPostponed, MF_BYCOMMAND);
        DeleteMenu(menu_.get(), kMenuCancelPostponed, MF_BYCOMMAND);
        return;
    }
    const int count = GetMenuItemCount(menu_.get());
    int at = 0;
    while (at < count && GetMenuItemID(menu_.get(), at) != static_cast<UINT>(kMenuCancel)) ++at;
    InsertMenuA(menu_.get(), static_cast<UINT>(at + 1), MF_BYPOSITION | MF_STRING, kMenuPerformPostponed,
                LoadText(Text::TrayPerformNow).c_str());
    InsertMenuA(menu_.get(), static_cast<UINT>(at + 2), MF_BYPOSITION | MF_STRING, kMenuCancelPostponed,
                LoadText(Text::TrayCancelPostponed).c_str());
}

void TrayMenu::SetFloatingChecked(bool checked) {
    CheckMenuItem(menu_.get(), kMenuEnableFloating, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void TrayMenu::ApplyFloating(const FloatingMenuState& state) {
    for (int i = 0; i < kFloatingMenuItemCount; ++i) {
        if (IsFloatingSeparator(i) || i == kItemEdgeMenu) continue;
        const MenuEntryState& entry = state.items[static_cast<size_t>(i)];
        const UINT id = kMenuFloating + static_cast<UINT>(i);
        CheckMenuItem(menu_.get(), id, MF_BYCOMMAND | (entry.checked ? MF_CHECKED : MF_UNCHECKED));
        EnableMenuItem(menu_.get(), id, MF_BYCOMMAND | (entry.enabled ? MF_ENABLED : MF_GRAYED));
    }
    for (UINT e = 0; e < 4; ++e)
        CheckMenuItem(menu_.get(), kMenuFloatingEdge + e, MF_BYCOMMAND | (state.edges[e] ? MF_CHECKED : MF_UNCHECKED));
}

bool TrayMenu::FloatingChecked() const {
    return (GetMenuState(menu_.get(), kMenuEnableFloating, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

}  // namespace vlm
