/*
 * Converts dates between UTC, local and packed form. The packed form keeps ticks in the low 62
 * bits and the kind in the top two. Local dates are packed as UTC, so reading one back applies the
 * offset of the zone then in force.
 */
#include "foundation/storage/date_time.h"

#include <chrono>
#include <ctime>

namespace {

constexpr uint64_t KIND_SHIFT = 62;
constexpr uint64_t TICKS_MASK = (uint64_t{1} << KIND_SHIFT) - 1;
constexpr int64_t TICKS_CEILING = int64_t{1} << KIND_SHIFT;

int64_t Clamp(int64_t ticks) {
  if (ticks < 0) return 0;
  if (ticks > DateTime::MAX_TICKS) return DateTime::MAX_TICKS;
  return ticks;
}

}  // namespace

int64_t DateTime::LocalOffsetTicksAtUtc(int64_t utcTicks) {
  const std::time_t seconds =
      static_cast<std::time_t>((utcTicks - UNIX_EPOCH_TICKS) / TICKS_PER_SECOND);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return 0;
  return static_cast<int64_t>(local.tm_gmtoff) * TICKS_PER_SECOND;
}

DateTime DateTime::UtcNow() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const int64_t hundredNs =
      std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since)
          .count();
  return {UNIX_EPOCH_TICKS + hundredNs, DateTimeKind::Utc};
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateTimeKind kind) {
  return {Clamp(UNIX_EPOCH_TICKS + seconds * TICKS_PER_SECOND), kind};
}

// An Unspecified date is taken as local here, but as UTC by ToLocalTime.
DateTime DateTime::ToUniversalTime() const {
  if (kind == DateTimeKind::Utc) return *this;
  // The offset is looked up at the local reading taken as UTC: exact except within a
  // daylight-saving switch.
  return {Clamp(ticks - LocalOffsetTicksAtUtc(ticks)), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  return {Clamp(ticks + LocalOffsetTicksAtUtc(ticks)), DateTimeKind::Local};
}

int64_t DateTime::ToBinary() const {
  if (kind == DateTimeKind::Local) {
    int64_t utc = ticks - LocalOffsetTicksAtUtc(ticks);
    // With an offset of +3 h, 01:00 on the first day is -2 h in UTC; adding 2^62 makes it
    // non-negative, so its sign bits cannot disturb the kind.
    if (utc < 0) utc += TICKS_CEILING;
    return static_cast<int64_t>(static_cast<uint64_t>(utc) | (uint64_t{2} << KIND_SHIFT));
  }
  return static_cast<int64_t>(static_cast<uint64_t>(ticks) |
                              (static_cast<uint64_t>(kind) << KIND_SHIFT));
}

DateTime DateTime::FromBinary(int64_t packed) {
  const uint64_t bits = static_cast<uint64_t>(packed);
  const auto kindBits = static_cast<int>(bits >> KIND_SHIFT);
  int64_t ticks = static_cast<int64_t>(bits & TICKS_MASK);
  // Kind bits 2 and 3 are both read as local. Dates end at MAX_TICKS, about 3.16e18, well below
  // 2^62, about 4.61e18, so ticks within a day of the ceiling mean a wrapped value.
  if (kindBits >= 2) {
    // Local dates near 0001-01-01 were wrapped by the ceiling when packed.
    if (ticks > TICKS_CEILING - TICKS_PER_DAY) ticks -= TICKS_CEILING;
    const int64_t utc = Clamp(ticks);
    // Only the offset lookup uses the clamped value. Adding to the raw ticks gives -2 h + 3 h =
    // 01:00; clamping first would give 03:00.
    return {Clamp(ticks + LocalOffsetTicksAtUtc(utc)), DateTimeKind::Local};
  }
  return {Clamp(ticks), static_cast<DateTimeKind>(kindBits)};
}
