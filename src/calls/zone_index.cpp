#include "calls/zone_index.h"

#include <bit>

namespace {

// The key of a code in a range; the range makes the domestic and foreign lists one table.
uint64_t KeyOf(uint64_t codeKey, PrefixRange range) { return codeKey | uint64_t{static_cast<uint8_t>(range)} << 56; }

size_t PrefixCount(const TariffZone& zone) {
  if (zone.prefixCount <= 0) return 0;
  return zone.prefixCount < kMaxPrefixesPerZone ? static_cast<size_t>(zone.prefixCount)
                                                 : kMaxPrefixesPerZone;
}

}  // namespace

ZoneIndex::ZoneIndex(const Config& config) {
  int highestDomestic = config.highestDomesticZone < kZoneCount ? config.highestDomesticZone : kZoneCount - 1;
  int highestForeign = config.highestForeignZone < kZoneCount ? config.highestForeignZone : kZoneCount - 1;
  size_t prefixes = 0;
  for (int zone = 0; zone <= highestForeign || zone <= highestDomestic; ++zone)
    prefixes += PrefixCount(config.zones[zone]);
  // At most half full, so that a search ends after a few slots.
  size_t slots = std::bit_ceil(2 * prefixes + 2);
  shift_ = 64 - std::countr_zero(slots);
  slots_.assign(slots, kEmpty);

  // Rising zone order: the first zone to claim a prefix keeps it.
  for (int zone = 0; zone <= highestForeign || zone <= highestDomestic; ++zone) {
    PrefixRange range = zone <= highestDomestic ? PrefixRange::Domestic : PrefixRange::Foreign;
    const TariffZone& tariff = config.zones[zone];
    for (size_t i = 0; i < PrefixCount(tariff); ++i) Insert(CodeKeyOf(tariff.prefixes[i].view()), range, zone);
  }
}

size_t ZoneIndex::SlotOf(uint64_t key) const {
  // Fibonacci hashing: the high bits of the product spread neighbouring keys over the table.
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

void ZoneIndex::Insert(uint64_t codeKey, PrefixRange range, int zone) {
  if (codeKey == kLongCode) return;
  uint64_t key = KeyOf(codeKey, range);
  size_t mask = slots_.size() - 1;
  for (size_t slot = SlotOf(key);; slot = (slot + 1) & mask) {
    if (slots_[slot] == kEmpty) {
      slots_[slot] = key | uint64_t{static_cast<uint8_t>(zone)} << kZoneShift;
      return;
    }
    if ((slots_[slot] & kKeyMask) == key) return;
  }
}

std::optional<int> ZoneIndex::Find(uint64_t codeKey, PrefixRange range) const {
  uint64_t key = KeyOf(codeKey, range);
  size_t mask = slots_.size() - 1;
  for (size_t slot = SlotOf(key);; slot = (slot + 1) & mask) {
    uint64_t entry = slots_[slot];
    if (entry == kEmpty) return std::nullopt;
    if ((entry & kKeyMask) == key) return static_cast<int>(entry >> kZoneShift);
  }
}
