// The judge front-ends' Windows services themselves, on kernel32.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "adapters/platform_judge.h"
#include "support/platform/process.h"
#include "testing/checker_run.h"

namespace platform_judge_windows_test_local {

// Another process's open of a name, whatever its length: by the wide call,
// as a full path with the prefix that lifts MAX_PATH.
HANDLE open_existing(const std::string& name, DWORD access) {
  const std::wstring wide = L"\\\\?\\" + std::wstring(name.begin(), name.end());
  return ::CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The result file while the front-end holds it, as create_file left it: a
// judge may open it for reading meanwhile, and nobody else for writing;
// for a name of MAX_PATH bytes or more, created through the wide call, too.
TEST(PlatformJudgeWindows, ResultFileIsReadableWhileItIsHeld) {
  testing_support::TempDir dir;
  std::string deep = dir.path();
  while (deep.size() < MAX_PATH) deep += "\\directory_with_a_long_name";
  ASSERT_TRUE(std::filesystem::create_directories(deep));
  for (const std::string& name : {dir.path() + "\\result.txt", deep + "\\result.txt"}) {
    SCOPED_TRACE(name.size());
    const platform::Handle held = platform::create_file(name.c_str());
    ASSERT_NE(held, platform::kInvalidHandle);
    const HANDLE reader = open_existing(name, GENERIC_READ);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE) << "error " << ::GetLastError();
    const HANDLE writer = open_existing(name, GENERIC_WRITE);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (reader != INVALID_HANDLE_VALUE) ::CloseHandle(reader);
    if (writer != INVALID_HANDLE_VALUE) ::CloseHandle(writer);
    platform::close(held);
  }
}

// Standard error is the handle the process was given for it, apart from
// standard output: here a file, set before the start takes the handles.
TEST(PlatformJudgeWindows, StandardErrorIsTheErrorHandle) {
  testing_support::TempDir dir;
  const std::string name = dir.path() + "\\error.txt";
  const HANDLE file = ::CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  ::SetStdHandle(STD_ERROR_HANDLE, file);
  platform::start();
  ::SetStdHandle(STD_ERROR_HANDLE, error);
  EXPECT_EQ(platform::standard_error(), reinterpret_cast<platform::Handle>(file));
  EXPECT_NE(platform::standard_error(), platform::standard_output());
  ::CloseHandle(file);
}

}  // namespace platform_judge_windows_test_local
