// What the front-ends do on POSIX systems alone: stopped by any signal a
// judge sends to end a check (its time limit's SIGXCPU or SIGALRM, a
// kill's SIGTERM, a hang-up, an interrupt, a quit, the user signals), the
// 0/1/2/3 and ejudge front-ends end with the jury's failure, 3 and 6,
// never by the signal; the files they create can be read by the judge's
// other users.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "testing/checker_run.h"

namespace frontend_posix_test_local {

using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TempDir;

// Each front-end waits on an input FIFO that nobody opens, its handlers set.
TEST(FrontendPosix, AnInterruptedCheckIsTheJudgesFailure) {
  struct Convention {
    const char* program;
    int failure;
  };
  const Convention conventions[] = {{GROUPCHECK_EXITCODE, 3}, {GROUPCHECK_EJUDGE, 6}};
  const int signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGXCPU, SIGUSR1, SIGUSR2};
  TempDir dir;
  const std::string fifo = dir.path() + "/stalled";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string answer = dir.file("answer.txt", "1\n1\n");
  for (const Convention& convention : conventions) {
    for (const int signal : signals) {
      SCOPED_TRACE(std::string(convention.program) + ": signal " + std::to_string(signal));
      RunOptions options;
      options.kill_after_ms = 20000;
      options.while_running = [&](int pid) {
        testing_support::wait_until_blocked(pid, convention.program);
        ::kill(pid, signal);
      };
      const RunResult result = testing_support::run(convention.program, {fifo, answer, answer}, options);
      EXPECT_FALSE(result.killed);
      EXPECT_EQ(result.exit_code, convention.failure);
    }
  }
}

// The result file and the feedback files, new, with mode 0644 under the
// usual umask: DOMjudge and testlib-style judges read them as other users.
TEST(FrontendPosix, CreatedFilesAreReadableByAll) {
  const mode_t saved = ::umask(022);
  TempDir dir;
  const std::string input = dir.file("input.txt", "2 0\n");
  const std::string sample = dir.file("sample.txt", "2\n");
  const std::string answer = dir.file("answer.txt", "2\n1 2\n");
  const std::string result_file = dir.path() + "/result.txt";
  EXPECT_EQ(testing_support::run(PARTITIONCHECK_EXITCODE, {input, answer, sample, result_file}).exit_code, 0);
  const std::string feedback = dir.file("feedback/.keep", "");
  const std::string folder = feedback.substr(0, feedback.size() - 5);
  RunOptions options;
  options.standard_input = "2\n1 2\n";
  EXPECT_EQ(testing_support::run(PARTITIONCHECK_VALIDATOR, {input, sample, folder}, options).exit_code, 42);
  ::umask(saved);
  for (const std::string& file : {result_file, folder + "judgemessage.txt", folder + "teammessage.txt"}) {
    struct stat info;
    ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_mode & 07777, 0644u) << file;
  }
}

}  // namespace frontend_posix_test_local
