// The dialling prefixes of the tariff zones, looked up by their text in constant time.
//
// The zone of a call is the lowest-numbered zone of the searched range (domestic or foreign) that
// lists the call's code. Rather than searching up to 25000 prefixes for every call, the index is
// built once from the configuration and answers with exactly that zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "config/config.h"

enum class PrefixRange : uint8_t { Domestic = 0, Foreign = 1 };

class ZoneIndex {
 public:
  ZoneIndex() = default;
  // Indexes zones 0 to highestDomesticZone as the domestic range and the zones above it up to
  // highestForeignZone as the foreign range; the lowest zone wins a prefix listed more than once.
  explicit ZoneIndex(const Config& config);

  // The lowest zone of the range that lists code; none when no zone does. Never allocates.
  std::optional<int> Find(std::string_view code, PrefixRange range) const;

 private:
  static constexpr uint64_t kEmpty = ~uint64_t{0};
  // A slot holds the key in its low 57 bits and the zone above them, so that a lookup reads one
  // word.
  static constexpr int kZoneShift = 57;
  static constexpr uint64_t kKeyMask = (uint64_t{1} << kZoneShift) - 1;
  void Insert(std::string_view code, PrefixRange range, int zone);
  size_t SlotOf(uint64_t key) const;

  std::vector<uint64_t> slots_;
  int shift_ = 64;
};
