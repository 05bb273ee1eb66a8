/*
 * Forks a child that can give up root, runs a check there and sends its report back through a
 * pipe. The exit status tells a check that could not be run from one that ran.
 */
#include "support/child.h"

#include <cerrno>
#include <exception>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kistwart::testing {

std::optional<std::string> run_in_child(const std::string& scratch, bool drop,
                                        const std::function<std::string()>& check) {
  constexpr int kNoChild = 3;
  constexpr gid_t kNobody = 65534;
  int channel[2];
  if (::pipe(channel) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(channel[0]);
    ::close(channel[1]);
    return "fork failed";
  }
  if (child == 0) {
    ::close(channel[0]);
    // The order matters: once the user is changed, the process no longer has the right to change
    // its groups.
    if (drop && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(kNoChild);
    }
    if (::access(scratch.c_str(), X_OK) != 0) ::_exit(kNoChild);
    std::string report;
    // An exception must not leave this block, or the child would go on running the caller's code
    // as a second test process.
    try {
      report = check();
    } catch (const std::exception& error) {
      report = std::string("unexpected ") + error.what();
    }
    const char* at = report.data();
    for (std::size_t left = report.size(); left > 0;) {
      const ssize_t put = ::write(channel[1], at, left);
      if (put <= 0) break;
      at += put;
      left -= static_cast<std::size_t>(put);
    }
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string report;
  char buffer[256];
  // The report is read to its end before waitpid, since a child blocked on a full pipe would never
  // exit.
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    report.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoChild) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended abnormally";
  return report;
}

}  // namespace kistwart::testing
