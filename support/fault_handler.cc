#include "fault_handler.h"

#include <cstdint>

#include "platform/faults.h"
#include "termination.h"

namespace checker {
namespace fault_handler_local {
namespace {

struct Conversion {
  std::uint16_t code;
  bool reset_floating_point;
};

Conversion conversion_of(platform::Fault fault) {
  using platform::Fault;
  switch (fault) {
    case Fault::single_step: return {217, false};
    case Fault::access_violation: return {216, false};
    case Fault::stack_overflow: return {202, false};
    case Fault::in_page_error: return {217, false};
    case Fault::illegal_instruction: return {217, false};
    case Fault::privileged_instruction: return {217, false};
    case Fault::bounds_exceeded: return {201, false};
    case Fault::integer_divide: return {200, false};
    case Fault::integer_overflow: return {215, false};
    case Fault::float_denormal: return {216, true};
    case Fault::float_divide: return {200, true};
    case Fault::float_invalid: return {207, true};
    case Fault::float_overflow: return {205, true};
    case Fault::float_stack_check: return {207, true};
    case Fault::float_underflow: return {206, true};
  }
  return {216, false};  // not reached: every fault is listed
}

// Filled in by the platform's handler, read once by the continuation.
platform::FaultSite pending;

// Runs on the faulting thread after the platform's fault handling, as if
// called at the faulting instruction, and ends the run from there.
[[noreturn]] void convert_fault() {
  const Conversion conversion = conversion_of(pending.fault);
  // A floating-point fault leaves its exception pending; the unit must be
  // clean before anything else runs on it.
  if (conversion.reset_floating_point) platform::reset_floating_point();
  run_error_at(conversion.code, pending.site);
}

}  // namespace
}  // namespace fault_handler_local

void install_fault_handler() {
  platform::reset_floating_point();
  platform::catch_faults(&fault_handler_local::pending, fault_handler_local::convert_fault);
}

void remove_fault_handler() { platform::release_faults(); }

}  // namespace checker
