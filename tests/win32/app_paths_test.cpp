#include "platform/win32/app_paths.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

TEST(AppPaths, FolderOfTheExecutableAndItsBaseName) {
    std::string dir = AppDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '\\');
    EXPECT_EQ(ExeBaseName(), "win32_tests");
    EXPECT_EQ(ConfigFilePath(".ini"), dir + "win32_tests.ini");
}

}  // namespace
}  // namespace vlm
