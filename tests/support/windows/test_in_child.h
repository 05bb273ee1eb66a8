#pragma once
// The running test again, in a child process of its own: for what a process must do to itself
// (crash, be started with other arguments) while the test looks on. Windows only.

#include <string_view>

namespace kistwart::testing {

// Whether this process is such a child.
bool in_child();

// Runs the current test in a child, with `arguments` after the test's filter on its command line,
// on the same console; returns the child's exit code.
unsigned long run_test_in_child(std::wstring_view arguments = {});

}  // namespace kistwart::testing
