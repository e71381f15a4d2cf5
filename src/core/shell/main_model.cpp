#include "core/shell/main_model.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "base/text_util.h"
#include "core/editors/monitor_settings.h"
#include "core/probes/idle_time.h"
#include "core/config/config_store.h"
#include "core/config/text_table.h"

namespace vlm {

namespace {
bool isMonitor(ScheduleKind k) { return k >= ScheduleKind::MonitorMemory; }
}  // namespace

PanelState PanelFor(ScheduleKind kind) {
    PanelState p;
    p.caption = ScheduleName(kind);
    p.countdownLists = kind == ScheduleKind::Countdown;
    p.idleLists = kind == ScheduleKind::Idle;
    p.onceLists = kind == ScheduleKind::RunningOnce;
    p.hmsLabels = p.countdownLists || p.idleLists;
    p.settingsButton = kind > ScheduleKind::RunningOnce;
    p.taskBoxesEnabled = kind != ScheduleKind::MultiRunningAdvanced;
    return p;
}

RightClickEditor EditorForRightClick(TaskKind kind, bool ctrl, bool shift, bool alt) {
    switch (kind) {
        case TaskKind::Lock:
            return ctrl && !shift && !alt ? RightClickEditor::SetPassword : RightClickEditor::LockPictures;
        case TaskKind::CloseProgram: return RightClickEditor::ClosePrograms;
        case TaskKind::OpenFile: return RightClickEditor::OpenFiles;
        case TaskKind::Reminder: return RightClickEditor::ReminderSetup;
        case TaskKind::TimeSync: return RightClickEditor::TimeSync;
        default: return RightClickEditor::None;
    }
}

ControlStates ControlStatesFor(bool running, ScheduleKind kind) {
    ControlStates s;
    if (!running) {
        s.taskBoxes = kind != ScheduleKind::MultiRunningAdvanced;
        return s;
    }
    s.start = s.about = s.settings = s.release = s.currentTime = s.panelSettings = false;
    s.cancel = true;
    s.trayStart = s.traySelect = s.traySettings = s.trayAbout = false;
    s.trayCancel = true;
    s.floatingColours = false;
    s.scheduleLists = false;
    s.taskBoxes = false;
    return s;
}

MainModel::MainModel(Scheduler& scheduler, Executor& executor, MainView& view, ProgramProbes& probes,
                     ListServices& lists, Prompter& prompter, ConfigFile& config, System& system, Clock& clock,
                     ProgramFlags& flags, const AppSettings& settings)
    : scheduler_(scheduler),
      executor_(executor),
      view_(view),
      probes_(probes),
      lists_(lists),
      prompter_(prompter),
      config_(config),
      system_(system),
      clock_(clock),
      flags_(flags),
      settings_(settings) {}

void MainModel::showLines(const StatusLines& lines) {
    for (int i = 0; i < kStatusLineCount; ++i) {
        if (!lines[i]) continue;
        shownLines_[static_cast<size_t>(i)] = *lines[i];
        view_.SetStatusLine(i, *lines[i]);
    }
}

void MainModel::ShowLiveStatus() { showLines(LiveStatus()); }

bool MainModel::liveStatusWanted() const { return liveVisible_ && !Running() && ShowsLiveStatus(scheduler_.kind); }

void MainModel::SetLiveStatusVisible(bool visible) {
    if (visible == liveVisible_) return;
    liveVisible_ = visible;
    if (liveStatusWanted()) {
        // Nothing was read while the lines were out of sight: the processor and network
        // figures of the first tick would span all that time. A reading now starts the
        // span; their lines stay empty until the tick shows that second's figure. Memory
        // and idle time are figures of the moment and show at once.
        const ScheduleKind kind = scheduler_.kind;
        if (kind == ScheduleKind::MonitorCpu || kind == ScheduleKind::MonitorNetwork) {
            RunStep([&] { (void)LiveStatus(); });
            StatusLines blank;
            blank[0] = "";
            if (kind == ScheduleKind::MonitorNetwork) blank[1] = "";
            showLines(blank);
        } else {
            ShowLiveStatus();
        }
    }
    view_.SetStatusTimer(liveStatusWanted());
}

void MainModel::ShowRunningStatus() {
    showLines(RunningStatus());
    SyncWakeTimer();
}

void MainModel::RunStartupCommand(const std::string& argument) {
    // A command never reaches the automatic start.
    if (!RunCommandLine(argument) && settings_.Flag(SettingsFlag::AutoStartTask)) Start();
}

void MainModel::RunHandedCommand(const std::string& argument) {
    const CommandLine cmd = ParseCommandLine(argument);
    if (Running() && (cmd.type == CommandLine::Type::Task || cmd.type == CommandLine::Type::Start)) {
        // A command that names no task kind could start nothing: it is told as at start-up,
        // and the schedule that runs goes on.
        if (cmd.type == CommandLine::Type::Task && !cmd.task && cmd.scheduleDigit != '4') {
            executor_.CheckSelection(TaskSelection{});
            return;
        }
        Cancel();
    }
    RunStartupCommand(argument);
}

bool MainModel::CloseMonitorKeysReleased() {
    if (!Executor::HotkeyReleased(settings_.Hotkeys[static_cast<int>(TaskKind::CloseMonitor) + 1], system_))
        return false;
    AtOnce(TaskKind::CloseMonitor);
    return true;
}

StatusLines MainModel::LiveStatus() {
    StatusLines lines;
    RunStep([&] { lines = LiveStatusLines(scheduler_.kind, {system_, probes_.cpu, probes_.net, probes_.idle.Current()}, separator_); });
    return lines;
}

StatusLines MainModel::RunningStatus() {
    StatusLines lines = TimerFor(scheduler_.kind) != EvaluationTimer::TmrTask
                            ? MultiRunningTickLines(scheduler_.counters)
                            : RunningStatusLines(scheduler_.kind, scheduler_.counters, probes_.monitor.Reading(), separator_);
    // The line of the time left, which the tray tip repeats.
    if (const std::optional<LocalTime> until = scheduler_.PostponedUntil())
        lines[2] = FormatText(LoadText(Text::PostponedUntil), {PadNumber(until->hour, 2) + ":" + PadNumber(until->minute, 2)});
    return lines;
}

void MainModel::SyncWakeTimer(bool exiting) {
    std::optional<LocalTime> wanted;
    if (!exiting && settings_.WakeForTasks)
        if (const std::optional<LocalTime> next = scheduler_.NextMoment())
            wanted = FromLinearSeconds(LinearSeconds(*next) - 60);
    if (wanted == wakeSet_) return;
    wakeSet_ = wanted;
    System::WakeTimerResult result = System::WakeTimerResult::Off;
    RunStep([&] { result = system_.SetWakeTimer(wanted); });
    if (result == System::WakeTimerResult::Refused && !std::exchange(wakeRefusalTold_, true))
        ReportError(LoadText(Text::WakeTimerRefused));
}

void MainModel::PowerResume() {
    scheduler_.PowerResume();
    SyncWakeTimer();
}

void MainModel::showFields(const ScheduleFields& fields) {
    for (int i = 0; i < kScheduleFieldCount; ++i) {
        if (i == 0)
            SelectScheduleKind(static_cast<ScheduleKind>(fields.positions[0]));
        else
            SetField(static_cast<ScheduleField>(i), fields.positions[i]);
        view_.SetListPosition(i, fields.positions[i]);
    }
}

void MainModel::RestoreMainDefaults() {
    showFields(ScheduleFields{});
    for (int k = 0; k < kTaskKindCount; ++k) {
        view_.SetTaskBox(static_cast<TaskKind>(k), false);
        TaskBoxChanged(static_cast<TaskKind>(k), false);
    }
}

void MainModel::LoadMain() {
    ScheduleFields stored = scheduler_.fields;
    RunStep([&] { LoadScheduleFields(config_, stored); });
    showFields(stored);
    std::vector<std::optional<int>> boxes;
    RunStep([&] { boxes = ReadPacked(config_, ConfigKey::MainCheckBox); });
    for (int i = 0; i < kTaskKindCount && i < static_cast<int>(boxes.size()); ++i) {
        if (!boxes[i] || *boxes[i] > 1) continue;  // a digit the box cannot take
        const bool on = *boxes[i] == 1;
        if (on == scheduler_.selection.Has(static_cast<TaskKind>(i))) continue;  // no change
        view_.SetTaskBox(static_cast<TaskKind>(i), on);
        TaskBoxChanged(static_cast<TaskKind>(i), on);
    }
}

void MainModel::SaveMain() {
    const ConfigFile::Save save(config_);
    RunStep([&] { SaveScheduleFields(config_, scheduler_.fields); });
    RunStep([&] {
        const auto& flags = scheduler_.selection.Flags();
        WritePacked(config_, ConfigKey::MainCheckBox, std::vector<int>(flags.begin(), flags.end()));
    });
}

void MainModel::SelectScheduleKind(ScheduleKind kind) {
    scheduler_.kind = kind;
    scheduler_.fields.Set(ScheduleField::Kind, static_cast<int>(kind));
    view_.ApplyPanel(PanelFor(kind));
    showLines(SelectedKindLines());
    probes_.idle.Select(kind == ScheduleKind::Idle);
    if (liveStatusWanted()) ShowLiveStatus();
    view_.SetStatusTimer(liveStatusWanted());
    ControlStates states = ControlStatesFor(Running(), kind);
    view_.ApplyControlStates(states);
}

void MainModel::SetField(ScheduleField field, int position) {
    if (field == ScheduleField::Kind) {
        if (position >= 0 && position < kScheduleKindCount) SelectScheduleKind(static_cast<ScheduleKind>(position));
        return;
    }
    scheduler_.fields.Set(field, position);
}

void MainModel::TaskBoxChanged(TaskKind kind, bool checked) {
    for (TaskKind cleared : scheduler_.selection.Set(kind, checked)) view_.SetTaskBox(cleared, false);
}

bool MainModel::askToOpenEditor(Text question, ScheduleKind kind) {
    if (prompter_.AskYesNo(LoadText(question))) {
        flags_.ModalDialogOpen = true;
        view_.OpenScheduleEditor(kind);
        flags_.ModalDialogOpen = false;
    }
    return false;
}

bool MainModel::startGeneral() {
    GeneralGrid grid = LoadGeneralGrid(config_);
    auto any = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            if (grid[i]) return true;
        return false;
    };
    const std::optional<Text> question = !any(0, 7)     ? Text::AskSelectDay
                                         : !any(8, 32)  ? Text::AskSelectHour
                                         : !any(33, 93) ? std::optional(Text::AskSelectMinute)
                                                        : std::nullopt;
    if (question) return askToOpenEditor(*question, ScheduleKind::MultiRunningGeneral);
    scheduler_.grid = grid;
    return true;
}

bool MainModel::startAdvanced() {
    constexpr ScheduleKind kind = ScheduleKind::MultiRunningAdvanced;
    std::vector<AdvancedEntry> entries;
    ReadAdvancedList(lists_, AdvancedListPath(lists_.appDir), entries);
    if (entries.empty()) return askToOpenEditor(Text::AskAddAdvancedTask, kind);
    std::vector<AdvancedRunEntry> chosen = CheckedRunEntries(entries);
    if (chosen.empty()) return askToOpenEditor(Text::AskSelectAdvancedTask, kind);
    // One lock check stands for every Lock entry: each would ask the same.
    const bool locks = std::any_of(chosen.begin(), chosen.end(), [](const AdvancedRunEntry& e) {
        return DecodeTaskCode(e.code).task == static_cast<int>(TaskKind::Lock);
    });
    if (locks && !executor_.CheckKind(TaskKind::Lock)) return false;
    if (AllEntriesPast(chosen, clock_.Local())) {
        prompter_.Inform(LoadText(Text::AllEntriesPast));
        return false;
    }
    scheduler_.advanced = std::move(chosen);
    return true;
}

bool MainModel::startMonitor(MonitorParams& params, RunCounters& span) {
    MonitorSettings settings = LoadMonitorSettings(config_, scheduler_.kind);
    MonitorStart start = MonitorStartValues(settings);
    if (scheduler_.kind == ScheduleKind::MonitorProgram && start.params.ProgramName.empty()) {
        if (prompter_.AskYesNo(LoadText(Text::AskMonitorProgram))) {
            flags_.ModalDialogOpen = true;
            view_.OpenScheduleEditor(ScheduleKind::MonitorProgram);
            flags_.ModalDialogOpen = false;
        }
        return false;
    }
    params = start.params;
    span.SpanHours = start.spanHours;
    span.SpanMinutes = start.spanMinutes;
    span.SpanSeconds = start.spanSeconds;
    return true;
}

bool MainModel::Start() {
    // Start may run unattended (at start-up, for a repeat): an error met while its checks
    // load the lists is told afterwards and does not hold the run back.
    ErrorCollector errors;
    const ScheduleKind kind = scheduler_.kind;
    // The advanced entries carry their own task kinds.
    if (kind == ScheduleKind::MultiRunningAdvanced) {
        if (!startAdvanced()) return false;
    } else if (!executor_.CheckSelection(scheduler_.selection)) {
        return false;
    }

    MonitorParams params;
    RunCounters span;
    if (kind == ScheduleKind::MultiRunningGeneral && !startGeneral()) return false;
    if (isMonitor(kind) && !startMonitor(params, span)) return false;

    view_.SetStatusTimer(false);
    // A monitor started while the window was hidden would otherwise compare its first
    // second with whatever the probe read last, or with nothing at all.
    if (isMonitor(kind)) probes_.monitor.Prime(kind);
    scheduler_.BeginRun(params, span);
    if (TimerFor(kind) != EvaluationTimer::TmrTask) showLines(MultiRunningStartLines());
    view_.ApplyControlStates(ControlStatesFor(true, kind));
    view_.SyncEvaluationTimers();
    SyncWakeTimer();
    return true;
}

void MainModel::Cancel() {
    scheduler_.EndRun();
    SyncWakeTimer();
    view_.SyncEvaluationTimers();
    if (liveStatusWanted()) ShowLiveStatus();
    view_.SetStatusTimer(liveStatusWanted());
    view_.ResetTray();
    view_.ApplyControlStates(ControlStatesFor(false, scheduler_.kind));
}

std::optional<HotkeyAction> MainModel::Hotkey(int id) {
    if (flags_.ModalDialogOpen) {
        prompter_.Inform(LoadText(Text::CloseWindowBeforeHotkey));
        return std::nullopt;
    }
    const HotkeyAction action = ActionForHotkey(id);
    if (action != HotkeyAction::AtOnce) return action;
    if (id >= 1 && id <= kTaskKindCount) AtOnce(static_cast<TaskKind>(id - 1));
    return std::nullopt;
}

bool MainModel::ConfirmExit() {
    if (settings_.Flag(SettingsFlag::ExitWithoutConfirm) || !Running()) return true;
    return prompter_.Ask(LoadText(Text::AskExitWhileRunning), PromptIcon::Question, PromptButtons::OkCancel) ==
           PromptAnswer::Ok;
}

void MainModel::CurrentDateTime() {
    const LocalTime now = clock_.Local();
    const std::pair<ScheduleField, int> values[] = {{ScheduleField::OnceDay, now.day - 1},
                                                    {ScheduleField::OnceHour, now.hour},
                                                    {ScheduleField::OnceMinute, now.minute},
                                                    {ScheduleField::OnceSecond, now.second}};
    for (auto [field, position] : values) {
        scheduler_.fields.Set(field, position);
        view_.SetListPosition(static_cast<int>(field), position);
    }
}

void MainModel::ReleaseMemory() {
    view_.SetReleaseBusy(true);
    RunStep([&] {
        const MemoryStatus status = system_.ReadMemoryStatus();
        // One block as large as the physical memory, but never more than is available at
        // this moment: asking for more drives the whole system into paging.
        const std::uint64_t bytes = std::min<std::uint64_t>(status.totalPhys + 1, status.availPhys);
        if (!system_.TouchMemoryBlock(bytes)) ReportError(LoadText(Text::NotEnoughMemory));
    });
    view_.SetReleaseBusy(false);
}

void MainModel::CdDoor(bool open, int entry) {
    if (entry < 0 || entry > static_cast<int>(cdDrives_.size())) return;
    if (entry > 0) {
        RunStep([&] { system_.OpenCDROM(cdDrives_[entry - 1], open); });
        return;
    }
    for (const std::string& drive : cdDrives_) RunStep([&] { system_.OpenCDROM(drive, open); });
}

bool MainModel::RunCommandLine(const std::string& argument) {
    const CommandLine cmd = ParseCommandLine(argument);
    switch (cmd.type) {
        case CommandLine::Type::None: return false;
        case CommandLine::Type::OpenCd:
        case CommandLine::Type::CloseCd: {
            const bool open = cmd.type == CommandLine::Type::OpenCd;
            if (cmd.drives.empty()) {
                CdDoor(open, 0);
                break;
            }
            // Each letter activates every drive entry whose caption begins with it.
            for (char letter : cmd.drives)
                for (size_t i = 0; i < cdDrives_.size(); ++i)
                    if (!cdDrives_[i].empty() && ToUpperAscii(cdDrives_[i].substr(0, 1))[0] == letter)
                        CdDoor(open, static_cast<int>(i) + 1);
            break;
        }
        case CommandLine::Type::Start: Start(); break;
        case CommandLine::Type::AtOnce: AtOnce(cmd.kind); break;
        case CommandLine::Type::Task: {
            for (int i = 0; i < kTaskKindCount; ++i) {
                if (scheduler_.selection.Has(static_cast<TaskKind>(i)))
                    view_.SetTaskBox(static_cast<TaskKind>(i), false);
            }
            scheduler_.selection.Clear();
            if (cmd.task) {
                view_.SetTaskBox(*cmd.task, true);
                TaskBoxChanged(*cmd.task, true);
            }
            if (cmd.scheduleDigit >= '0' && cmd.scheduleDigit <= '8') {
                const auto kind = static_cast<ScheduleKind>(cmd.scheduleDigit - '0');
                view_.SetListPosition(0, static_cast<int>(kind));
                SelectScheduleKind(kind);
            }
            applyTaskFields(scheduler_.kind, CommandFields(cmd, scheduler_.kind));
            Start();
            break;
        }
    }
    return true;
}

void MainModel::applyTaskFields(ScheduleKind kind, const std::vector<std::string>& fields) {
    auto setList = [&](ScheduleField field, size_t index, int offset = 0) {
        if (index >= fields.size()) return;
        auto value = ParseWholeInt(fields[index]);
        if (!value) return;
        if (scheduler_.fields.Set(field, *value + offset))
            view_.SetListPosition(static_cast<int>(field), *value + offset);
    };
    using F = ScheduleField;
    switch (kind) {
        case ScheduleKind::Countdown:
            setList(F::CountdownHours, 0);
            setList(F::CountdownMinutes, 1);
            setList(F::CountdownSeconds, 2);
            break;
        case ScheduleKind::Idle:
            setList(F::IdleHours, 0);
            setList(F::IdleMinutes, 1);
            setList(F::IdleSeconds, 2);
            break;
        case ScheduleKind::RunningOnce:
            setList(F::OnceDay, 0, -1);  // day d is position d - 1
            setList(F::OnceHour, 1);
            setList(F::OnceMinute, 2);
            setList(F::OnceSecond, 3);
            break;
        case ScheduleKind::MultiRunningGeneral: applyGridCommand(fields); break;
        case ScheduleKind::MultiRunningAdvanced: break;
        default: applyMonitorCommand(kind, fields); break;
    }
}

void MainModel::applyGridCommand(const std::vector<std::string>& fields) {
    GeneralGrid grid{};
    auto digitsOf = [&](size_t index) { return index < fields.size() ? fields[index] : std::string(); };
    for (char c : digitsOf(0))
        if (c >= '0' && c <= '7') grid[static_cast<size_t>(c - '0')] = true;
    auto pairs = [&](size_t index, int last, int base, int allFlag) {
        const std::string s = digitsOf(index);
        for (size_t i = 0; i + 2 <= s.size(); i += 2) {
            auto v = ParseWholeInt(s.substr(i, 2));
            if (!v || s[i] == '-' || s[i] == '+' || *v < 0 || *v > last) continue;
            grid[static_cast<size_t>(*v == last ? allFlag : base + *v)] = true;
        }
    };
    pairs(1, 24, 8, 32);   // hours 00-23, 24 = "H&ourly"
    pairs(2, 60, 33, 93);  // minutes 00-59, 60 = "M&inutely"
    RunStep([&] { StoreGeneralGrid(config_, grid); });
}

void MainModel::applyMonitorCommand(ScheduleKind kind, const std::vector<std::string>& fields) {
    MonitorSettings s = LoadMonitorSettings(config_, kind);
    auto position = [&](size_t fieldIndex, size_t listIndex) {
        if (fieldIndex >= fields.size()) return;
        if (auto v = ParseWholeInt(fields[fieldIndex])) s.SetPosition(listIndex, *v);
    };
    auto text = [&](size_t fieldIndex) { return fieldIndex < fields.size() ? fields[fieldIndex] : std::string(); };
    switch (kind) {
        case ScheduleKind::MonitorMemory:  // comparison, kilobytes, h, m, s
            position(0, 3);
            if (fields.size() > 1) s.threshold.text = text(1);
            position(2, 0), position(3, 1), position(4, 2);
            break;
        case ScheduleKind::MonitorCpu:  // comparison, percent, h, m, s
            position(0, 3), position(1, 4), position(2, 0), position(3, 1), position(4, 2);
            break;
        case ScheduleKind::MonitorNetwork:  // direction, comparison, KB/s, h, m, s
            position(0, 3), position(1, 4);
            if (fields.size() > 2) s.threshold.text = text(2);
            position(3, 0), position(4, 1), position(5, 2);
            break;
        default:  // state, h, m, s, program title
            position(0, 3), position(1, 0), position(2, 1), position(3, 2);
            if (fields.size() > 4) s.programName = text(4);
            break;
    }
    RunStep([&] { StoreMonitorSettings(config_, prompter_, s); });
}

}  // namespace vlm
