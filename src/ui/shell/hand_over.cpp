#include "ui/shell/hand_over.h"

#include <string_view>

#include "core/shell/single_instance.h"

namespace vlm {

namespace {
// Posted once per block taken; the blocks run one per message, so that a box one of them
// shows (a modal loop) does not run the next inside it.
constexpr UINT kRunHandedOver = WM_APP + 4;
}  // namespace

std::optional<int> HandOverToRunningCopy(InstanceSlot& slot, const std::string& argument) {
    switch (slot.ClaimOrHandOver(InstanceObjectName(InstanceProgramPath(), CurrentUserSid()), kHandOverTag,
                                 EncodeHandOver(argument), kHandOverAccepted, kHandOverWaitMs)) {
        case InstanceSlot::Claim::First: return std::nullopt;
        case InstanceSlot::Claim::HandedOver: return 0;
        // Nobody is there to answer a box of a start that may be unattended: the exit code says it.
        case InstanceSlot::Claim::NotTaken: return kHandOverNotTakenExitCode;
    }
    return kHandOverNotTakenExitCode;
}

LRESULT HandOverReceiver::OnCopyData(HWND window, LPARAM lp) {
    // Any program on the desktop can send this: only our tag and a sound block of text count.
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    if (!data || accepted_.size() >= kHandOverMaxQueued) return 0;
    if (data->cbData > 0 && !data->lpData) return 0;
    const std::string_view block(static_cast<const char*>(data->lpData), data->cbData);
    std::optional<std::string> command = DecodeHandOver(data->dwData, block);
    if (!command) return 0;
    accepted_.push_back(std::move(*command));
    post(window);
    return kHandOverAccepted;
}

void HandOverReceiver::post(HWND window) {
    if (ready_) PostMessageA(window, kRunHandedOver, 0, 0);
}

bool HandOverReceiver::OnMessage(UINT msg) {
    if (msg != kRunHandedOver) return false;
    if (!ready_ || accepted_.empty()) return true;
    const std::string command = accepted_.front();
    accepted_.pop_front();
    switch (DecideHandOver(command, actions_.locked(), waitingForUnlock_.size())) {
        case HandOverAction::Run: actions_.run(command); break;
        case HandOverAction::Show: actions_.show(); break;
        case HandOverAction::WaitForUnlock: waitingForUnlock_.push_back(command); break;
        case HandOverAction::Drop: break;
    }
    return true;
}

void HandOverReceiver::Ready(HWND window) {
    ready_ = true;
    for (size_t i = 0; i < accepted_.size(); ++i) post(window);
}

void HandOverReceiver::AfterUnlock(HWND window) {
    while (!waitingForUnlock_.empty()) {
        accepted_.push_front(waitingForUnlock_.back());
        waitingForUnlock_.pop_back();
        post(window);
    }
}

}  // namespace vlm
