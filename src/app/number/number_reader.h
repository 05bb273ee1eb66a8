#pragma once
// Reading a number from text as the savegame argument is read.

#include <string_view>

namespace kistwart {

// The value of `text` read as a number, rounded to single precision. Throws RuntimeError with
// kOverflow or kTypeMismatch.
float read_number(std::string_view text);

// The same value before the rounding to single precision (double precision; may throw likewise).
double read_number_double(std::string_view text);

}  // namespace kistwart
