#include "platform/win32/helper_library.h"

#include <gtest/gtest.h>

#include "core/test_support.h"
#include "support/process.h"
#include "support/scratch.h"
#include "support/wait.h"

namespace vlm {
namespace {

// vlm.dll and the program it is asked to start, as the build puts them.
const std::string kLibrary = test::BuiltProgram("vlm.dll");
const std::string kStartedProgram = test::ThisExeFolder() + "started_program.exe";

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
    test::Poll([&] { return test::FileExists(note); }, 10000);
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

TEST(HelperLibrary, AMissingLibraryOrFunctionIsReportedNotFatal) {
    ErrorRecorder errors;
    HelperLibrary missing(test::NewScratchFolder("nodll") + "vlm.dll");
    EXPECT_FALSE(missing.diyOpenFile(nullptr, kStartedProgram, ""));
    EXPECT_FALSE(missing.diyOpenFile(nullptr, kStartedProgram, ""));
    ASSERT_EQ(errors.errors.size(), 2u);  // at each call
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
