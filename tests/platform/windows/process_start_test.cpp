#include "platform/process_start.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace kistwart {
namespace {

TEST(WindowsProcessStart, AVariableOfTheEnvironmentInUTF8) {
  ASSERT_NE(::SetEnvironmentVariableW(L"KISTWART_TEST_VARIABLE", L"-C C:\\Users\\J\u00FCrgen\\Spiele \u00DF"), 0);
  EXPECT_EQ(environment_variable("KISTWART_TEST_VARIABLE"), "-C C:\\Users\\J\xC3\xBCrgen\\Spiele \xC3\x9F");
  const std::wstring long_value(1000, L'\u00E4');
  ASSERT_NE(::SetEnvironmentVariableW(L"KISTWART_TEST_VARIABLE", long_value.c_str()), 0);
  EXPECT_EQ(environment_variable("KISTWART_TEST_VARIABLE")->size(), 2000U);
  ASSERT_NE(::SetEnvironmentVariableW(L"KISTWART_TEST_VARIABLE", nullptr), 0);
  EXPECT_EQ(environment_variable("KISTWART_TEST_VARIABLE"), std::nullopt);
}

}  // namespace
}  // namespace kistwart
