// How the cost of the advanced task list grows with its length: reading mta.txt, one
// second's evaluation of the running schedule, AllEntriesPast, and (on Windows) opening the
// advanced editor. Each figure is the median of several rounds.
//
// Usage: bench_calendar [rounds]   (default 7)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/editors/advanced_list.h"
#include "core/scheduling/calendar.h"
#include "core/scheduling/scheduler.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_file_helpers.h"
#include "platform/fakes/latin1_code_page.h"
#include "platform/fakes/memory_config_file.h"
#include "platform/fakes/memory_file_store.h"
#include "platform/fakes/scripted_file_dialogs.h"
#include "platform/fakes/scripted_prompter.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/win32/file_helpers.h"
#include "platform/win32/win_file_store.h"
#include "ui/editors/advanced_editor_dialog.h"
#endif

using namespace vlm;

namespace {

using SteadyClock = std::chrono::steady_clock;

double msSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times a step over several rounds; the median in milliseconds.
double timed(int rounds, const std::function<void()>& step) {
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto start = SteadyClock::now();
        step();
        ms.push_back(msSince(start));
    }
    return median(ms);
}

// A list as users build it: every kind of field, one value or every value, a quarter of the
// entries with settings. Future ones lie after 2026 (a third of them every year); past ones
// in 2000-2025, so that AllEntriesPast has to look at every one of them.
std::vector<AdvancedEntry> makeEntries(int count, bool future) {
    std::mt19937 rng(4711);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<AdvancedEntry> entries;
    for (int i = 0; i < count; ++i) {
        EntryBoxes b;
        if (future)
            b.year = pick(3) == 0 ? "Yearly" : std::to_string(2027 + pick(5));
        else
            b.year = std::to_string(2000 + pick(26));
        b.positions = {pick(13), pick(39), pick(25), pick(61), pick(61), pick(12)};
        const bool settings = IsSettingsBearing(b.positions[5]);
        entries.push_back({pick(5) != 0, settings ? pick(65536) : 0, EntryText(b)});
    }
    return entries;
}

// The main window as the evaluator sees it: nothing to do.
class QuietHost : public ScheduleHost, public TaskPerformer, public EntrySettings {
public:
    void PressStart() override {}
    void PressCancel() override {}
    void CloseMainWindow() override {}
    void PerSecondTrayUpdate() override {}
    void WriteRunningStatus() override {}
    int ShowPreTaskReminder(int) override { return kReminderOk; }
    void ShowMissedReminder(const LocalTime&) override {}
    bool PerformTask(TaskKind) override {
        ++performed;
        return true;
    }
    void Begin(const std::string&) override {}
    void End() override {}
    long performed = 0;
};

struct Row {
    int entries;
    double load, second, past, editor, close;
};

Row measure(int count, int rounds) {
    Row row{count, 0, 0, 0, -1, -1};
    const std::vector<AdvancedEntry> entries = makeEntries(count, true);
    const std::string content = FormatAdvancedList(entries);

    ScriptedPrompter prompter;
    MemoryConfigFile config;
    ScriptedFileDialogs dialogs;
    PerEntryState perEntry;
    Latin1CodePage ansi;
#ifdef _WIN32
    WinFileHelpers helpers;
    // A real folder and the real file functions.
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string appDir = std::string(temp) + "vlm-bench-calendar-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(appDir.c_str(), nullptr);
    WinFileStore files;
#else
    const std::string appDir = "C:\\App\\";
    MemoryFileStore files;
    FakeFileHelpers helpers;
#endif
    files.Write(appDir + "mta.txt", content);
    ListServices lists{files, prompter, config, helpers, dialogs, perEntry, appDir, ansi};

    std::vector<AdvancedEntry> loaded;
    row.load = timed(rounds, [&] {
        loaded.clear();
        ReadAdvancedList(lists, AdvancedListPath(appDir), loaded);
    });
    if (loaded.size() != entries.size()) std::fprintf(stderr, "loaded %zu of %d entries\n", loaded.size(), count);

    // One second's evaluation: a thousand seconds of the running schedule, per second.
    const std::vector<AdvancedRunEntry> run = CheckedRunEntries(loaded);
    FakeClock clock({2026, 12, 15, 10, 0, 0, 500});
    QuietHost host;
    ProgramFlags flags;
    AppSettings settings = AppSettings::Defaults();
    Scheduler scheduler(host, host, clock, flags, settings, {nullptr, nullptr, &host});
    scheduler.kind = ScheduleKind::MultiRunningAdvanced;
    scheduler.advanced = run;
    scheduler.BeginRun();
    constexpr int kSeconds = 1000;
    row.second = timed(rounds,
                       [&] {
                           for (int i = 0; i < kSeconds; ++i) {
                               clock.Advance(1000);
                               scheduler.OnTimer();
                           }
                       }) /
                 kSeconds;
    if (!scheduler.Running()) std::fprintf(stderr, "the schedule stopped\n");

    // The longest answer: every entry past, so each one is looked at.
    const std::vector<AdvancedRunEntry> past = CheckedRunEntries(makeEntries(count, false));
    row.past = timed(rounds, [&] {
        if (!AllEntriesPast(past, clock.Local())) std::fprintf(stderr, "an entry is not past\n");
    });

#ifdef _WIN32
    // Opening the editor: the window made, the list read and the first screen painted; and
    // closing it, which removes its working folder.
    std::vector<double> opening, closing;
    for (int i = 0; i < rounds; ++i) {
        AdvancedEditorDialog dialog(lists, clock, settings, [](HWND, TaskKind) {});
        auto start = SteadyClock::now();
        HWND hwnd = dialog.CreateModeless(nullptr);
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        UpdateWindow(hwnd);
        opening.push_back(msSince(start));
        if (SendDlgItemMessageA(hwnd, kAdvancedListId, LB_GETCOUNT, 0, 0) != count)
            std::fprintf(stderr, "the editor shows a different count\n");
        start = SteadyClock::now();
        DestroyWindow(hwnd);
        closing.push_back(msSince(start));
    }
    row.editor = median(opening);
    row.close = median(closing);
    DeleteFileA((appDir + "mta.txt").c_str());
    RemoveDirectoryA((appDir + "Multi-Running(advanced)\\temp").c_str());
    RemoveDirectoryA((appDir + "Multi-Running(advanced)").c_str());
    RemoveDirectoryA(appDir.c_str());
#endif
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::printf("%8s %14s %18s %18s %14s %14s\n", "entries", "load mta.txt", "one second", "AllEntriesPast",
                "open editor", "close editor");
    for (int count : {100, 1000, 10000}) {
        const Row r = measure(count, rounds);
        char editor[32] = "-", close[32] = "-";
        if (r.editor >= 0) std::snprintf(editor, sizeof editor, "%.1f ms", r.editor);
        if (r.close >= 0) std::snprintf(close, sizeof close, "%.1f ms", r.close);
        std::printf("%8d %11.2f ms %15.4f ms %15.4f ms %14s %14s\n", r.entries, r.load, r.second, r.past, editor,
                    close);
        std::fflush(stdout);
    }
    return 0;
}
