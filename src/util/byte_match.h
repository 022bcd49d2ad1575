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

// A bit for every one of the 64 bytes from `at` on that equals `first` and is followed by
// `second`, so reading 65 bytes: a two-letter word is found in one compare pass, not two.
inline uint64_t PairMatchesIn64(const char* at, char first, char second) {
#if defined(__SSE2__)
  const __m128i firsts = _mm_set1_epi8(first);
  const __m128i seconds = _mm_set1_epi8(second);
  uint64_t found = 0;
  for (int i = 0; i < 4; ++i) {
    __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
    __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i + 1));
    __m128i both = _mm_and_si128(_mm_cmpeq_epi8(here, firsts), _mm_cmpeq_epi8(next, seconds));
    found |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(both))} << (16 * i);
  }
  return found;
#else
  return MatchesIn64(at, first) & MatchesIn64(at + 1, second);
#endif
}
