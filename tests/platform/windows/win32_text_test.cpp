#include "platform/windows/win32_text.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "platform/windows/text_output.h"
#include "support/temp_dir.h"

namespace kistwart {
namespace {

// The system's words for an error, fixed: in English as Windows words them, and as wine does.
TEST(Win32Text, TheSystemsWordsWithoutTheirFullStop) {
  const struct {
    DWORD error;
    std::string_view windows, wine;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified", "File not found"},
      {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified", "Path not found"},
      {ERROR_ACCESS_DENIED, "Access is denied", "Access denied"},
      {ERROR_DISK_FULL, "There is not enough space on the disk", "Disk full"},
  };
  for (const auto& c : cases) {
    const std::string words = system_words_of(c.error);
    EXPECT_TRUE(words == c.windows || words == c.wine) << c.error << ": \"" << words << "\"";
  }
  EXPECT_EQ(system_words_of(0x2FFFFFFF), "error 805306367") << "a number the system has no words for";
}

TEST(Win32Text, UTF8AndUTF16BothWays) {
  const std::string text = "Spielst\xC3\xA4nde Stra\xC3\x9F" "e \xF0\x9F\x9A\x80";  // ä, ß and a rocket
  const std::wstring wide = L"Spielst\u00E4nde Stra\u00DFe \U0001F680";
  EXPECT_EQ(to_utf16(text), wide);
  EXPECT_EQ(to_utf8(wide), text);
  EXPECT_EQ(to_utf16(""), L"");
}

// A file or a pipe takes the program's UTF-8 and LF as they are; only a console takes UTF-16.
TEST(Win32Text, AFileTakesTheBytesAsTheyAre) {
  testing::TempDir dir;
  const std::string path = dir / "out.txt";
  HANDLE file = ::CreateFileW(to_utf16(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const std::string text = "GAME_1\t1\tR\xC3\xA4" "ume\n";
  EXPECT_TRUE(write_text(file, text));
  ::CloseHandle(file);
  const std::vector<std::uint8_t> bytes = testing::read_file(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
}

}  // namespace
}  // namespace kistwart
