#include "fault_handler.h"

namespace checker {

void install_fault_handler() {}
void remove_fault_handler() {}

}  // namespace checker
