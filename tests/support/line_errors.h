#pragma once
// A table of texts that a reader refuses, each on its line and for its reason (a CSV, a names file).

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace kistwart::testing {

struct LineErrorCase {
  std::string text;
  int line = 0;
  std::string why;
};

// Each text read by `read` throws LineError naming that line and saying that reason.
inline void expect_line_errors(std::initializer_list<LineErrorCase> cases,
                               const std::function<void(std::string_view)>& read) {
  for (const LineErrorCase& c : cases) {
    try {
      read(c.text);
      ADD_FAILURE() << "read without an error: " << c.why;
    } catch (const LineError& error) {
      EXPECT_EQ(error.line(), c.line) << c.why;
      EXPECT_EQ(error.why(), c.why);
    }
  }
}

}  // namespace kistwart::testing
