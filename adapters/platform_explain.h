// The one platform service of the jury's explain tools beyond the judge
// front-ends': Graphviz's dot program, found on PATH, started without a
// shell, laying out a picture. One implementation per platform
// (platform_explain_posix.cc, platform_explain_windows.cc, listed in
// cmake/platforms.txt); no other program uses it.
#pragma once

#include <string_view>

namespace platform {

enum class LayoutOutcome {
  drawn,
  no_dot,      // no dot program on PATH
  dot_failed,  // dot ran and failed, or could not be fed
};

// Runs `dot -Tsvg -o svg_path` with source on its standard input, its
// messages on this program's standard error, and waits for it.
LayoutOutcome render_svg(std::string_view source, const char* svg_path);

}  // namespace platform
