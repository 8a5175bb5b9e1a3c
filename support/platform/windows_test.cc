// What the Windows platform files do themselves, on the real kernel32
// (under Wine).
#include <gtest/gtest.h>

#include <windows.h>

#include "support/platform/files.h"
#include "support/platform/process.h"

namespace platform_windows_test_local {

// Checks the Windows platform functions against the system's own behaviour. The parameterised
// cases feed system error numbers to map_os_error and compare the codes. The other tests set up a
// real handle, pipe or file through the Windows API, pass it through the platform functions and
// then ask the system directly what happened. The handle table that start() fills is shared by the
// whole process, so a test that disturbs it has to fill it again.
struct ErrorCase {
  int os_error;
  std::uint16_t code;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is shown by its system
// error number rather than as raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.os_error; }

class MapOsError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(MapOsError, GivesTheRunTimeErrorCode) {
  EXPECT_EQ(platform::map_os_error(GetParam().os_error), GetParam().code);
}

// Errors 19 to 31 come out 131 higher: ERROR_WRITE_PROTECT is 19 and gives 150, ERROR_GEN_FAILURE
// is 31 and gives 162. The neighbours 18 and 33 stay as they are, while 32, the sharing violation,
// becomes 5. 65538 is 0x10002, whose low 16 bits give 2.
INSTANTIATE_TEST_SUITE_P(
    Windows, MapOsError,
    ::testing::Values(ErrorCase{ERROR_FILE_NOT_FOUND, 2}, ErrorCase{ERROR_PATH_NOT_FOUND, 3},
                      ErrorCase{ERROR_ACCESS_DENIED, 5}, ErrorCase{ERROR_INVALID_HANDLE, 6},
                      // The device errors, from a write-protected medium to a
                      // general failure, and their neighbours.
                      ErrorCase{18, 18}, ErrorCase{ERROR_WRITE_PROTECT, 150}, ErrorCase{ERROR_NOT_READY, 152},
                      ErrorCase{ERROR_GEN_FAILURE, 162}, ErrorCase{ERROR_SHARING_VIOLATION, 5},
                      ErrorCase{ERROR_LOCK_VIOLATION, 33},
                      // Never a verdict: 0 and 1, also as low 16 bits.
                      ErrorCase{0, 162}, ErrorCase{ERROR_INVALID_FUNCTION, 162}, ErrorCase{65536, 162},
                      ErrorCase{65537, 162}, ErrorCase{65538, 2},
                      ErrorCase{255, 255}, ErrorCase{256, 256}, ErrorCase{ERROR_CANT_RESOLVE_FILENAME, 1921}));

TEST(WindowsPlatform, AMissingStandardHandleIsNone) {
  const HANDLE saved = ::GetStdHandle(STD_OUTPUT_HANDLE);
  ::SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  // start() runs while the handle is missing; the real one is put back before the first
  // expectation, so a failure can still be printed.
  platform::start();
  ::SetStdHandle(STD_OUTPUT_HANDLE, saved);
  EXPECT_EQ(platform::standard_output(), platform::kInvalidHandle);
  EXPECT_FALSE(platform::write(platform::standard_output(), "x", 1));
  EXPECT_FALSE(platform::is_standard_handle(platform::kInvalidHandle));
  // Fills the table again with the restored handle, which later tests in this process may need.
  platform::start();
  EXPECT_NE(platform::standard_output(), platform::kInvalidHandle);
}

// A write that the system takes only in part, as a pipe that cannot
// block does when it is full, fails like one it refuses.
TEST(WindowsPlatform, AShortWriteFails) {
  const std::string name = "\\\\.\\pipe\\platform-test-short-" + std::to_string(::GetCurrentProcessId());
  const HANDLE server = ::CreateNamedPipeA(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 64, 64,
                                           0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  // The client never reads, but it must be connected: without it the write would be refused
  // outright instead of cut short.
  const HANDLE client = ::CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(client, INVALID_HANDLE_VALUE);
  static char bytes[4096];
  EXPECT_FALSE(platform::write(reinterpret_cast<platform::Handle>(server), bytes, static_cast<std::int32_t>(sizeof bytes)));
  // The pipe takes a write, but not the whole of it.
  DWORD written = sizeof bytes;
  // WriteFile reports success even here, so only comparing the byte count reveals a short write.
  EXPECT_TRUE(::WriteFile(server, bytes, sizeof bytes, &written, nullptr));
  EXPECT_LT(written, static_cast<DWORD>(sizeof bytes));
  ::CloseHandle(client);
  ::CloseHandle(server);
}

TEST(WindowsPlatform, SlashesOpenAsBackslashesAndTheHandleIsNotInherited) {
  char directory[MAX_PATH];
  ASSERT_NE(::GetTempPathA(sizeof directory, directory), 0u);
  const std::string sub = std::string(directory) + "platform-test-" + std::to_string(::GetCurrentProcessId());
  ASSERT_TRUE(::CreateDirectoryA(sub.c_str(), nullptr));
  const std::string file = sub + "\\file.txt";
  // Opened with no sharing, so it must be closed before the platform opens the file.
  HANDLE made = ::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  ::CloseHandle(made);
  std::string slashed = file;
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  const platform::OpenResult opened = platform::open_for_reading(slashed.c_str());
  EXPECT_EQ(opened.error, 0);
  ASSERT_NE(opened.handle, platform::kInvalidHandle);
  EXPECT_FALSE(platform::is_character_device(opened.handle));
  DWORD flags = 0;
  ASSERT_TRUE(::GetHandleInformation(reinterpret_cast<HANDLE>(opened.handle), &flags));
  EXPECT_EQ(flags & HANDLE_FLAG_INHERIT, 0u);
  // Another reader may join; a writer may not.
  HANDLE reader = ::CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  ::CloseHandle(reader);
  HANDLE writer = ::CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
  // Taken before any expectation runs, since other calls may overwrite the last error.
  const DWORD refused = ::GetLastError();
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(refused, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  platform::close(opened.handle);
  ::DeleteFileA(file.c_str());
  ::RemoveDirectoryA(sub.c_str());
}

}  // namespace platform_windows_test_local
