// The console given back as it was, after an ordinary end and after a crash while the program's
// screen was up: modes, caret, font, screen buffer and window. The test needs a console that can grow:
// the console window's end-to-end test runs it in one; elsewhere it is skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "platform/process_start.h"
#include "platform/windows/console_system.h"
#include "platform/windows/win32_text.h"
#include "support/windows/test_in_child.h"

namespace kistwart {
namespace {

struct ConsoleState {
  DWORD input_mode = 0;
  DWORD output_mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO screen{};
  CONSOLE_CURSOR_INFO cursor{};
  CONSOLE_FONT_INFOEX font{};

  static ConsoleState now() {
    ConsoleState state;
    ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &state.input_mode);
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::GetConsoleMode(out, &state.output_mode);
    ::GetConsoleScreenBufferInfo(out, &state.screen);
    ::GetConsoleCursorInfo(out, &state.cursor);
    state.font.cbSize = sizeof state.font;
    ::GetCurrentConsoleFontEx(out, FALSE, &state.font);
    return state;
  }
};

// The child's exit code where the console would not grow: nothing was changed to give back.
constexpr unsigned long kKeptItsSize = 3;

bool grew(const ConsoleState& before) {
  const ConsoleState now = ConsoleState::now();
  return now.screen.dwSize.Y != before.screen.dwSize.Y ||
         now.screen.srWindow.Bottom - now.screen.srWindow.Top != before.screen.srWindow.Bottom - before.screen.srWindow.Top;
}

// In the child: the program's screen up, in a font 12 pixels high and grown to 80x50, then the
// way out named by the last argument.
void take_the_console_and_leave() {
  const std::vector<std::string> arguments = program_arguments(0, nullptr);
  const bool crash = arguments.back() == "crash";
  // The filter the program's own one hands the crash on to ends the child at once: no
  // debugger, no box to click away.
  ::SetUnhandledExceptionFilter([](EXCEPTION_POINTERS* crash_record) -> LONG {
    ::TerminateProcess(::GetCurrentProcess(), crash_record->ExceptionRecord->ExceptionCode);
    return EXCEPTION_CONTINUE_SEARCH;
  });
  const ConsoleState before = ConsoleState::now();
  {
    ConsoleSystem console;
    console.request_font_height(12);
    console.size();
    console.request_size();
    console.raw_modes_on();
    console.screen_on();
    if (!grew(before)) ::ExitProcess(kKeptItsSize);
    if (crash) ::RaiseException(EXCEPTION_ILLEGAL_INSTRUCTION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    // As the editor leaves after QUIT.
    console.screen_off();
    console.raw_modes_off();
  }
  ::ExitProcess(0);
}

TEST(WindowsConsole, GivenBackAsItWasAfterAnEndOrACrash) {
  if (testing::in_child()) take_the_console_and_leave();
  DWORD mode = 0;
  if (::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) == 0) {
    GTEST_SKIP() << "standard input is no console here (the console window's test runs this in one)";
  }
  const struct {
    const wchar_t* way_out;
    unsigned long exit_code;
  } cases[] = {{L"quit", 0}, {L"crash", static_cast<unsigned long>(EXCEPTION_ILLEGAL_INSTRUCTION)}};
  for (const auto& c : cases) {
    const ConsoleState before = ConsoleState::now();
    const unsigned long code = testing::run_test_in_child(c.way_out);
    if (code == kKeptItsSize) GTEST_SKIP() << "this console keeps its size: nothing to give back";
    EXPECT_EQ(code, c.exit_code);
    const ConsoleState after = ConsoleState::now();
    const std::string way_out = to_utf8(c.way_out);
    EXPECT_EQ(after.input_mode, before.input_mode) << way_out;
    EXPECT_EQ(after.output_mode, before.output_mode) << way_out;
    EXPECT_EQ(after.cursor.bVisible, before.cursor.bVisible) << way_out;
    EXPECT_EQ(after.font.dwFontSize.Y, before.font.dwFontSize.Y) << way_out;
    EXPECT_EQ(std::wstring(after.font.FaceName), std::wstring(before.font.FaceName)) << way_out;
    EXPECT_EQ(after.screen.dwSize.X, before.screen.dwSize.X) << way_out;
    EXPECT_EQ(after.screen.dwSize.Y, before.screen.dwSize.Y) << way_out;
    EXPECT_EQ(after.screen.srWindow.Right - after.screen.srWindow.Left,
              before.screen.srWindow.Right - before.screen.srWindow.Left) << way_out;
    EXPECT_EQ(after.screen.srWindow.Bottom - after.screen.srWindow.Top,
              before.screen.srWindow.Bottom - before.screen.srWindow.Top) << way_out;
  }
}

}  // namespace
}  // namespace kistwart
