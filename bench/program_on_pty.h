#pragma once
// The real kistwart binary on a pseudo-terminal of 80x50, editing a scratch copy of the sample
// game: the benchmark plays the terminal, writing input and timing the program's output. The
// binary is this build's, or the one KISTWART_BENCH_BIN names (to measure an earlier one).

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "savegame/base_file.h"
#include "support/temp_dir.h"

namespace kistwart::bench {

using Clock = std::chrono::steady_clock;

// The terminal the program is told it runs in.
struct PtyTerminal {
  std::string term = "xterm-256color";
  std::string colorterm;  // empty: unset, so 16 colours
};

class ProgramOnPty {
 public:
  // Starts `kistwart <savegame>` in a scratch directory holding a copy of examples/GAME_<savegame>.
  explicit ProgramOnPty(int savegame = 1, const PtyTerminal& terminal = {});
  ~ProgramOnPty();  // ends the program if it still runs
  ProgramOnPty(const ProgramOnPty&) = delete;
  ProgramOnPty& operator=(const ProgramOnPty&) = delete;

  void send(std::string_view bytes);
  // Reads output until none has come for `quiet` (or `limit` has passed); returns the bytes read.
  std::size_t settle(Clock::duration quiet, Clock::duration limit = std::chrono::seconds(5));
  // The time from `sent` until the first output, if any arrives by `sent + limit`.
  std::optional<Clock::duration> first_output(Clock::time_point sent, Clock::duration limit);
  // Keeps reading output until the program has ended or `limit` has passed; true if it ended.
  bool wait_for_exit(Clock::duration limit);
  // Writes input `bytes`, then keeps reading output (so the program never blocks) until `until`.
  void send_then_read_until(std::string_view bytes, Clock::time_point until);
  void send_then_read_for(std::string_view bytes, Clock::duration time) {
    send_then_read_until(bytes, Clock::now() + time);
  }

  // Base `n` as the file holds it now.
  BaseRecord base_record(int n) const;

  pid_t pid() const { return pid_; }
  // Every byte the terminal has received so far: after output processing, each LF as CR LF.
  std::size_t bytes_read() const { return bytes_read_; }
  // Those bytes themselves.
  const std::string& output() const { return output_; }

 private:
  // Reads what is there within `timeout`; false on a timeout or the end of the program's side.
  bool read_some(Clock::duration timeout);

  testing::TempDir directory_;
  std::string base_file_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::size_t bytes_read_ = 0;
  std::string output_;
};

}  // namespace kistwart::bench
