#pragma once
// A scratch directory for a test, removed with everything in it at the end.

#include <cstdint>
#include <string>
#include <vector>

namespace kistwart::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::vector<std::uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool exists(const std::string& path);
void make_directory(const std::string& path);

}  // namespace kistwart::testing
