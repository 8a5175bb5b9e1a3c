// The pending error code of file and writer operations, on its own so that
// the reader and the writers need nothing of the termination code.
#pragma once

#include <cstdint>

namespace checker {

// The first failing file or writer operation stores its code here; every
// such operation does nothing while it is set. 0: nothing pending. Only
// check_io clears it.
inline std::uint16_t io_status = 0;

}  // namespace checker
