// A calendar date and time: ticks of 100 ns since 0001-01-01 00:00 plus a kind.
//
// ToBinary packs the kind into the top two bits of a 64-bit value; a local date
// is packed as UTC ticks with kind Local, so its packed value is negative.
// FromBinary turns a packed value back into a date (a local one into local time).
#pragma once

#include <cstdint>

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
  static constexpr int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86'400;
  // Ticks of 1970-01-01 00:00 UTC.
  static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
  // Largest tick count (9999-12-31 23:59:59.9999999).
  static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  static DateTime UtcNow();
  static DateTime Now();
  static DateTime FromUnixSeconds(int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);

  // Offset of local time from UTC in ticks at the given UTC instant.
  static int64_t LocalOffsetTicksAtUtc(int64_t utcTicks);

  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  int64_t ToBinary() const;
  static DateTime FromBinary(int64_t packed);

  bool operator==(const DateTime&) const = default;
};
