#include <gtest/gtest.h>

#include "platform/process_start.h"
#include "support/windows/test_in_child.h"

namespace kistwart {
namespace {

// The arguments as the system keeps the command line, in UTF-8, whatever the ANSI code page makes
// of them; quotes as the C runtime reads them.
TEST(WindowsProcessStart, TheArgumentsInUTF8) {
  if (testing::in_child()) {
    const std::vector<std::string> arguments = program_arguments(0, nullptr);
    const std::vector<std::string> last(arguments.end() - 3, arguments.end());
    EXPECT_EQ(last, (std::vector<std::string>{"-C", "spiele \xC3\xA4", "Bestand \xC3\x9F.csv"}));
    return;
  }
  EXPECT_EQ(testing::run_test_in_child(L"-C \"spiele \u00E4\" \"Bestand \u00DF.csv\""), 0U);
}

}  // namespace
}  // namespace kistwart
