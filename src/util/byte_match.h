// Where the line feeds stand among 64 bytes, as one bit per byte (the first byte's the lowest):
// the time-file reader finds every line end of a block with this and a few bit operations, without
// a call per line. The only vector code of the program is here. The search has a portable form
// (scalar_bytes), compiled on every machine and held against the vector form by the unit tests,
// and an SSE2 form (vector_bytes) that compares sixteen bytes at a time; LineFeedsIn64 uses the
// vector form where the compiler targets SSE2 (every x86-64), else the portable one. Both read
// exactly the 64 bytes from `at` on.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scalar_bytes {

inline uint64_t LineFeedsIn64(const char* at) {
  uint64_t found = 0;
  for (size_t i = 0; i < 64; ++i) found |= uint64_t{at[i] == '\n'} << i;
  return found;
}

}  // namespace scalar_bytes

#if defined(__SSE2__)
namespace vector_bytes {

inline uint64_t LineFeedsIn64(const char* at) {
  const __m128i feed = _mm_set1_epi8('\n');
  uint64_t found = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
    found |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, feed)))} << (16 * i);
  }
  return found;
}

}  // namespace vector_bytes
namespace chosen_bytes = vector_bytes;
#else
namespace chosen_bytes = scalar_bytes;
#endif

// A bit for every one of the 64 bytes from `at` on that is a line feed.
inline uint64_t LineFeedsIn64(const char* at) { return chosen_bytes::LineFeedsIn64(at); }
