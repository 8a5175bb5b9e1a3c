// Names of MAX_PATH bytes or more on Windows, which the ANSI calls refuse:
// such a name goes whole to the wide calls, as a full path with the prefix
// that lifts the limit. For the files and for the judge front-ends.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>

#include "files.h"

namespace platform::windows {

// Room for the longest name Windows takes, with "\\?\UNC\" before it.
constexpr std::size_t kLongestName = 32768;

// The one set of buffers a name goes through on its way to a Windows call,
// for the files and the front-ends alike (no two names are on their way
// at once): the name with its slashes as backslashes, its wide form, and
// its full path with the prefix.
inline char converted_name[kLongestName];
inline wchar_t wide_name[kLongestName];
inline wchar_t full_name[kLongestName + 8];

// name into converted_name, its slashes as backslashes; gives its length,
// or kLongestName when it does not fit.
inline std::size_t convert_name(const char* name) {
  std::size_t length = 0;
  for (; name[length] != '\0'; ++length) {
    if (length + 1 >= kLongestName) return kLongestName;
    converted_name[length] = name[length] == '/' ? '\\' : name[length];
  }
  converted_name[length] = '\0';
  return length;
}

// converted_name, in the ANSI code page, as such a path: "\\?\" before a
// full path, "\\?\UNC\server\share" for "\\server\share", a name already
// prefixed as it is; nullptr when the name cannot be converted or its full
// path does not fit.
inline const wchar_t* long_name() {
  if (::MultiByteToWideChar(CP_ACP, 0, converted_name, -1, wide_name, kLongestName) == 0) return nullptr;
  wchar_t* const path = full_name + 8;
  const DWORD length = ::GetFullPathNameW(wide_name, kLongestName, path, nullptr);
  if (length == 0 || length >= kLongestName) return nullptr;
  if (path[0] == L'\\' && path[1] == L'\\') {
    if (path[2] == L'?' || path[2] == L'.') return path;
    std::memcpy(path - 6, L"\\\\?\\UNC", 7 * sizeof(wchar_t));
    return path - 6;
  }
  std::memcpy(path - 4, L"\\\\?\\", 4 * sizeof(wchar_t));
  return path - 4;
}

// Opens an existing file for reading, as open_for_reading does, with
// this share mode (files_windows.cc): a name in slashes or backslashes, one of
// MAX_PATH bytes or more through the wide call.
OpenResult open_existing(const char* name, DWORD share);

}  // namespace platform::windows
