// A crash while the console is the program's gives it back as it was: modes, screen, caret, window.
// The test needs a console: wine_editor runs it in one (tmux); where there is none, it is skipped.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/windows/console_system.h"
#include "support/windows/test_in_child.h"

namespace kistwart {
namespace {

struct ConsoleState {
  DWORD input_mode = 0;
  DWORD output_mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO screen{};
  CONSOLE_CURSOR_INFO cursor{};

  static ConsoleState now() {
    ConsoleState state;
    ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &state.input_mode);
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::GetConsoleMode(out, &state.output_mode);
    ::GetConsoleScreenBufferInfo(out, &state.screen);
    ::GetConsoleCursorInfo(out, &state.cursor);
    return state;
  }
};

TEST(WindowsConsoleCrash, GivesTheConsoleBackAsItWas) {
  if (testing::in_child()) {
    // The filter the program's own one hands the crash on to ends the child at once: no
    // debugger, no box to click away.
    ::SetUnhandledExceptionFilter([](EXCEPTION_POINTERS* crash) -> LONG {
      ::TerminateProcess(::GetCurrentProcess(), crash->ExceptionRecord->ExceptionCode);
      return EXCEPTION_CONTINUE_SEARCH;
    });
    ConsoleSystem console;
    console.size();
    console.request_size();
    console.raw_modes_on();
    console.screen_on();
    ::RaiseException(EXCEPTION_ILLEGAL_INSTRUCTION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    return;
  }
  DWORD mode = 0;
  if (::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) == 0) {
    GTEST_SKIP() << "standard input is no console here (wine_editor runs this test in one)";
  }
  const ConsoleState before = ConsoleState::now();
  EXPECT_EQ(testing::run_test_in_child(), static_cast<unsigned long>(EXCEPTION_ILLEGAL_INSTRUCTION));
  const ConsoleState after = ConsoleState::now();
  EXPECT_EQ(after.input_mode, before.input_mode);
  EXPECT_EQ(after.output_mode, before.output_mode);
  EXPECT_EQ(after.cursor.bVisible, before.cursor.bVisible);
  EXPECT_EQ(after.screen.dwSize.X, before.screen.dwSize.X);
  EXPECT_EQ(after.screen.dwSize.Y, before.screen.dwSize.Y);
  EXPECT_EQ(after.screen.srWindow.Bottom - after.screen.srWindow.Top,
            before.screen.srWindow.Bottom - before.screen.srWindow.Top);
}

}  // namespace
}  // namespace kistwart
