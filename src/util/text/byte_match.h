// Where the line feeds stand among 64 bytes, as one bit per byte (the first byte's the lowest): the
// time-file reader finds every line end of a block with this and a few bit operations, without a
// call per line. The only vector code of the program is here, in three forms that read exactly
// the 64 bytes from `at` on:
// - scalar_bytes, portable, compiled on every machine and held against the others by the unit
//   tests;
// - vector_bytes, SSE2 (every x86-64), sixteen bytes a compare; where the compiler does not
//   target SSE2, the portable form stands in for it;
// - wide_bytes, AVX2, 32 bytes a compare, for code compiled for AVX2 that runs only where the
//   processor has it (WideBytesAvailable). A day report spends most of its instructions finding
//   line ends: the wide form takes it from 70 to 47 instructions per time-file line (callgrind,
//   10^6 lines).
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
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
#else
namespace vector_bytes = scalar_bytes;
#endif

#if defined(__x86_64__)
#define ZALVARIS_WIDE_BYTES 1
namespace wide_bytes {

// Inlined only into code compiled for AVX2 as well.
[[gnu::target("avx2")]] inline uint64_t LineFeedsIn64(const char* at) {
  const __m256i feed = _mm256_set1_epi8('\n');
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
  uint64_t lowBits = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, feed)));
  uint64_t highBits = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, feed)));
  return lowBits | highBits << 32;
}

}  // namespace wide_bytes

// Whether this processor runs the wide form.
inline bool WideBytesAvailable() { return __builtin_cpu_supports("avx2"); }
#else
inline bool WideBytesAvailable() { return false; }
#endif

// The forms as types, for a loop that is compiled once for each.
struct VectorLineFeeds {
  static uint64_t In64(const char* at) { return vector_bytes::LineFeedsIn64(at); }
};
#if defined(ZALVARIS_WIDE_BYTES)
struct WideLineFeeds {
  [[gnu::target("avx2")]] static uint64_t In64(const char* at) { return wide_bytes::LineFeedsIn64(at); }
};
#endif
