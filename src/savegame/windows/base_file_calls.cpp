// The transfers on an open file, in Win32 calls at explicit offsets, and the steps of a
// whole-file replace.
#include "savegame/base_file_calls.h"

#include <windows.h>

#include "platform/windows/win32_text.h"
#include "savegame/path_parts.h"

namespace kistwart::file_calls {
namespace {

HANDLE handle_of(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

// Splits the 64-bit offset into the two 32-bit halves Win32 takes: 0x100000010 gives Offset 0x10
// and OffsetHigh 1. The rest stays zero, so no event is attached.
OVERLAPPED at_offset(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

int last_error() { return static_cast<int>(::GetLastError()); }

constexpr int kNameAttempts = 100;
constexpr std::uint64_t kLockOffset = std::uint64_t{1} << 40;

}  // namespace

const int kDiskFull = ERROR_DISK_FULL;

Transfer read_at(FileHandle file, std::span<std::uint8_t> bytes, std::uint64_t offset) {
  OVERLAPPED at = at_offset(offset);
  DWORD got = 0;
  // The transfer starts at the offset in `at`, not at the handle's own position. The length has to
  // fit a DWORD.
  if (::ReadFile(handle_of(file), bytes.data(), static_cast<DWORD>(bytes.size()), &got, &at) != 0) return {got, 0};
  const int error = last_error();
  // With an OVERLAPPED, a read at or past the end fails with ERROR_HANDLE_EOF; it is reported as
  // zero bytes without an error.
  return {0, error == ERROR_HANDLE_EOF ? 0 : error};
}

Transfer write_at(FileHandle file, std::span<const std::uint8_t> bytes, std::uint64_t offset) {
  OVERLAPPED at = at_offset(offset);
  DWORD put = 0;
  if (::WriteFile(handle_of(file), bytes.data(), static_cast<DWORD>(bytes.size()), &put, &at) != 0) return {put, 0};
  return {put, last_error()};
}

Transfer read_on(FileHandle stream, std::span<std::uint8_t> bytes) {
  DWORD got = 0;
  if (::ReadFile(handle_of(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) != 0) return {got, 0};
  const int error = last_error();
  return {0, error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : error};  // the writer is done
}

Transfer write_on(FileHandle stream, std::span<const std::uint8_t> bytes) {
  DWORD put = 0;
  if (::WriteFile(handle_of(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) != 0) return {put, 0};
  return {put, last_error()};
}

int sync(FileHandle file) {
  if (::FlushFileBuffers(handle_of(file)) != 0) return 0;
  // ERROR_INVALID_FUNCTION means that the target has no flush to offer, and counts as done.
  return ::GetLastError() == ERROR_INVALID_FUNCTION ? 0 : last_error();
}

int size_of(FileHandle file, std::uint64_t& size) {
  LARGE_INTEGER found{};
  if (::GetFileSizeEx(handle_of(file), &found) == 0) return last_error();
  size = static_cast<std::uint64_t>(found.QuadPart);
  return 0;
}

int set_size(FileHandle file, std::uint64_t size) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  // Sets the end by value, so no file pointer has to be moved there first.
  return ::SetFileInformationByHandle(handle_of(file), FileEndOfFileInfo, &end, sizeof end) != 0 ? 0 : last_error();
}

int close_handle(FileHandle file) { return ::CloseHandle(handle_of(file)) != 0 ? 0 : last_error(); }

int create_temporary(const std::string& path, std::string& temporary, FileHandle& file) {
  const std::string stem =
      directory_of(path) + "/." + file_name_of(path) + "." + std::to_string(::GetCurrentProcessId()) + ".";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary = stem + std::to_string(attempt);
    HANDLE created = ::CreateFileW(to_utf16(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE) {
      file = reinterpret_cast<FileHandle>(created);
      return 0;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return last_error();
  }
  return ERROR_FILE_EXISTS;
}

// Windows (and wine) rename nothing over a file that is open, whatever the sharing of its handles.
const bool kRenameNeedsTargetClosed = true;

int rename_over(const std::string& from, const std::string& to) {
  const bool moved = ::MoveFileExW(to_utf16(from).c_str(), to_utf16(to).c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  return moved ? 0 : last_error();
}

// MOVEFILE_WRITE_THROUGH has handed the rename to the disk already.
int sync_directory(const std::string&, const std::function<int(FileHandle)>&) { return 0; }

void remove_file(const std::string& path) { ::DeleteFileW(to_utf16(path).c_str()); }

int facts_of(const std::string& path, FileFacts& facts) {
  facts = {};
  const DWORD found = ::GetFileAttributesW(to_utf16(path).c_str());
  if (found == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : static_cast<int>(error);
  }
  if ((found & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    facts.kind = FileKind::kDirectory;
    return 0;
  }
  HANDLE file = ::CreateFileW(to_utf16(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return last_error();
  const DWORD type = ::GetFileType(file);
  facts.kind = type == FILE_TYPE_DISK ? FileKind::kRegular
               : type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE ? FileKind::kStream
                                                                  : FileKind::kOther;
  facts.identity = identity_of(reinterpret_cast<FileHandle>(file));
  ::CloseHandle(file);
  return 0;
}

// A link is replaced as it stands: the rename takes its name.
std::string link_target(const std::string& path) { return path; }

// The rights of a file go with its directory's: nothing to carry.
int set_mode(FileHandle, std::uint32_t) { return 0; }

int open_for_writing(const std::string& path, FileHandle& file) {
  HANDLE opened = ::CreateFileW(to_utf16(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return last_error();
  file = reinterpret_cast<FileHandle>(opened);
  return 0;
}

FileHandle standard_output() { return reinterpret_cast<FileHandle>(::GetStdHandle(STD_OUTPUT_HANDLE)); }

// One byte far past the records: a lock on Windows bars other handles from its bytes, so the
// records stay free for the game and for this program's own reads at the path.
int lock(FileHandle file, bool) {
  OVERLAPPED at = at_offset(kLockOffset);
  const DWORD how = LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY;
  return ::LockFileEx(handle_of(file), how, 0, 1, 0, &at) != 0 ? 0 : last_error();
}

bool is_held_elsewhere(int error) { return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING; }

std::vector<std::string> entries_of(const std::string& directory) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW entry{};
  HANDLE search = ::FindFirstFileW(to_utf16(directory + "/*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = to_utf8(entry.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (::FindNextFileW(search, &entry) != 0);
  ::FindClose(search);
  return names;
}

unsigned long this_process() { return ::GetCurrentProcessId(); }

bool process_gone(unsigned long process) {
  HANDLE running = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
  if (running == nullptr) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  const bool ended = ::GetExitCodeProcess(running, &code) != 0 && code != STILL_ACTIVE;
  ::CloseHandle(running);
  return ended;
}

std::string words_of(int error) { return system_words_of(static_cast<unsigned long>(error)); }

}  // namespace kistwart::file_calls
