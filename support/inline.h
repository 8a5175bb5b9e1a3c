// The mark of a checker's steps.
#pragma once

// A step is inlined into the checker's main routine, so that a check_io or
// run_error in it places its error there and the report's call chain has a
// single line, the main routine's return into the start-up.
#define CHECKER_INLINE [[gnu::always_inline]] inline
