#include "platform/path_check.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "platform/windows/win32_text.h"
#include "support/temp_dir.h"

namespace kistwart {
namespace {

// The system's words as Windows gives them in English, and as wine does.
::testing::AssertionResult is_one_of(const std::string& words, std::string_view windows, std::string_view wine) {
  if (words == windows || words == wine) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << words << "\" is neither \"" << windows << "\" nor \"" << wine << "\"";
}

TEST(WindowsPathCheck, WhatIsNoDirectoryInTheSystemsWords) {
  testing::TempDir dir;
  testing::write_file(dir / "file", {'x'});
  EXPECT_EQ(why_not_a_directory(dir.path()), "");
  EXPECT_EQ(why_not_a_directory(dir / "sp\xC3\xA4ter"), why_not_a_directory(dir / "missing"));
  ASSERT_NE(::CreateDirectoryW(to_utf16(dir / "sp\xC3\xA4ter").c_str(), nullptr), 0);
  EXPECT_EQ(why_not_a_directory(dir / "sp\xC3\xA4ter"), "") << "a name outside ASCII";
  EXPECT_TRUE(is_one_of(why_not_a_directory(dir / "missing"), "The system cannot find the file specified",
                        "File not found"));
  EXPECT_TRUE(is_one_of(why_not_a_directory(dir / "missing/below"), "The system cannot find the path specified",
                        "Path not found"));
  EXPECT_TRUE(is_one_of(why_not_a_directory(dir / "file"), "The directory name is invalid", "Directory name invalid"));
  EXPECT_TRUE(is_one_of(missing_file_words(), "The system cannot find the file specified", "File not found"));
}

}  // namespace
}  // namespace kistwart
