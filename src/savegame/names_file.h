#pragma once
// A names file: the item names of another edition of the game, one UTF-8 line for each of the 96
// slots, in the order of the built-in catalogues.

#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "savegame/item_catalogue.h"

namespace kistwart {

// What is wrong with a names file, and on which line (from 1).
class NamesFileError : public std::exception {
 public:
  NamesFileError(int line, std::string why) : line_(line), why_(std::move(why)) {}
  int line() const { return line_; }
  const std::string& why() const { return why_; }
  const char* what() const noexcept override { return why_.c_str(); }

 private:
  int line_;
  std::string why_;
};

// The display names of a names file's content: UTF-8 with or without a byte-order mark, LF or
// CRLF line ends, every name at most 27 characters of code page 437. Blank lines after the last
// name are let be; anything else that is wrong throws NamesFileError.
ItemNames read_names_file(std::string_view content);

}  // namespace kistwart
