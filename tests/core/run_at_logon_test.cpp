#include "core/settings/run_at_logon.h"

#include <gtest/gtest.h>

#include "platform/fakes/fake_system.h"
#include "test_support.h"

namespace vlm {
namespace {

const char kRun[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::string user(const char* name) { return FakeSystem::RegistryPath(RegistryRoot::CurrentUser, kRun, name); }
std::string machine(const char* name) { return FakeSystem::RegistryPath(RegistryRoot::LocalMachine, kRun, name); }

TEST(RunAtLogon, TheCommandIsTheWholeQuotedPathEndingInExe) {
    EXPECT_EQ(RunCommand("C:\\Program Files\\My Tools\\", "vlm"), "\"C:\\Program Files\\My Tools\\vlm.exe\"");
    EXPECT_EQ(RunCommand("D:\\", "timer"), "\"D:\\timer.exe\"");
    EXPECT_EQ(RunCommand("D:\\", "odd.EXE"), "\"D:\\odd.EXE\"");  // not appended twice
}

TEST(RunAtLogon, OnSetsTheUsersValueAndOffDeletesIt) {
    FakeSystem system;
    ErrorRecorder errors;
    ApplyRunAtLogon(system, true, "C:\\Velmora Apps\\", "vlm");
    EXPECT_EQ(system.registry, (std::map<std::string, std::string>{{user("vlm"), "\"C:\\Velmora Apps\\vlm.exe\""}}));
    ApplyRunAtLogon(system, true, "C:\\Velmora Apps\\", "vlm");  // again: nothing changes
    EXPECT_EQ(system.registry.size(), 1u);
    ApplyRunAtLogon(system, false, "C:\\Velmora Apps\\", "vlm");
    EXPECT_TRUE(system.registry.empty());
    ApplyRunAtLogon(system, false, "C:\\Velmora Apps\\", "vlm");  // nothing to delete
    EXPECT_TRUE(errors.errors.empty());
}

TEST(RunAtLogon, TheMachineWideValueOfTheProgramIsRemovedWhenItMayBe) {
    FakeSystem system;
    ErrorRecorder errors;
    system.registry[machine("vlm")] = "\"c:\\velmora apps\\VLM.exe\"";   // left by an earlier version
    system.registry[machine("timer")] = "\"C:\\Elsewhere\\timer.exe\"";  // another program's
    ApplyRunAtLogon(system, true, "C:\\Velmora Apps\\", "vlm");
    EXPECT_FALSE(system.registry.count(machine("vlm")));
    EXPECT_TRUE(system.registry.count(user("vlm")));

    system.registry[machine("timer")] = "\"C:\\Elsewhere\\timer.exe\"";
    ApplyRunAtLogon(system, false, "C:\\Velmora Apps\\", "timer");
    EXPECT_TRUE(system.registry.count(machine("timer")));  // not the one this program would write

    // Without the right to write there, it stays, and nothing is said about it.
    system.registry[machine("vlm")] = "\"C:\\Velmora Apps\\vlm.exe\"";
    system.registryRefused = {RegistryRoot::LocalMachine};
    ApplyRunAtLogon(system, false, "C:\\Velmora Apps\\", "vlm");
    EXPECT_TRUE(system.registry.count(machine("vlm")));
    EXPECT_FALSE(system.registry.count(user("vlm")));
    EXPECT_TRUE(errors.errors.empty());
}

TEST(RunAtLogon, AFailedWriteOfTheUsersValueIsReported) {
    FakeSystem system;
    ErrorRecorder errors;
    system.registryRefused = {RegistryRoot::CurrentUser};
    ApplyRunAtLogon(system, true, "C:\\V\\", "vlm");
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0],
              "The setting \"Run Velmora on system startup\" could not be saved in the registry: Access is denied.");
    EXPECT_TRUE(system.registry.empty());
}

}  // namespace
}  // namespace vlm
