#include "core/execution/executor.h"

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/text_table.h"

namespace vlm {

namespace {

constexpr int kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12;

// The folder of a path: everything before its last backslash. A drive's root keeps its
// backslash: "C:" alone would name the current folder of drive C.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos) return std::string();
    if (slash == 2 && path[1] == ':') return path.substr(0, 3);
    return path.substr(0, slash);
}
}  // namespace

Executor::Executor(System& system, ExecutorHost& host, ExecutorSources& sources, Prompter& prompter,
                   ProgramFlags& flags, const AppSettings& settings, FiringRecorder* recorder)
    : system_(system),
      host_(host),
      sources_(sources),
      prompter_(prompter),
      flags_(flags),
      settings_(settings),
      recorder_(recorder) {}

bool Executor::PerformTask(TaskKind kind) {
    ErrorWitness witness;
    const bool returned = performKind(kind);
    if (!recorder_) return returned;
    KindOutcome outcome{kind, FiringOutcome::Performed, {}};
    if (!witness.Seen().empty()) {
        outcome.outcome = FiringOutcome::Failed;
        for (const std::string& e : witness.Seen()) outcome.detail += (outcome.detail.empty() ? "" : "\n") + e;
    } else if (kind != TaskKind::Lock && kind != TaskKind::Reminder && system_.DryRun()) {
        // The lock screen and the reminder are shown in a dry run too.
        outcome.outcome = FiringOutcome::DryRun;
    }
    RunStep([&] { recorder_->RecordKind(outcome); });
    return returned;
}

bool Executor::performKind(TaskKind kind) {
    using T = TaskKind;
    switch (kind) {
        case T::Shutdown:
        case T::Restart:
        case T::Logoff:
        case T::Standby: {
            RunStep([&] { system_.EnableShutdownPrivilege(); });
            if (kind == T::Standby) {
                RunStep([&] { system_.Standby(); });
                break;
            }
            // The program ends before Windows acts: the schedule stops, the window closes
            // (saving the configuration), then the session ends.
            RunStep([&] { host_.PressCancel(); });
            RunStep([&] { host_.CloseMainWindow(); });
            const unsigned flags = kind == T::Shutdown  ? kExitShutdown
                                   : kind == T::Restart ? kExitRestart
                                                        : kExitLogoff;
            RunStep([&] { system_.ExitSession(flags); });
            return false;
        }
        case T::Lock:
            if (!host_.LockScreenShown()) RunStep([&] { host_.ShowLockScreen(); });
            break;
        case T::CloseProgram: closePrograms(); break;
        case T::Disconnect:
            RunStep([&] {
                for (std::uint64_t c : system_.DialUpConnections()) RunStep([&] { system_.HangUp(c); });
            });
            break;
        case T::Hibernate:
            // Like the other power actions, hibernating needs the shutdown privilege enabled.
            RunStep([&] { system_.EnableShutdownPrivilege(); });
            RunStep([&] { system_.Hibernate(); });
            break;
        case T::OpenFile: openFiles(); break;
        case T::CloseMonitor: RunStep([&] { system_.MonitorOff(host_.MainWindowHandle()); }); break;
        case T::Reminder: RunStep([&] { host_.ShowReminderPopup(); }); break;
        case T::TimeSync: RunStep([&] { host_.SynchronizeTime(); }); break;
    }
    return true;
}

void Executor::closePrograms() {
    std::vector<std::string> items;
    RunStep([&] { items = sources_.LoadList(ExecutorList::ClosePrograms).ticked; });
    const bool quit = settings_.Flag(SettingsFlag::ForceCloseProgram);
    for (const std::string& item : items) {
        RunStep([&] {
            if (WindowHandle w = system_.FindTopLevelWindow(item)) system_.PostCloseMessage(w, item, quit);
        });
        host_.PumpMessages();
        std::vector<ProcessEntry> processes;
        RunStep([&] { processes = system_.ListProcesses(); });
        for (const ProcessEntry& p : processes) {
            // The whole executable name, compared exactly (case included).
            if (p.exeName != item) continue;
            RunStep([&] { system_.TerminateProcess(p); });
            host_.PumpMessages();
        }
    }
}

void Executor::openFiles() {
    std::vector<std::string> items;
    RunStep([&] { items = sources_.LoadList(ExecutorList::OpenFiles).ticked; });
    for (std::string path : items) {
        RunStep([&] {
            // Only a lower-case ".lnk" suffix marks a shortcut to resolve.
            if (settings_.Flag(SettingsFlag::ResolveShortcuts) && path.size() >= 4 &&
                path.compare(path.size() - 4, 4, ".lnk") == 0) {
                if (auto target = system_.ShortcutTarget(path)) path = *target;
            }
            system_.OpenFile(host_.MainWindowHandle(), path, folderOf(path));
        });
        host_.PumpMessages();
    }
}

bool Executor::askAndOpen(const std::string& question, PromptIcon icon, const std::function<void()>& open) {
    if (prompter_.AskYesNo(question, icon)) {
        flags_.ModalDialogOpen = true;
        RunStep(open);
        flags_.ModalDialogOpen = false;
    }
    return false;
}

bool Executor::checkLock() {
    if (sources_.LockPasswordSet()) return true;
    refusal_ = Text::RefusedNoLockPassword;
    return askAndOpen(LoadText(Text::AskSetLockPassword), PromptIcon::Information, [&] { host_.OpenSetPassword(); });
}

bool Executor::checkList(ExecutorList list) {
    const bool programs = list == ExecutorList::ClosePrograms;
    const ExecutorListContent content = sources_.LoadList(list);
    if (content.itemCount > 0 && !content.ticked.empty()) return true;
    refusal_ = content.itemCount == 0 ? (programs ? Text::RefusedNoProgram : Text::RefusedNoFile)
                                      : (programs ? Text::RefusedNoProgramTicked : Text::RefusedNoFileTicked);
    const Text question = content.itemCount == 0 ? (programs ? Text::AskAddProgram : Text::AskAddFile)
                                                 : (programs ? Text::AskSelectProgram : Text::AskSelectFile);
    return askAndOpen(LoadText(question), PromptIcon::Information, [&] { host_.OpenListEditor(list); });
}

bool Executor::checkReminder() {
    std::optional<Text> question;
    if (Trim(sources_.ReminderText()).empty())
        question = Text::AskAddMessage;
    else if (sources_.ReminderPlaysSound() && Trim(sources_.ReminderSoundFile()).empty())
        question = Text::AskAddAudioFile;
    if (!question) return true;
    refusal_ = *question == Text::AskAddMessage ? Text::RefusedNoMessage : Text::RefusedNoAudioFile;
    return askAndOpen(LoadText(*question), PromptIcon::Question, [&] { host_.OpenReminderSetup(); });
}

bool Executor::CheckKind(TaskKind kind) {
    switch (kind) {
        case TaskKind::Lock: return checkLock();
        case TaskKind::CloseProgram: return checkList(ExecutorList::ClosePrograms);
        case TaskKind::OpenFile: return checkList(ExecutorList::OpenFiles);
        case TaskKind::Reminder: return checkReminder();
        default: return true;
    }
}

bool Executor::CheckSelection(const TaskSelection& selection) {
    if (!selection.Any()) {
        prompter_.Inform(LoadText(Text::NoTaskSelected));
        return false;
    }
    for (TaskKind k : {TaskKind::Lock, TaskKind::CloseProgram, TaskKind::OpenFile, TaskKind::Reminder})
        if (selection.Has(k) && !CheckKind(k)) return false;
    return true;
}

void Executor::AtOnce(TaskKind kind) {
    // A hotkey or the tray reached through the messages pumped during a sequence is
    // refused: a nested sequence could close the window under the one that is running.
    // Nor is a second request while the first one's check asks its question.
    if (flags_.TaskSequenceRunning || atOnceChecking_) return;
    // The errors of the check and of the action are told together once it is over, and
    // nothing waits on a box before the action.
    ErrorCollector errors;
    RecordedFiring record(recorder_, std::nullopt);
    {
        // The check's question may stay open for long: the schedule goes on meanwhile.
        atOnceChecking_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{atOnceChecking_};
        refusal_.reset();
        if (!CheckKind(kind)) {
            if (recorder_) {
                const std::string reason = refusal_ ? LoadText(*refusal_) : std::string();
                RunStep([&] { recorder_->RecordKind({kind, FiringOutcome::Refused, reason}); });
            }
            return;
        }
    }
    TaskSequenceScope sequence(flags_);
    if (settings_.Flag(SettingsFlag::RemindBeforeTask) && !settings_.Flag(SettingsFlag::NoWarningWhenImmediate)) {
        flags_.ModalDialogOpen = true;
        RunStep([&] { host_.SuspendSchedule(true); });
        int answer = kReminderOk;
        RunStep([&] { answer = host_.ShowPreTaskReminder(kAtOnceRequest + static_cast<int>(kind)); });
        RunStep([&] { host_.SuspendSchedule(false); });
        flags_.ModalDialogOpen = false;
        if (answer == kReminderCancel) return record.All({kind}, FiringOutcome::Cancelled);
    }
    if (PerformTask(kind) && settings_.Flag(SettingsFlag::ExitAfterTask)) host_.CloseMainWindow();
}

bool Executor::HotkeyReleased(const std::string& entry, System& system) {
    if (entry.size() != 6) return true;
    auto key = ParseWholeInt(entry.substr(3));
    if (key && system.IsKeyDown(*key)) return false;
    if (entry[0] == '1' && system.IsKeyDown(kVkControl)) return false;
    if (entry[1] == '1' && system.IsKeyDown(kVkMenu)) return false;
    if (entry[2] == '1' && system.IsKeyDown(kVkShift)) return false;
    return true;
}

}  // namespace vlm
