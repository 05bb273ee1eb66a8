/*
 * Builds a span of a row cell by cell, both ends included; first > last gives an empty string.
 */
#include "support/rig.h"

#include "platform/cp437.h"

namespace kistwart::testing {

std::string Rig::text(int r, int first, int last) const {
  std::string out;
  for (int column = first; column <= last; ++column) out += cp437_glyph(devices.console.cell(r, column).ch);
  return out;
}

}  // namespace kistwart::testing
