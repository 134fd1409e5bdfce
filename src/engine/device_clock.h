// DeviceClock: the phone's calendar clock, local date and time by the POSIX
// time-zone rules in force (TZ honoured). It either follows the system clock or
// is simulated and moves only when told; either way it can be set back or
// forward, as a player can set their phone's clock.
//
// Instants are 100-nanosecond ticks since 0001-01-01 00:00:00 UTC, the unit of
// the 64-bit binary date form that the saved state keeps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cavetap {

using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 10'000'000;
inline constexpr Ticks kUnixEpochTicks = 621'355'968'000'000'000;    // 1970-01-01 00:00:00
inline constexpr Ticks kMaxTicks = 3'155'378'975'999'999'999;       // 9999-12-31 23:59:59.9999999

// One instant as seen on the device: the instant itself, and its local
// calendar reading under the time-zone rules for that instant.
struct LocalDateTime {
  Ticks utcTicks = 0;
  std::int32_t utcOffsetSeconds = 0;  // local minus UTC at that instant
  int year = 1;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;

  // The local wall-clock reading in ticks; differences of these are
  // differences of what the clock on the wall showed.
  Ticks WallTicks() const { return utcTicks + std::int64_t{utcOffsetSeconds} * kTicksPerSecond; }

  std::string HH() const;  // "07"
  std::string mm() const;  // "05"
  std::string ss() const;  // "09"
  std::string Iso() const; // "2026-12-22T07:05:09"
};

// The local reading of an instant under the current time-zone rules.
LocalDateTime ToLocal(Ticks utcTicks);

// The instant whose local reading is the given calendar time; nullopt for a
// date that does not exist or lies outside years 1..9999.
std::optional<Ticks> LocalToUtc(int year, int month, int day, int hour, int minute, int second);

// "YYYY-MM-DDTHH:MM:SS" as local time, to its instant.
std::optional<Ticks> ParseLocalIso(std::string_view text);

// The binary date of a local date-time: bit 63 set (local), bit 62 clear, bits
// 0..61 the instant in UTC ticks. Its signed value is negative.
std::int64_t ToBinaryLocalDate(Ticks utcTicks);
// The UTC ticks held in bits 0..61 of a binary date; nullopt when they lie past
// the last representable date.
std::optional<Ticks> UtcTicksFromBinaryDate(std::int64_t binary);

class DeviceClock {
 public:
  // Runs with the system clock (plus whatever it was set by).
  static DeviceClock FollowingSystem();
  // Starts at `utcTicks` and moves only through Advance and Set.
  static DeviceClock Simulated(Ticks utcTicks);

  bool simulated() const { return simulated_; }

  Ticks NowUtc() const;
  LocalDateTime Now() const { return ToLocal(NowUtc()); }

  // Moves the clock by `seconds` (negative: back).
  void Advance(double seconds);
  // Sets the clock so that it reads `utcTicks` now.
  void Set(Ticks utcTicks);

 private:
  DeviceClock(bool simulated, Ticks base) : simulated_(simulated), base_(base) {}

  bool simulated_;
  Ticks base_;  // simulated: the reading; system: the offset added to the system clock
  double pendingSeconds_ = 0;  // sub-tick remainder of Advance (in ticks), so frames add up exactly
};

}  // namespace cavetap
