// The start of both programs: everything is ready before the checker's
// first statement.
#include "arguments.h"
#include "fault_handler.h"
#include "platform/files.h"
#include "platform/process.h"
#include "run_seam.h"
#include "stdout_writer.h"
#include "termination.h"

int main(int argc, char** argv) {
  using namespace checker;
  // First, so that an error during the start is reported like any other.
  set_outermost_frame(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
  install_fault_handler();
  platform::start();
  messages.attach(platform::standard_output());
  run_seam::take_arguments(argc, argv);
  io_status = 0;
  checker_main();
  finish();
}
