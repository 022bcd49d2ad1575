// The unit count held against the hour-by-hour loop that is its contract, on zones and calls made
// from the input: any unit lengths (zero, negative, infinite, not a number, a millionth of a second,
// longer than a day), any band plans, any start and duration. Calls that would take the loop more
// than kMostUnits steps are left out, so that every input is checked in a few milliseconds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "calls/unit_count.h"
#include "fuzz_support.h"
#include "support/unit_count_hour_by_hour.h"

namespace {

constexpr double kMostUnits = 200000;

// The input read front to back; zeros once it is used up.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <typename T>
  T Take() {
    T value{};
    size_t n = sizeof value < size_ ? sizeof value : size_;
    std::memcpy(&value, data_, n);
    data_ += n;
    size_ -= n;
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

// A plan of 24 band digits, mostly 1 to 5; now and then another character, which the plan reads
// as it reads any.
void TakePlan(Bytes& bytes, Field<29>& plan) {
  char digits[24];
  for (char& digit : digits) {
    uint8_t byte = bytes.Take<uint8_t>();
    digit = byte < 250 ? static_cast<char>('1' + byte % 5) : static_cast<char>(byte);
  }
  plan = std::string_view(digits, sizeof digits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes bytes(data, size);
  TariffZone zone;
  for (float& length : zone.unitSeconds) length = bytes.Take<float>();
  TakePlan(bytes, zone.weekdayBands);
  TakePlan(bytes, zone.weekendBands);
  const int start = static_cast<int>(bytes.Take<uint32_t>() % 86400);
  const int32_t seconds = bytes.Take<int32_t>();
  const bool weekendOrHoliday = (bytes.Take<uint8_t>() & 1) != 0;

  float shortest = INFINITY;
  for (float length : zone.unitSeconds)
    if (std::isfinite(length) && length > 0.0f && length < shortest) shortest = length;
  if (static_cast<double>(seconds) / shortest > kMostUnits) return 0;

  const HourlyUnits table = HourlyUnitsOf(zone);
  const UnitCount expected = CountUnitsHourByHour(table, start, seconds, weekendOrHoliday);
  const UnitCount counted = CountUnits(table, start, seconds, weekendOrHoliday);
  FUZZ_CHECK(counted.missingBand == expected.missingBand);
  FUZZ_CHECK(expected.missingBand != 0 || counted.units == expected.units);
  return 0;
}
