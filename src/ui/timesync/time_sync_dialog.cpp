#include "ui/timesync/time_sync_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "base/text_util.h"
#include "core/config/text_table.h"
#include "core/timesync/time_servers.h"
#include "platform/win32/system_clock.h"
#include "resources/resource_ids.h"

namespace vlm {

namespace {

constexpr UINT_PTR kTimerTi = 1;
constexpr int kOkId = IDOK, kCancelId = IDCANCEL;
// Reading order of the buttons at the bottom: Ok, Cancel, Apply.
constexpr int kBottomButtons[] = {kOkId, kCancelId, kTsApplyId};

Text captionOf(int id) {
    switch (id) {
        case kOkId: return Text::ButtonOk;
        case kCancelId: return Text::ButtonCancelDialog;
        default: return Text::ButtonApply;
    }
}

}  // namespace

std::string GeneralDateTimeText(const LocalTime& t) {
    const SYSTEMTIME st = ToSystemTime(t);
    char date[128] = "", time[128] = "";
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof date);
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, time, sizeof time);
    return std::string(date) + " " + time;
}

TimeSyncDialog::TimeSyncDialog(ConfigFile& cfg, System& system, std::vector<std::string> servers)
    : cfg_(cfg), servers_(std::move(servers)), host_(system) {
    host_.client().SocketRead = [this](const LocalTime& dateTime, bool) {
        SetWindowTextA(item(kTsServerTimeId), GeneralDateTimeText(dateTime).c_str());
    };
    host_.client().SocketError = [this] { SetWindowTextA(item(kTsServerTimeId), host_.client().Error().c_str()); };
    // The window's user sees both times and may set a far-off one all the same.
    host_.client().ConfirmFarOff = [this](const LocalTime& server, const LocalTime& local) {
        SetWindowTextA(item(kTsServerTimeId), GeneralDateTimeText(server).c_str());
        const std::string question = FormatText(
            LoadText(Text::AskSetFarOffTime),
            {GeneralDateTimeText(server), std::to_string(kMaxCorrectionHours), GeneralDateTimeText(local)});
        return MessageBoxA(hwnd(), question.c_str(), VLM_PRODUCT_NAME, MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
}

TimeSyncDialog::~TimeSyncDialog() {
    if (hwnd()) DestroyWindow(hwnd());
}

std::string TimeSyncDialog::Caption() const { return LoadText(Text::TaskNameTimeSync); }

void TimeSyncDialog::OnCreate() {
    RegisterWindowTimeClient(&host_);
    // Each frame just before what it holds, so that its access key reaches that control.
    makeControl(WC_BUTTONA, LoadText(Text::TimeSyncServerFrame), BS_GROUPBOX, kTsFrameId + 0);
    HWND co = makeControl(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kTsServerListId);
    for (const auto& server : servers_) SendMessageA(co, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(server.c_str()));
    SendMessageA(co, CB_SETCURSEL, static_cast<WPARAM>(LoadServerIndex(cfg_, static_cast<int>(servers_.size()))), 0);
    makeControl(WC_BUTTONA, LoadText(Text::TimeSyncLocalFrame), BS_GROUPBOX, kTsFrameId + 1);
    makeControl(WC_EDITA, "", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, kTsLocalTimeId, WS_EX_CLIENTEDGE);
    makeControl(WC_BUTTONA, LoadText(Text::TimeSyncServerTimeFrame), BS_GROUPBOX, kTsFrameId + 2);
    makeControl(WC_EDITA, "", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, kTsServerTimeId, WS_EX_CLIENTEDGE);
    makeControl(WC_BUTTONA, LoadText(Text::ButtonGetServerTime), BS_PUSHBUTTON | WS_TABSTOP, kTsGetTimeId);
    makeControl(WC_BUTTONA, LoadText(Text::ButtonSynchronizeTime), BS_PUSHBUTTON | WS_TABSTOP, kTsSynchronizeId);
    for (int id : kBottomButtons)
        makeControl(WC_BUTTONA, LoadText(captionOf(id)), (id == kOkId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP,
                    id);
    tips_.Create(hwnd(), true);
    tips_.Add(item(kOkId), LoadText(Text::TipOk));
    tips_.Add(item(kTsApplyId), LoadText(Text::TipApply));
    tips_.Add(item(kCancelId), LoadText(Text::TipCancel));
    showLocalTime();
    SetTimer(hwnd(), kTimerTi, 1000, nullptr);
}

std::optional<SIZE> TimeSyncDialog::Layout() {
    const int margin = S(12), gap = S(6), pad = S(10);
    const int textHeight = textSize("").cy;
    const int buttonHeight = std::max(S(25), textHeight + S(10));
    const int boxHeight = textHeight + S(8);
    auto buttonWidth = [&](Text caption) {
        return std::max(S(80), static_cast<int>(textSize(LoadText(caption)).cx) + S(24));
    };

    // The height of a closed drop-down list in this font.
    HWND co = item(kTsServerListId);
    place(co, 0, 0, S(60), S(200));
    RECT r;
    GetWindowRect(co, &r);
    const int listHeight = r.bottom - r.top;

    int widestServer = 0;
    for (const auto& s : servers_) widestServer = std::max(widestServer, static_cast<int>(textSize(s).cx));
    int okWidth = 0;
    for (int id : kBottomButtons) okWidth = std::max(okWidth, buttonWidth(captionOf(id)));
    const int bottomRow = 3 * okWidth + 2 * gap;
    const int getWidth = buttonWidth(Text::ButtonGetServerTime), syncWidth = buttonWidth(Text::ButtonSynchronizeTime);
    int inner = std::max({widestServer + S(32), getWidth + gap + syncWidth, S(300)});
    for (int n = 0; n < 3; ++n) {
        const Text frame = n == 0   ? Text::TimeSyncServerFrame
                           : n == 1 ? Text::TimeSyncLocalFrame
                                    : Text::TimeSyncServerTimeFrame;
        inner = std::max(inner, static_cast<int>(textSize(LoadText(frame)).cx) + S(16));
    }
    const int frameWidth = std::max(inner + 2 * pad, bottomRow);
    inner = frameWidth - 2 * pad;
    const int frameTop = textHeight;  // the caption's line inside the frame

    int y = margin;
    auto frame = [&](int n, int contentHeight) {
        place(kTsFrameId + n, margin, y, frameWidth, frameTop + contentHeight + pad);
        const int top = y + frameTop;
        y += frameTop + contentHeight + pad + gap;
        return top;
    };
    int top = frame(0, listHeight);
    place(co, margin + pad, top, inner, S(200));
    top = frame(1, boxHeight);
    place(kTsLocalTimeId, margin + pad, top, inner, boxHeight);
    top = frame(2, boxHeight + gap + buttonHeight);
    place(kTsServerTimeId, margin + pad, top, inner, boxHeight);
    const int buttonsTop = top + boxHeight + gap;
    place(kTsSynchronizeId, margin + pad + inner - syncWidth, buttonsTop, syncWidth, buttonHeight);
    place(kTsGetTimeId, margin + pad + inner - syncWidth - gap - getWidth, buttonsTop, getWidth, buttonHeight);

    y += S(4);
    int x = margin + frameWidth - bottomRow;
    for (int id : kBottomButtons) {
        place(id, x, y, okWidth, buttonHeight);
        x += okWidth + gap;
    }
    return SIZE{margin + frameWidth + margin, y + buttonHeight + margin};
}

void TimeSyncDialog::showLocalTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string text =
        GeneralDateTimeText({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, 0});
    if (text == localShown_) return;
    localShown_ = text;
    SetWindowTextA(item(kTsLocalTimeId), text.c_str());
}

void TimeSyncDialog::request(bool setClock) { host_.Request(hwnd(), WindowText(item(kTsServerListId)), setClock); }

void TimeSyncDialog::store() {
    const auto index = static_cast<int>(SendMessageA(item(kTsServerListId), CB_GETCURSEL, 0, 0));
    if (index >= 0) StoreServer(cfg_, index, servers_[static_cast<size_t>(index)]);
}

void TimeSyncDialog::OnCommand(int id, int code, HWND control) {
    if (control && code != BN_CLICKED) return;
    switch (id) {
        case kTsGetTimeId: request(false); break;
        case kTsSynchronizeId: request(true); break;
        case kOkId:
            store();
            Close();
            break;
        case kTsApplyId: store(); break;
        case kCancelId: Close(); break;
        default: break;
    }
}

void TimeSyncDialog::OnTimer(UINT_PTR id) {
    if (id == kTimerTi) showLocalTime();
}

std::optional<LRESULT> TimeSyncDialog::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != kSocketMessage) return std::nullopt;
    host_.OnSocket(wp, lp);
    return 0;
}

void TimeSyncDialog::OnDestroy() {
    KillTimer(hwnd(), kTimerTi);
    tips_.Destroy();
    RegisterWindowTimeClient(nullptr);
}

}  // namespace vlm
