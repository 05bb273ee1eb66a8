#include "support/windows/test_in_child.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "platform/windows/win32_text.h"

namespace kistwart::testing {
namespace {

constexpr const wchar_t* kChildVariable = L"KISTWART_TEST_CHILD";

}  // namespace

bool in_child() { return ::GetEnvironmentVariableW(kChildVariable, nullptr, 0) != 0; }

unsigned long run_test_in_child(std::wstring_view arguments) {
  wchar_t program[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::wstring command = L"\"" + std::wstring(program, length) + L"\" --gtest_brief=1 --gtest_filter=" +
                         to_utf16(std::string(test->test_suite_name()) + "." + test->name());
  if (!arguments.empty()) command += L" " + std::wstring(arguments);
  // The child has the variable from this process's environment, which keeps it for no longer.
  ::SetEnvironmentVariableW(kChildVariable, L"1");
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION child{};
  const bool started = ::CreateProcessW(program, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                                        &child) != 0;
  ::SetEnvironmentVariableW(kChildVariable, nullptr);
  if (!started) {
    ADD_FAILURE() << "cannot start the child: " << system_words_of(::GetLastError());
    return ~0UL;
  }
  ::WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(child.hProcess, &code);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  return code;
}

}  // namespace kistwart::testing
