/*
 * Checks that packing and unpacking a date gives back the same ticks and kind, and that local
 * dates survive the shift to UTC. A fixed POSIX zone keeps the local cases independent of the
 * machine's setting.
 */
#include "foundation/storage/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Runs the body with TZ set, restoring the previous zone afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // The text is copied because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv("TZ")) _old = old, _hadOld = true;
    setenv("TZ", zone, 1);
    // tzset makes the C library reread TZ; localtime_r alone need not do so.
    tzset();
  }
  ~ScopedTimeZone() {
    if (_hadOld) {
      setenv("TZ", _old.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string _old;
  bool _hadOld = false;
};

TEST(DateTimeTest, UtcAndUnspecifiedRoundTripWithKindInTopBits) {
  const DateTime utc = DateTime::FromUnixSeconds(1'700'000'000);
  EXPECT_EQ(utc.ToBinary() >> 62, 1);
  EXPECT_EQ(DateTime::FromBinary(utc.ToBinary()), utc);

  const DateTime plain{123456789, DateTimeKind::Unspecified};
  EXPECT_EQ(plain.ToBinary(), 123456789);
  EXPECT_EQ(DateTime::FromBinary(plain.ToBinary()), plain);
}

TEST(DateTimeTest, LocalDatePacksAsNegativeUtcTicksAndComesBackLocal) {
  ScopedTimeZone zone("UTC-3");  // POSIX sign: three hours east of UTC
  const DateTime utc = DateTime::FromUnixSeconds(1'700'000'000);
  const DateTime local = utc.ToLocalTime();
  EXPECT_EQ(local.ticks - utc.ticks, 3 * 3600 * DateTime::TICKS_PER_SECOND);

  const int64_t packed = local.ToBinary();
  // Kind 2 sets bit 63, the sign bit.
  EXPECT_LT(packed, 0);
  EXPECT_EQ(static_cast<int64_t>(static_cast<uint64_t>(packed) & ((uint64_t{1} << 62) - 1)),
            utc.ticks);
  EXPECT_EQ(DateTime::FromBinary(packed), local);
}

TEST(DateTimeTest, LocalDateNearYearOneWrapsAndReturns) {
  ScopedTimeZone zone("UTC-3");
  const DateTime early{3600 * DateTime::TICKS_PER_SECOND, DateTimeKind::Local};  // 01:00 local
  // 01:00 local is -2 h in UTC, so ToBinary wraps it by 2^62 and FromBinary has to undo that.
  const DateTime back = DateTime::FromBinary(early.ToBinary());
  EXPECT_EQ(back.kind, DateTimeKind::Local);
  EXPECT_EQ(back.ticks, early.ticks);
}

}  // namespace
