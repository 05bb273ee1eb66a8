#pragma once
// The failures the program can end with, and the exceptions that carry them to the entry.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace kistwart {

// Numbered as the classic BASIC runtime numbers them; the number shows in the report's address.
enum class ErrorCode : int {
  kOutOfData = 4,
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kTypeMismatch = 13,
  kDeviceFault = 25,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The text the standard error report shows, e.g. "Path not found".
std::string_view message(ErrorCode code);

// A failing operation. Only the entry catches it: it runs the standard error report and ends with 255.
// The detail says, in plain words, what was being done, on which path, and the system's own words
// for the failure ("cannot open GAME_9 in /home/player/ufo: No such file or directory").
class RuntimeError : public std::exception {
 public:
  explicit RuntimeError(ErrorCode code, std::string detail = {}) : code_(code), detail_(std::move(detail)) {}
  ErrorCode code() const { return code_; }
  const std::string& detail() const { return detail_; }
  const char* what() const noexcept override;

 private:
  ErrorCode code_;
  std::string detail_;
};

// The system's words for an error number, as strerror gives them.
std::string system_words(int error_number);

// What is wrong on a line of a text the user gave the program (a names file, a CSV to import):
// the line, counted from 1, and why in plain words.
class LineError : public std::exception {
 public:
  LineError(int line, std::string why) : line_(line), why_(std::move(why)) {}
  int line() const { return line_; }
  const std::string& why() const { return why_; }
  const char* what() const noexcept override { return why_.c_str(); }

 private:
  int line_;
  std::string why_;
};

// A terminating signal noticed at a wait: the entry restores the terminal and ends with 128 + signal.
class SignalEnd : public std::exception {
 public:
  explicit SignalEnd(int signal_number) : signal_(signal_number) {}
  int signal_number() const { return signal_; }
  int exit_code() const { return 128 + signal_; }
  const char* what() const noexcept override { return "ended by a signal"; }

 private:
  int signal_;
};

}  // namespace kistwart
