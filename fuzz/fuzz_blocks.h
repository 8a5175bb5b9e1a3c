// Block sizes for the scripted platform, from one byte of a fuzz input.
#pragma once

#include <cstdint>
#include <vector>

// Mostly small sizes for odd seeds, so that block breaks fall inside
// tokens, inside CR LF and before Ctrl-Z; any size up to a whole block for
// even ones. Seed 0: whole blocks.
inline std::vector<std::int32_t> blocks_from(std::uint8_t seed) {
  if (seed == 0) return {};
  std::vector<std::int32_t> blocks;
  std::uint32_t x = seed;
  const std::uint32_t range = seed % 2 ? 8 : 256;
  for (int i = 0; i < 16; ++i) {
    x = x * 1103515245u + 12345u;
    blocks.push_back(static_cast<std::int32_t>(1 + (x >> 16) % range));
  }
  return blocks;
}
