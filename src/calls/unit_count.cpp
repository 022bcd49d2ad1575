#include "calls/unit_count.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "config/tariff_tables.h"

// The tariff counts in single precision, unit by unit, and its rounding is part of the count. The
// count below takes many units, and whole repeating days, at once only where every one of them
// provably rounds as the tariff's own loop would, and otherwise counts one unit as the tariff does.
// Why each step is exact, and how the repeating days are found: doc/unit-count.md. The contract
// is the hour-by-hour loop in tests/support/unit_count_hour_by_hour.h, held against this count by
// the unit tests and the unit-count fuzz target.

namespace {

constexpr float kDay = 86400.0f;
constexpr float kLastSecond = 86399.0f;
constexpr int kSecondsPerHour = 3600;
constexpr int64_t kMaxUnits = std::numeric_limits<int32_t>::max();
// The significand of a binade's lowest float, and one past its highest.
constexpr int64_t kBinadeLow = int64_t{1} << 23;
constexpr int64_t kBinadeEnd = int64_t{1} << 24;
// Every position of the day on the grid of 2^-7 s is a float.
constexpr int kPositionGridExponent = -7;
constexpr int64_t kGridStepsPerSecond = 128;
constexpr int64_t kLastGridSecond = 86399 * kGridStepsPerSecond;
constexpr int64_t kUnlimited = std::numeric_limits<int64_t>::max();

// Where a call's count stands, as the tariff keeps it.
struct Walk {
  float position;
  float remaining;
  int64_t units;
};

int HourOf(float position) { return position < kDay ? static_cast<int>(position) / kSecondsPerHour : 24; }

int32_t Capped(double units) { return units < kMaxUnits ? static_cast<int32_t>(units) : kMaxUnits; }

// The tariff's way out when a unit no longer lowers the remaining time (or the count reaches the
// int32 limit): the rest is charged at this length in one step.
int32_t ChargeTheRest(int64_t units, float remaining, float length) {
  double rest = std::ceil(static_cast<double>(remaining) / length) - 1.0;
  return Capped(static_cast<double>(units) + (rest > 0.0 ? rest : 0.0));
}

enum class Event { Unit, Midnight, End };

// The tail of every step, one unit or a run of them: a position that moved past 86399 is folded
// back by a day (Midnight), and the call ends (End, result set) once no time remains.
Event AfterUnits(Walk& walk, bool positionMoved, UnitCount& result) {
  Event event = Event::Unit;
  if (positionMoved && walk.position > kLastSecond) {
    walk.position -= kDay;
    event = Event::Midnight;
  }
  if (walk.remaining <= 0.0f) {
    result = {Capped(static_cast<double>(walk.units)), 0};
    return Event::End;
  }
  return event;
}

// One unit exactly as the tariff counts it. At End the result is set.
Event TakeUnit(const HourlyPlan& plan, Walk& walk, UnitCount& result) {
  int hour = HourOf(walk.position);
  float length = plan.length[hour];
  if (length == 0.0f) {
    result = {0, plan.band[hour]};
    return Event::End;
  }
  ++walk.units;
  float left = walk.remaining - length;
  if (left == walk.remaining || walk.units >= kMaxUnits) {
    result = {ChargeTheRest(walk.units, walk.remaining, length), 0};
    return Event::End;
  }
  walk.remaining = left;
  walk.position += length;
  return AfterUnits(walk, true, result);
}

// A positive normal float as significand (2^23 to 2^24 - 1) times 2^exponent.
struct FloatParts {
  int64_t significand;
  int exponent;
};

std::optional<FloatParts> PartsOf(float x) {
  auto bits = std::bit_cast<uint32_t>(x);
  int biased = static_cast<int>(bits >> 23);  // the sign bit makes negative numbers exceed 254
  if (biased == 0 || biased > 254) return std::nullopt;
  return FloatParts{static_cast<int64_t>((bits & 0x7FFFFF) | 0x800000), biased - 150};
}

// 2^exponent for the exponents of floats and their grids, built straight from its bits.
double Power2(int exponent) { return std::bit_cast<double>(static_cast<uint64_t>(exponent + 1023) << 52); }

float ValueOf(int64_t multiple, int exponent) {
  return static_cast<float>(static_cast<double>(multiple) * Power2(exponent));
}

// A float (or a second) as a multiple of 2^exponent.
int64_t MultipleOf(double value, int exponent) { return static_cast<int64_t>(value * Power2(-exponent)); }

// How far a float on the grid of 2^exponent moves per unit of length, in grid steps, while its
// binade does not change: the length rounded to the grid, a half towards the even significand.
struct GridStep {
  int64_t steps;
  bool exact;  // the length lies on the grid
};

std::optional<GridStep> StepOnGrid(float length, int exponent, int64_t significand) {
  std::optional<FloatParts> parts = PartsOf(length);
  if (!parts) return std::nullopt;
  int shift = exponent - parts->exponent;
  if (shift <= 0) {
    if (shift < -30) return std::nullopt;  // far beyond any binade of the day or the call
    return GridStep{parts->significand << -shift, true};
  }
  if (shift > 25) return GridStep{0, false};  // less than a quarter step
  int64_t whole = parts->significand >> shift;
  int64_t rest = parts->significand & ((int64_t{1} << shift) - 1);
  int64_t half = int64_t{1} << (shift - 1);
  if (rest == 0) return GridStep{whole, true};
  if (rest < half) return GridStep{whole, false};
  if (rest > half) return GridStep{whole + 1, false};
  if (significand % 2 != 0) return std::nullopt;  // the first unit rounds differently
  return GridStep{whole % 2 == 0 ? whole : whole + 1, false};
}

// One float over a run of units, where it moves in a straight line: where it stands and its step,
// in grid steps of 2^exponent, and how many units the run may take.
struct LinearRun {
  int exponent;
  int64_t at;
  int64_t step;
  int64_t units;
};

// The remaining time: where nothing rounds, up to the unit that ends the call; where lengths
// round, while the exact difference stays inside the binade.
std::optional<LinearRun> RemainingRun(float remaining, float length) {
  std::optional<FloatParts> parts = PartsOf(remaining);
  if (!parts) return std::nullopt;
  std::optional<GridStep> step = StepOnGrid(length, parts->exponent, parts->significand);
  if (!step || step->steps == 0) return std::nullopt;
  int64_t at = parts->significand;
  int64_t units = step->exact ? (at + step->steps - 1) / step->steps : (at - kBinadeLow - 1) / step->steps;
  return LinearRun{parts->exponent, at, step->steps, units};
}

// The position on the grid of 2^-7, where it never rounds within the day: every unit that
// starts before the hour's length changes, up to the one that passes 86399 (whose end, past
// 2^17, rounds once just as the addition does).
std::optional<LinearRun> GridPositionRun(const HourlyPlan& plan, int hour, float position) {
  int64_t step = plan.gridLength[hour];
  float scaled = position * kGridStepsPerSecond;
  auto at = static_cast<int64_t>(scaled);
  if (step == 0 || static_cast<float>(at) != scaled) return std::nullopt;
  int64_t blockEnd = plan.blockEnd[hour] * kGridStepsPerSecond;
  int64_t startingInBlock = (blockEnd - at + step - 1) / step;
  int64_t upToMidnight = (kLastGridSecond - at) / step + 1;
  return LinearRun{kPositionGridExponent, at, step, std::min(startingInBlock, upToMidnight)};
}

// Off that grid, inside the position's binade and before the hour's length changes; it may
// stand still when the length is below half its last bit.
std::optional<LinearRun> BinadePositionRun(const HourlyPlan& plan, int hour, float position) {
  std::optional<FloatParts> parts = PartsOf(position);
  if (!parts) return std::nullopt;
  std::optional<GridStep> step = StepOnGrid(plan.length[hour], parts->exponent, parts->significand);
  if (!step) return std::nullopt;
  int64_t limit = kBinadeEnd - 1;
  if (parts->exponent > -45) {  // else the binade ends long before any hour does
    int64_t blockLimit = MultipleOf(plan.blockEnd[hour], parts->exponent) - 1;
    limit = std::min({limit, blockLimit, MultipleOf(kLastSecond, parts->exponent)});
  }
  int64_t units = step->steps == 0 ? kUnlimited : (limit - parts->significand) / step->steps;
  return LinearRun{parts->exponent, parts->significand, step->steps, units};
}

// The position in hours 0 to 23 (past the day every unit passes midnight).
std::optional<LinearRun> PositionRun(const HourlyPlan& plan, int hour, float position) {
  if (hour > 23) return std::nullopt;
  std::optional<LinearRun> run = GridPositionRun(plan, hour, position);
  return run ? run : BinadePositionRun(plan, hour, position);
}

// Whether the length can no longer change, whatever the position does: a uniform plan, or past
// the day with a unit of a day or more (the position then only grows).
bool PositionIsFree(const HourlyPlan& plan, int hour) {
  return plan.uniform || (hour == 24 && plan.length[24] >= kDay);
}

// Many units of one length at once where both floats follow a straight line; nothing when the
// next unit has to be counted on its own. A free position is left where it stands.
std::optional<Event> TakeRun(const HourlyPlan& plan, Walk& walk, UnitCount& result) {
  int hour = HourOf(walk.position);
  std::optional<LinearRun> remaining = RemainingRun(walk.remaining, plan.length[hour]);
  if (!remaining) return std::nullopt;
  int64_t units = remaining->units;
  std::optional<LinearRun> position;
  if (!PositionIsFree(plan, hour)) {
    position = PositionRun(plan, hour, walk.position);
    if (!position) return std::nullopt;
    units = std::min(units, position->units);
  }
  if (units <= 0) return std::nullopt;
  walk.units += units;
  walk.remaining = ValueOf(remaining->at - units * remaining->step, remaining->exponent);
  if (position) walk.position = ValueOf(position->at + units * position->step, position->exponent);
  return AfterUnits(walk, position.has_value(), result);
}

// Counts until the call ends (result set) or the position passes midnight.
Event CountToMidnight(const HourlyPlan& plan, Walk& walk, UnitCount& result) {
  for (;;) {
    std::optional<Event> event = TakeRun(plan, walk, result);
    if (!event) event = TakeUnit(plan, walk, result);
    if (*event != Event::Unit) return *event;
  }
}

// What the rest of a call depends on at a midnight, besides how much time is left.
struct Course {
  float position;
  bool exact;    // every length is a multiple of the remaining time's last bit
  int exponent;  // that last bit
  bool odd;      // the remaining time's significand is odd: halves round by it
};

std::optional<Course> CourseOf(const HourlyPlan& plan, const Walk& walk) {
  std::optional<FloatParts> parts = PartsOf(walk.remaining);
  if (!parts || parts->exponent < -30) return std::nullopt;  // a call this close to its end
  return Course{walk.position, plan.gridExponent >= parts->exponent, parts->exponent, parts->significand % 2 != 0};
}

// Days with the same rounding: no rounding at all, or rounding in the same binade.
bool SameRounding(const Course& a, const Course& b) {
  return a.exact == b.exact && (a.exact || a.exponent == b.exponent);
}

bool SameCourse(const Course& a, const Course& b) {
  return a.position == b.position && SameRounding(a, b) && (a.exact || a.odd == b.odd);
}

// The days from earlier to now come back as often as the remaining time stays where they were
// counted: above 0 where nothing rounds, else inside the binade as a run of units keeps it.
void RepeatDays(const Walk& earlier, const Course& course, Walk& now) {
  int64_t at = MultipleOf(now.remaining, course.exponent);
  int64_t before = MultipleOf(earlier.remaining, course.exponent);
  int64_t limit = course.exact ? 1 : kBinadeLow + 1;
  if (at < limit) return;
  int64_t repeats = (at - limit) / (before - at);
  now.remaining = ValueOf(at - repeats * (before - at), course.exponent);
  now.units += repeats * (now.units - earlier.units);
}

// Brent's search for a repeating day: each midnight is compared with one kept at the last power
// of two, so that a repeat of any length is found within a few times its length. The positions
// at midnight repeat whatever the remaining time does, so once a repeat is known, it is looked
// for again within twice its length after the rounding changed: over one length the parity of
// the remaining time stays, flips, or comes out the same from either parity.
class RepeatSearch {
 public:
  void AtMidnight(const HourlyPlan& plan, Walk& walk) {
    std::optional<Course> course = CourseOf(plan, walk);
    if (!course) {
      started_ = false;
      return;
    }
    if (started_ && SameCourse(kept_, *course)) {
      period_ = days_;
      RepeatDays(keptWalk_, *course, walk);
      started_ = false;
      return;
    }
    bool sameRounding = started_ && SameRounding(kept_, *course);
    if (!sameRounding || days_ == window_) {
      window_ = period_ > 0 ? 2 * period_ : sameRounding ? window_ * 2 : 1;
      kept_ = *course;
      keptWalk_ = walk;
      days_ = 0;
      started_ = true;
    }
    ++days_;
  }

 private:
  bool started_ = false;
  Course kept_{};
  Walk keptWalk_{};
  int64_t days_ = 0;
  int64_t window_ = 1;
  int64_t period_ = 0;
};

// The exponent of the lowest set bit of a positive float.
int LowestBitExponent(float length) {
  FloatParts parts = PartsOf(length).value_or(FloatParts{1, -149});  // subnormals: the last bit
  return parts.exponent + std::countr_zero(static_cast<uint64_t>(parts.significand));
}

HourlyPlan PlanOf(const TariffZone& zone, bool weekendOrHoliday) {
  HourlyPlan plan;
  plan.gridExponent = std::numeric_limits<int>::max();
  for (int hour = 0; hour < kPlanHours; ++hour) {
    int band = BandOf(zone, hour, weekendOrHoliday);
    float length = zone.unitSeconds[band - 1];
    bool valid = std::isfinite(length) && length > 0.0f;
    plan.band[hour] = band;
    plan.length[hour] = valid ? length : 0.0f;
    if (valid) plan.gridExponent = std::min(plan.gridExponent, LowestBitExponent(length));
  }
  for (int hour = 23; hour >= 0; --hour) {
    float scaled = plan.length[hour] * kGridStepsPerSecond;
    bool onGrid = plan.length[hour] < kDay && scaled == std::floor(scaled);
    plan.gridLength[hour] = onGrid ? static_cast<int64_t>(scaled) : 0;
    bool sameNext = hour < 23 && plan.length[hour + 1] == plan.length[hour];
    plan.blockEnd[hour] = sameNext ? plan.blockEnd[hour + 1] : (hour + 1) * kSecondsPerHour;
    plan.lastGridStart[hour] = std::min(plan.blockEnd[hour] * kGridStepsPerSecond - 1, kLastGridSecond);
    // Every remaining time is a multiple of the length's lowest bit (or of a second) and so a
    // float while below 2^24 of those.
    bool counts = plan.gridLength[hour] != 0;
    int lowestBit = counts ? std::min(0, LowestBitExponent(plan.length[hour])) : 0;
    plan.exactBelow[hour] = counts ? int32_t{1} << (24 + lowestBit) : 0;
  }
  // Past the day (hour 24) only after a unit longer than a day.
  bool sameAllDay = std::all_of(plan.length, plan.length + 24, [&](float l) { return l == plan.length[0]; });
  plan.uniform = sameAllDay && plan.length[0] > 0.0f && (plan.length[0] < kDay || plan.length[24] == plan.length[0]);
  return plan;
}

// Most calls: every unit starts within one stretch of hours of the same length on the grid, and
// every float step on the way is exact, so the count is a division. None when the call is not
// such a one.
std::optional<int32_t> UnitsWithinStretch(const HourlyPlan& plan, int startSecond, int32_t connectSeconds) {
  const int hour = startSecond / kSecondsPerHour;
  if (connectSeconds < 0 || connectSeconds >= plan.exactBelow[hour]) return std::nullopt;
  const int64_t step = plan.gridLength[hour];
  // A call of no time is one unit too.
  const int64_t units = std::max<int64_t>(1, (connectSeconds * kGridStepsPerSecond + step - 1) / step);
  if (startSecond * kGridStepsPerSecond + (units - 1) * step > plan.lastGridStart[hour]) return std::nullopt;
  return static_cast<int32_t>(units);
}

// Kept out of line: inlined, its many live values make every caller of CountUnits save and
// restore registers that the common division never needs.
[[gnu::noinline]] UnitCount CountUnitsOnTheWalk(const HourlyPlan& plan, int startSecond, int32_t connectSeconds) {
  Walk walk{static_cast<float>(startSecond), static_cast<float>(connectSeconds), 0};
  RepeatSearch search;
  UnitCount result;
  while (CountToMidnight(plan, walk, result) == Event::Midnight) search.AtMidnight(plan, walk);
  return result;
}

}  // namespace

HourlyUnits HourlyUnitsOf(const TariffZone& zone) { return {{PlanOf(zone, false), PlanOf(zone, true)}}; }

UnitCount CountUnits(const HourlyUnits& table, int startSecond, int32_t connectSeconds,
                     bool weekendOrHoliday) {
  const HourlyPlan& plan = table.plan[weekendOrHoliday ? 1 : 0];
  if (std::optional<int32_t> units = UnitsWithinStretch(plan, startSecond, connectSeconds)) return {*units, 0};
  return CountUnitsOnTheWalk(plan, startSecond, connectSeconds);
}
