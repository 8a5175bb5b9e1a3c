// Which of a checker's arguments names which file. Each program declares
// its layout once (groupcheck/layout.h, partitioncheck/layout.h); its main
// routine, the judge front-ends and the tests all read it from there.
#pragma once

#include <cstdint>

namespace checker {

// What a file is to the check. The answer is the contestant's.
enum class FileRole : std::uint8_t { input, answer, sample };

struct FileLayout {
  const char* program;  // the program's name
  // How many arguments follow the program's name.
  std::int32_t arguments;
  // The argument that names each file; 0 for a file the program does not
  // read.
  std::int32_t input;
  std::int32_t answer;
  std::int32_t sample;

  constexpr bool has_sample() const { return sample != 0; }
  constexpr std::int32_t argument_of(FileRole role) const {
    return role == FileRole::input ? input : role == FileRole::answer ? answer : sample;
  }
};

}  // namespace checker
