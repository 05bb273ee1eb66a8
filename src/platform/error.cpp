/*
 * Gives each error code its fixed wording, which RuntimeError also returns from what(), and
 * fetches the system's words for an error number.
 */
#include "platform/error.h"

#include <cstring>

namespace kistwart {

std::string_view message(ErrorCode code) {
  switch (code) {
    case ErrorCode::kOutOfData: return "Out of DATA";
    case ErrorCode::kIllegalFunctionCall: return "Illegal function call";
    case ErrorCode::kOverflow: return "Overflow";
    case ErrorCode::kTypeMismatch: return "Type mismatch";
    case ErrorCode::kDeviceFault: return "Device fault";
    case ErrorCode::kFileNotFound: return "File not found";
    case ErrorCode::kDeviceIoError: return "Device I/O error";
    case ErrorCode::kDiskFull: return "Disk full";
    case ErrorCode::kTooManyFiles: return "Too many files";
    case ErrorCode::kDeviceUnavailable: return "Device unavailable";
    case ErrorCode::kPermissionDenied: return "Permission denied";
    case ErrorCode::kDiskNotReady: return "Disk not ready";
    case ErrorCode::kDiskMediaError: return "Disk-media error";
    case ErrorCode::kPathFileAccessError: return "Path/File access error";
    case ErrorCode::kPathNotFound: return "Path not found";
  }
  // Reached only by a value that matches none of the cases above.
  return "Unprintable error";
}

// The view's data serves as a C string because message returns whole literals, which end in a
// null; keep it so.
const char* RuntimeError::what() const noexcept { return message(code_).data(); }

// Copied into a string at once, since a later strerror call may overwrite the text.
std::string system_words(int error_number) { return std::strerror(error_number); }

}  // namespace kistwart
