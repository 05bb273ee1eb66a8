#pragma once
// Checks that need another user: file rights do not count for root, so the tests run them in a
// child process that gives its rights up first.

#include <functional>
#include <optional>
#include <string>

namespace kistwart::testing {

inline constexpr const char* kNoChildReason =
    "cannot run a child as user 65534 that reaches the scratch directory";

// Runs `check` in a child process and returns what it reported ("" for a pass). With `drop`, and
// when the tests run as root (for whom file rights do not count), the child first becomes user and
// group 65534. No value: it could not, or the scratch directory was out of its reach.
std::optional<std::string> run_in_child(const std::string& scratch, bool drop,
                                        const std::function<std::string()>& check);

}  // namespace kistwart::testing
