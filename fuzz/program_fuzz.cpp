// Drives the whole editor (start-up, the editing loop, the closing screen) on a fuzzed BASE.DAT,
// with fuzzed terminal input read through the real decoder into the keys and the mouse, and checks
// what the file holds afterwards: every name and every carried byte as it was, and no count that
// was within 0-255 outside it.
//
// The input: two bytes (little-endian) give the length of the file's part, which follows; the
// rest is the terminal's input, one wait's bytes between two 0xFF bytes (no UTF-8 has them).

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "app/entry.h"
#include "platform/input/input_decoder.h"
#include "savegame/base_file.h"
#include "support/scripted_backend.h"

namespace {

using kistwart::Decoded;
using kistwart::Devices;
using kistwart::kBaseCount;
using kistwart::kRecordSize;

constexpr std::size_t kFileBytes = kBaseCount * kRecordSize;
constexpr std::size_t kLongestFile = kFileBytes + 64;  // a little beyond the records too
constexpr std::uint8_t kNextWait = 0xFF;
// Enough to leave from anywhere: a question asked once, typing, an overlay, a pause that drops
// keys, the closing screen and the error report's key.
constexpr int kEscapesAtTheEnd = 16;

// Where the runs keep their savegame: memory where the system has it, so that syncs cost nothing.
// One folder a fuzzing process; those of processes gone (a finding ends one at once) are removed.
const std::filesystem::path& scratch() {
  static const std::filesystem::path path = [] {
    const std::string prefix = "kistwart-program-fuzz-";
    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::exists(shm) ? shm : std::filesystem::temp_directory_path();
    for (const auto& entry : std::filesystem::directory_iterator(base)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) != 0) continue;
      const int owner = std::atoi(name.c_str() + prefix.size());
      if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH) std::filesystem::remove_all(entry.path());
    }
    auto dir = base / (prefix + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::atexit([] { std::filesystem::remove_all(scratch()); });
    return dir;
  }();
  return path;
}

void check(bool condition) {
  if (!condition) __builtin_trap();
}

std::vector<std::uint8_t> read_all(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::uint8_t chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
  }
  return bytes;
}

void write_all(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  check(f != nullptr);
  check(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
  std::fclose(f);
}

// One wait's bytes, as the terminal system decodes them: whole sequences, the stream's state
// carried from wait to wait, and at the end what waits for more taken as it stands once the
// lone-Escape deadline has passed.
kistwart::ScriptedBackend::Step decoded(std::vector<std::uint8_t> bytes, kistwart::InputState& state) {
  return [bytes = std::move(bytes), &state](Devices& devices) {
    std::span<const std::uint8_t> rest(bytes);
    while (!rest.empty()) {
      Decoded d = kistwart::decode_input(rest, false, state);
      if (d.kind == Decoded::Kind::kNeedMore) d = kistwart::decode_input(rest, true, state);
      state = d.state;
      if (d.kind == Decoded::Kind::kKey) devices.keys.push(d.key);
      if (d.kind == Decoded::Kind::kMouse) devices.mouse.report(d.mouse);
      rest = rest.subspan(std::max<std::size_t>(d.length, 1));
    }
  };
}

std::int16_t count_at(const std::vector<std::uint8_t>& file, std::size_t record, int item) {
  const std::size_t at = record * kRecordSize + 96 + 2 * static_cast<std::size_t>(item);
  return static_cast<std::int16_t>(file[at] | file[at + 1] << 8);
}

// Names, facilities and tails as they were; a count within 0-255 stays so; beyond the records
// nothing changed. Both are taken as zeros where the file ends before the records do.
void check_file(std::vector<std::uint8_t> before, std::vector<std::uint8_t> after) {
  const std::size_t size = std::max({before.size(), after.size(), kFileBytes});
  before.resize(size);
  after.resize(size);
  for (std::size_t record = 0; record < kBaseCount; ++record) {
    const std::size_t at = record * kRecordSize;
    for (std::size_t i = 0; i < 96; ++i) check(before[at + i] == after[at + i]);  // name, facilities
    for (std::size_t i = kRecordSize - 4; i < kRecordSize; ++i) check(before[at + i] == after[at + i]);
    for (int item = 0; item < 96; ++item) {
      const std::int16_t was = count_at(before, record, item);
      const std::int16_t is = count_at(after, record, item);
      if (was >= 0 && was <= 255) check(is >= 0 && is <= 255);
    }
  }
  for (std::size_t i = kFileBytes; i < size; ++i) check(before[i] == after[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  if (input.size() < 2) return 0;
  const std::size_t file_part = std::min<std::size_t>(input[0] | input[1] << 8, kLongestFile);
  input = input.subspan(2);
  const std::span<const std::uint8_t> file = input.first(std::min(file_part, input.size()));
  input = input.subspan(file.size());

  const std::filesystem::path game = scratch() / "GAME_1";
  std::filesystem::remove_all(game);
  std::filesystem::create_directory(game);
  write_all(game / "BASE.DAT", file);
  const std::vector<std::uint8_t> before(file.begin(), file.end());

  Devices devices;
  kistwart::ScriptedBackend script(devices);
  kistwart::InputState state = kistwart::InputState::kReady;
  for (std::size_t from = 0; from <= input.size();) {
    std::size_t to = from;
    while (to < input.size() && input[to] != kNextWait) ++to;
    const auto wait = input.subspan(from, to - from);
    script.then(decoded({wait.begin(), wait.end()}, state));
    from = to + 1;
  }
  // Pressed as a user presses them, each a new press: only such an Escape answers the question.
  for (int i = 0; i < kEscapesAtTheEnd; ++i) {
    script.then_after(kistwart::ScriptedBackend::kDeliberateGap, [](Devices& d) {
      d.mouse.report({kistwart::MouseReport::Kind::kRelease, kistwart::MouseReport::Button::kNone, 1, 1});
      d.keys.push(kistwart::Key::escape());
    });
  }
  kistwart::Platform platform(devices, script);
  kistwart::Options options;
  options.directory = scratch().string();
  try {
    kistwart::run(platform, options, "1");
  } catch (const kistwart::ScriptEnded&) {
    check(false);  // it did not end though Escape was pressed again and again
  }
  check(!script.full_screen());
  check_file(before, read_all(game / "BASE.DAT"));
  std::filesystem::remove_all(game);
  return 0;
}
