// The dialling prefixes of the tariff zones, looked up by their text in constant time.
//
// The zone of a call is the lowest-numbered zone of the searched range (domestic or foreign) that
// lists the call's code. Rather than searching up to 25000 prefixes for every call, the index is
// built once from the configuration and answers with exactly that zone.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "util/text/field.h"

enum class PrefixRange : uint8_t { Domestic = 0, Foreign = 1 };

// A code of at most six characters as one number: its bytes, the first lowest, and its length
// above them, so that codes compare and hash as numbers. Every longer code, which equals no
// prefix and no country code of the configuration, is kLongCode.
inline constexpr uint64_t kLongCode = ~uint64_t{0};
inline constexpr size_t kMaxCodeText = 6;
constexpr uint64_t CodeKeyOf(std::string_view code) {
  if (code.size() > kMaxCodeText) return kLongCode;
  uint64_t key = 0;
  for (size_t i = 0; i < code.size(); ++i) key |= uint64_t{static_cast<unsigned char>(code[i])} << (8 * i);
  return key | uint64_t{code.size()} << 48;
}
// The same for a field, its text read as one word: the field's storage reaches that far.
template <size_t Capacity>
uint64_t CodeKeyOf(const Field<Capacity>& code) {
  static_assert(Capacity + 1 >= sizeof(uint64_t) && std::endian::native == std::endian::little);
  if (code.length > kMaxCodeText) return kLongCode;
  uint64_t bytes;
  std::memcpy(&bytes, code.text, sizeof bytes);
  // What the field holds behind its text is left from earlier values.
  uint64_t inCode = (uint64_t{1} << (8 * code.length)) - 1;
  return (bytes & inCode) | uint64_t{code.length} << 48;
}

class ZoneIndex {
 public:
  ZoneIndex() = default;
  // Indexes zones 0 to highestDomesticZone as the domestic range and the zones above it up to
  // highestForeignZone as the foreign range; the lowest zone wins a prefix listed more than once.
  explicit ZoneIndex(const Config& config);

  // The lowest zone of the range that lists the code (CodeKeyOf); none when no zone does, as for
  // kLongCode, which no slot's key equals.
  std::optional<int> Find(uint64_t codeKey, PrefixRange range) const;

 private:
  static constexpr uint64_t kEmpty = ~uint64_t{0};
  // A slot holds the key in its low 57 bits and the zone above them, so that a lookup reads one
  // word.
  static constexpr int kZoneShift = 57;
  static constexpr uint64_t kKeyMask = (uint64_t{1} << kZoneShift) - 1;
  void Insert(uint64_t codeKey, PrefixRange range, int zone);
  size_t SlotOf(uint64_t key) const;

  // Never empty, so that a lookup needs no check of its own: an index of no prefixes is two
  // empty slots.
  std::vector<uint64_t> slots_ = std::vector<uint64_t>(2, kEmpty);
  int shift_ = 63;
};
