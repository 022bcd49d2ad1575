// Where a byte value stands among 64 bytes, looked at sixteen bytes a compare: the searches over
// every line of a time file are a few bit operations on the word this gives.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A bit for every one of the 16 bytes from `at` on that equals `wanted`, the first byte's lowest.
inline uint64_t MatchesIn16(const char* at, char wanted) {
#if defined(__SSE2__)
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  return static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(wanted))));
#else
  uint64_t found = 0;
  for (int i = 0; i < 16; ++i) found |= uint64_t{at[i] == wanted} << i;
  return found;
#endif
}

// The same for the 64 bytes from `at` on.
inline uint64_t MatchesIn64(const char* at, char wanted) {
  uint64_t found = 0;
  for (int i = 0; i < 4; ++i) found |= MatchesIn16(at + 16 * i, wanted) << (16 * i);
  return found;
}
