#include "platform/win32/helper_library.h"

#include <gtest/gtest.h>

#include "core/test_support.h"
#include "support/process.h"
#include "support/scratch.h"

namespace vlm {
namespace {

// vlm.dll and the program it is asked to start, as the build puts them.
const std::string kLibrary = test::BuiltProgram("vlm.dll");
const std::string kStartedProgram = test::ThisExeFolder() + "started_program.exe";

void PumpFor(DWORD ms) {
    DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < ms) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(10);
    }
}

TEST(HelperLibrary, OpensAProgramInTheGivenFolderWithoutWaitingForIt) {
    std::string folder = test::NewScratchFolder("open");
    folder.pop_back();  // the working folder as the executor passes it: no trailing backslash
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "VelmoraStartedProgramRelease");
    ASSERT_NE(release, nullptr);
    HelperLibrary library(kLibrary);
    ErrorRecorder errors;

    DWORD before = GetTickCount();
    EXPECT_TRUE(library.diyOpenFile(nullptr, kStartedProgram, folder));
    DWORD took = GetTickCount() - before;

    // The program only ends when released, so a call that waited for it would take 10 s.
    EXPECT_LT(took, 5000u);
    const std::string note = folder + "\\started.txt";
    for (int i = 0; i < 200 && !test::FileExists(note); ++i) Sleep(50);
    EXPECT_EQ(test::ReadWholeFile(note), folder);
    SetEvent(release);
    CloseHandle(release);
    EXPECT_TRUE(errors.errors.empty());
}

TEST(HelperLibrary, AFileTheShellCannotOpenIsReported) {
    HelperLibrary library(kLibrary);
    ErrorRecorder errors;
    std::string missing = test::NewScratchFolder("open") + "missing.exe";
    EXPECT_FALSE(library.diyOpenFile(nullptr, missing, ""));
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].find(missing), std::string::npos);
}

TEST(HelperLibrary, TheHooksNoteTheTimeOfTheLatestInput) {
    HelperLibrary library(kLibrary);
    ErrorRecorder errors;
    DWORD before = GetTickCount();
    ASSERT_TRUE(library.StartHook());
    auto started = library.GetLastInputTime();
    ASSERT_TRUE(started.has_value());
    // Before any input the start counts as the latest input.
    EXPECT_GE(*started, before);
    EXPECT_LE(*started, GetTickCount());

    PumpFor(100);
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dwFlags = MOUSEEVENTF_MOVE;
    move.mi.dx = 1;
    DWORD sent = GetTickCount();
    ASSERT_EQ(SendInput(1, &move, sizeof move), 1u);
    PumpFor(100);
    auto later = library.GetLastInputTime();
    ASSERT_TRUE(later.has_value());
    EXPECT_GE(*later, sent);

    library.StopHook();
    PumpFor(50);
    DWORD afterStop = *library.GetLastInputTime();
    move.mi.dx = -1;
    SendInput(1, &move, sizeof move);
    PumpFor(100);
    EXPECT_EQ(*library.GetLastInputTime(), afterStop);
    EXPECT_TRUE(errors.errors.empty());
}

TEST(HelperLibrary, AMissingLibraryOrFunctionIsReportedNotFatal) {
    ErrorRecorder errors;
    HelperLibrary missing(test::NewScratchFolder("nodll") + "vlm.dll");
    EXPECT_FALSE(missing.diyOpenFile(nullptr, kStartedProgram, ""));
    EXPECT_FALSE(missing.StartHook());
    EXPECT_EQ(missing.GetLastInputTime(), std::nullopt);
    missing.StopHook();
    ASSERT_EQ(errors.errors.size(), 4u);
    EXPECT_NE(errors.errors[0].find("vlm.dll"), std::string::npos);

    // A library without the functions: each missing name is reported.
    errors.errors.clear();
    HelperLibrary wrong("kernel32.dll");
    EXPECT_FALSE(wrong.diyOpenFile(nullptr, kStartedProgram, ""));
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].find("diyOpenFile"), std::string::npos);
}

}  // namespace
}  // namespace vlm
