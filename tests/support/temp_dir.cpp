#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace kistwart::testing {
namespace {

// Paths are UTF-8 as in the program; plain chars would be the ANSI code page's on Windows.
std::filesystem::path utf8_path(const std::string& path) { return std::u8string(path.begin(), path.end()); }

}  // namespace

TempDir::TempDir() {
  // A directory is made only where none was: a name already taken is never shared.
  std::random_device seed;
  std::mt19937_64 names(seed());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = base / ("kistwart-test-" + std::to_string(names() % 1'000'000'000));
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) {
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);  // as mkdtemp
      const std::u8string name = candidate.u8string();
      path_.assign(name.begin(), name.end());
      return;
    }
    if (error) throw std::runtime_error("cannot make a scratch directory: " + error.message());
  }
  throw std::runtime_error("no free name for a scratch directory");
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests take rights away from files and directories; give them back so everything goes.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(utf8_path(path_), ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(utf8_path(path_), ignored);
}

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(utf8_path(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(utf8_path(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(utf8_path(path), ignored));
}

void make_directory(const std::string& path) { std::filesystem::create_directories(utf8_path(path)); }

}  // namespace kistwart::testing
