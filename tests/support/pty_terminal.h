#pragma once
// A pty standing in for the user's terminal in tests of the POSIX terminal backend: what reaches
// its far side, the private modes that output leaves on, and children that run the backend on it
// (a child of its own session, so that the system discards the stops it asks for).

#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/types.h>
#include <termios.h>

namespace kistwart::testing {

// An 80x50 pty; a thread keeps reading what reaches its far side.
class FakeTerminal {
 public:
  FakeTerminal();
  ~FakeTerminal();
  FakeTerminal(const FakeTerminal&) = delete;
  FakeTerminal& operator=(const FakeTerminal&) = delete;

  bool ready() const { return slave_ >= 0; }
  int fd() const { return slave_; }
  // Bytes as the user types them.
  void type(std::string_view bytes);
  // The window's size as the terminal tells it.
  void resize(int rows, int columns);
  // All output so far, once none has come for a while.
  std::string output();
  // All output so far, as it stands.
  std::size_t output_size();
  // The terminal's modes as they are now.
  termios modes() const;

 private:
  void read_until_stopped();

  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;
  std::string output_;
  std::thread reader_;
};

// Whether keys come one by one, unechoed: what the program sets.
bool raw(const termios& modes);

// The private modes a terminal has on after `output`, and every change in order, each DECSET or
// DECRST sequence in brackets: "[+1000]" alone, "[+1000 +1006]" together.
struct Modes {
  std::map<int, bool> on;
  std::vector<std::string> changes;
  bool any_on(std::initializer_list<int> modes) const;
  std::string changes_joined() const;
};
Modes modes_after(std::string_view output);

inline constexpr std::initializer_list<int> kMouseModes = {1000, 1002, 1003, 1005, 1006, 1015};
// Layered, so that a terminal that lacks a later mode still reports clicks: 1000 with the
// alternate screen, 1002 alone, 1003 with the SGR form.
inline constexpr std::string_view kLayers = "[+1049 +1000][+1002][+1003 +1006]";

// How a child ended: "exit 0", "signal 10", or "stopped" (then it was killed).
std::string by_signal(int number);

// Runs `act` in a child of its own session; returns how it ended.
std::string in_child(const std::function<void()>& act);

// Runs `act` in a child of its own session while `meanwhile(child)` runs here; then the child is
// killed, if it still runs.
void beside_child(const std::function<void()>& act, const std::function<void(pid_t)>& meanwhile);

}  // namespace kistwart::testing
