// The 0/1/2/3 and ejudge front-ends stopped by any signal a judge sends to
// end a check (its time limit's SIGXCPU or SIGALRM, a kill's SIGTERM, a
// hang-up, an interrupt, a quit, the user signals): the jury's failure, 3
// and 6, never an end by the signal. Each front-end waits on an input
// FIFO that nobody opens, with its handlers set.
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

namespace frontend_signals_test_local {

using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TempDir;

// Asleep in the FIFO's opening, past the start-up, where the kernel tells
// its wait channel at all.
void wait_until_blocked(int pid, const std::string& program) {
  const std::string proc = "/proc/" + std::to_string(pid);
  for (int i = 0; i < 5000; ++i) {
    std::error_code ignored;
    if (std::filesystem::read_symlink(proc + "/exe", ignored) == testing_support::running_image(program)) {
      std::ifstream stat(proc + "/stat");
      std::string pid_field, name, state;
      stat >> pid_field >> name >> state;
      std::string channel;
      std::ifstream(proc + "/wchan") >> channel;
      const bool at_pipe = channel.empty() || channel == "0" || channel.find("pipe") != std::string::npos ||
                           channel.find("fifo") != std::string::npos || channel == "wait_for_partner";
      if (state == "S" && at_pipe) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "the program never blocked";
}

TEST(FrontendSignals, AnInterruptedCheckIsTheJudgesFailure) {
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
        wait_until_blocked(pid, convention.program);
        ::kill(pid, signal);
      };
      const RunResult result = testing_support::run(convention.program, {fifo, answer, answer}, options);
      EXPECT_FALSE(result.killed);
      EXPECT_EQ(result.exit_code, convention.failure);
    }
  }
}

}  // namespace frontend_signals_test_local
