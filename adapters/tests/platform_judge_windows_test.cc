// The judge front-ends' Windows services themselves, on kernel32.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "adapters/platform_judge.h"
#include "testing/checker_run.h"

namespace platform_judge_windows_test_local {

// The result file while the front-end holds it, as create_file left it: a
// judge may open it for reading meanwhile, and nobody else for writing.
TEST(PlatformJudgeWindows, ResultFileIsReadableWhileItIsHeld) {
  testing_support::TempDir dir;
  const std::string name = dir.path() + "\\result.txt";
  const platform::Handle held = platform::create_file(name.c_str());
  ASSERT_NE(held, platform::kInvalidHandle);
  const HANDLE reader = ::CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE) << "error " << ::GetLastError();
  const HANDLE writer = ::CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (reader != INVALID_HANDLE_VALUE) ::CloseHandle(reader);
  if (writer != INVALID_HANDLE_VALUE) ::CloseHandle(writer);
  platform::close(held);
  ::DeleteFileA(name.c_str());
}

}  // namespace platform_judge_windows_test_local
