#include "core/settings/run_at_logon.h"

#include <gtest/gtest.h>

#include "platform/fakes/memory_registry.h"
#include "test_support.h"

namespace vlm {
namespace {

const char kRun[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

MemoryRegistry::Place user(const char* name) { return {RegistryRoot::CurrentUser, kRun, name}; }
MemoryRegistry::Place machine(const char* name) { return {RegistryRoot::LocalMachine, kRun, name}; }

TEST(RunAtLogon, TheCommandIsTheWholeQuotedPathEndingInExe) {
    EXPECT_EQ(RunCommand("C:\\Program Files\\My Tools\\", "vlm"), "\"C:\\Program Files\\My Tools\\vlm.exe\"");
    EXPECT_EQ(RunCommand("D:\\", "timer"), "\"D:\\timer.exe\"");
    EXPECT_EQ(RunCommand("D:\\", "odd.EXE"), "\"D:\\odd.EXE\"");  // not appended twice
}

TEST(RunAtLogon, OnSetsTheUsersValueAndOffDeletesIt) {
    MemoryRegistry registry;
    ErrorRecorder errors;
    ApplyRunAtLogon(registry, true, "C:\\Velmora Apps\\", "vlm");
    EXPECT_EQ(registry.values, (std::map<MemoryRegistry::Place, MemoryRegistry::Value>{
                                   {user("vlm"), std::string("\"C:\\Velmora Apps\\vlm.exe\"")}}));
    ApplyRunAtLogon(registry, true, "C:\\Velmora Apps\\", "vlm");  // again: nothing changes
    EXPECT_EQ(registry.values.size(), 1u);
    ApplyRunAtLogon(registry, false, "C:\\Velmora Apps\\", "vlm");
    EXPECT_TRUE(registry.values.empty());
    ApplyRunAtLogon(registry, false, "C:\\Velmora Apps\\", "vlm");  // nothing to delete
    EXPECT_TRUE(errors.errors.empty());
}

TEST(RunAtLogon, TheMachineWideValueOfTheProgramIsRemovedWhenItMayBe) {
    MemoryRegistry registry;
    ErrorRecorder errors;
    registry.values[machine("vlm")] = std::string("\"c:\\velmora apps\\VLM.exe\"");  // left by an earlier version
    registry.values[machine("timer")] = "\"C:\\Elsewhere\\timer.exe\"";              // another program's
    ApplyRunAtLogon(registry, true, "C:\\Velmora Apps\\", "vlm");
    EXPECT_FALSE(registry.values.count(machine("vlm")));
    EXPECT_TRUE(registry.values.count(user("vlm")));

    registry.values[machine("timer")] = "\"C:\\Elsewhere\\timer.exe\"";
    ApplyRunAtLogon(registry, false, "C:\\Velmora Apps\\", "timer");
    EXPECT_TRUE(registry.values.count(machine("timer")));  // not the one this program would write

    // Without the right to write there, it stays, and nothing is said about it.
    registry.values[machine("vlm")] = "\"C:\\Velmora Apps\\vlm.exe\"";
    registry.refused = {RegistryRoot::LocalMachine};
    ApplyRunAtLogon(registry, false, "C:\\Velmora Apps\\", "vlm");
    EXPECT_TRUE(registry.values.count(machine("vlm")));
    EXPECT_FALSE(registry.values.count(user("vlm")));
    EXPECT_TRUE(errors.errors.empty());
}

TEST(RunAtLogon, AFailedWriteOfTheUsersValueIsReported) {
    MemoryRegistry registry;
    ErrorRecorder errors;
    registry.refused = {RegistryRoot::CurrentUser};
    ApplyRunAtLogon(registry, true, "C:\\V\\", "vlm");
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0],
              "The setting \"Run Velmora on system startup\" could not be saved in the registry: Access is denied.");
    EXPECT_TRUE(registry.values.empty());
}

}  // namespace
}  // namespace vlm
