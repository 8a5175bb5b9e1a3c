// Turns a processor fault into a run-time error with its own code and the
// usual report, instead of a crash.
#pragma once

namespace checker {

void install_fault_handler();
void remove_fault_handler();

}  // namespace checker
