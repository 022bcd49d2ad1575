// Where given byte values stand among up to 64 bytes, as one bit per byte (the first byte's the
// lowest): the searches over every line of a time file become a few bit operations on the words
// this gives. The only vector code of the program is here. Each search has a portable form
// (scalar_bytes), compiled on every machine and held against the vector form by the unit tests,
// and an SSE2 form (vector_bytes) that looks at sixteen bytes a compare; the functions at the
// bottom use the vector form where the compiler targets SSE2 (every x86-64), else the portable
// one. Both read exactly the Bytes bytes from `at` on (a multiple of 16, at most 64), one more for
// a pair, and set no bit above them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scalar_bytes {

template <size_t Bytes, size_t Count>
std::array<uint64_t, Count> MatchesIn(const char* at, const std::array<char, Count>& wanted) {
  std::array<uint64_t, Count> found{};
  for (size_t k = 0; k < Count; ++k)
    for (size_t i = 0; i < Bytes; ++i) found[k] |= uint64_t{at[i] == wanted[k]} << i;
  return found;
}

template <size_t Bytes>
uint64_t PairMatchesIn(const char* at, char first, char second) {
  uint64_t found = 0;
  for (size_t i = 0; i < Bytes; ++i) found |= uint64_t{at[i] == first && at[i + 1] == second} << i;
  return found;
}

}  // namespace scalar_bytes

#if defined(__SSE2__)
namespace vector_bytes {

inline uint64_t MaskOf(__m128i equal, int piece) {
  return uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(equal))} << (16 * piece);
}

inline __m128i Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// Each piece of sixteen bytes loaded once for all the wanted bytes.
template <size_t Bytes, size_t Count>
std::array<uint64_t, Count> MatchesIn(const char* at, const std::array<char, Count>& wanted) {
  static_assert(Bytes % 16 == 0 && Bytes <= 64);
  std::array<uint64_t, Count> found{};
  for (int i = 0; i < static_cast<int>(Bytes / 16); ++i) {
    const __m128i bytes = Load(at + 16 * i);
    for (size_t k = 0; k < Count; ++k) found[k] |= MaskOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(wanted[k])), i);
  }
  return found;
}

template <size_t Bytes>
uint64_t PairMatchesIn(const char* at, char first, char second) {
  static_assert(Bytes % 16 == 0 && Bytes <= 64);
  const __m128i firsts = _mm_set1_epi8(first);
  const __m128i seconds = _mm_set1_epi8(second);
  uint64_t found = 0;
  for (int i = 0; i < static_cast<int>(Bytes / 16); ++i) {
    __m128i both = _mm_and_si128(_mm_cmpeq_epi8(Load(at + 16 * i), firsts), _mm_cmpeq_epi8(Load(at + 16 * i + 1), seconds));
    found |= MaskOf(both, i);
  }
  return found;
}

}  // namespace vector_bytes
namespace chosen_bytes = vector_bytes;
#else
namespace chosen_bytes = scalar_bytes;
#endif

// For each of several wanted bytes, in their order, a bit for every one of the Bytes bytes from
// `at` on that equals it.
template <size_t Bytes, size_t Count>
std::array<uint64_t, Count> MatchesIn(const char* at, const std::array<char, Count>& wanted) {
  return chosen_bytes::MatchesIn<Bytes>(at, wanted);
}

// A bit for every one of the 64 bytes from `at` on that equals `wanted`.
inline uint64_t MatchesIn64(const char* at, char wanted) { return MatchesIn<64>(at, std::array<char, 1>{wanted})[0]; }

// A bit for every one of the Bytes bytes from `at` on that equals `first` and is followed by
// `second`, so reading one byte more: a two-letter word is found in one pass, not two.
template <size_t Bytes>
uint64_t PairMatchesIn(const char* at, char first, char second) {
  return chosen_bytes::PairMatchesIn<Bytes>(at, first, second);
}
