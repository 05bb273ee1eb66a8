#include "platform/path_check.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kistwart {
namespace {

TEST(PathCheck, WhatIsNoDirectoryInTheSystemsWords) {
  testing::TempDir dir;
  testing::write_file(dir / "file", {'x'});
  EXPECT_EQ(why_not_a_directory(dir.path()), "");
  EXPECT_EQ(why_not_a_directory(dir / "missing"), "No such file or directory");
  EXPECT_EQ(why_not_a_directory(dir / "file"), "Not a directory");
  EXPECT_EQ(why_not_a_directory(dir / "file/below"), "Not a directory");
  EXPECT_EQ(missing_file_words(), "No such file or directory");
}

}  // namespace
}  // namespace kistwart
