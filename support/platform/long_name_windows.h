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

// name, in the ANSI code page, as such a path: "\\?\" before a full path,
// "\\?\UNC\server\share" for "\\server\share", a name already prefixed as
// it is. Built in the buffers given; nullptr when the name cannot be
// converted or its full path does not fit.
inline const wchar_t* long_name(const char* name, wchar_t (&wide)[kLongestName],
                                wchar_t (&full)[kLongestName + 8]) {
  if (::MultiByteToWideChar(CP_ACP, 0, name, -1, wide, kLongestName) == 0) return nullptr;
  wchar_t* const path = full + 8;
  const DWORD length = ::GetFullPathNameW(wide, kLongestName, path, nullptr);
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
