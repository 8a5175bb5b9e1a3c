// A processor fault turned into a run-time error (fault_handler.h).
#include "fault_handler.h"

#include <cstdint>

#include "platform/faults.h"
#include "run_time_codes.h"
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
  using namespace run_time_code;
  switch (fault) {
    case Fault::single_step: return {kPrivilegedInstruction, false};
    case Fault::access_violation: return {kAccessViolation, false};
    case Fault::stack_overflow: return {kStackOverflow, false};
    case Fault::in_page_error: return {kPrivilegedInstruction, false};
    case Fault::illegal_instruction: return {kPrivilegedInstruction, false};
    case Fault::privileged_instruction: return {kPrivilegedInstruction, false};
    case Fault::bounds_exceeded: return {kRangeExceeded, false};
    case Fault::integer_divide: return {kDivisionByZero, false};
    case Fault::integer_overflow: return {kIntegerOverflow, false};
    case Fault::float_denormal: return {kAccessViolation, true};
    case Fault::float_divide: return {kDivisionByZero, true};
    case Fault::float_invalid: return {kFloatInvalid, true};
    case Fault::float_overflow: return {kFloatOverflow, true};
    case Fault::float_stack_check: return {kFloatInvalid, true};
    case Fault::float_underflow: return {kFloatUnderflow, true};
  }
  return {kAccessViolation, false};  // not reached: every fault is listed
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
