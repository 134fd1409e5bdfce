/*
 * Converts instants between UTC ticks, local calendar fields, ISO text and the binary date, and
 * keeps the device's clock. Both directions between UTC and local time go through the C library,
 * so the same time-zone rules serve both. A DeviceClock rests on base_, which is the reading
 * itself when simulated and otherwise an offset on the system time: NowUtc reads it, Advance and
 * Set change it.
 */
#include "engine/device_clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/decimal.h"

namespace cavetap {
namespace {

// The low 62 bits, which hold the instant in a binary date; the two bits above them are flags.
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;

// Rounds down, where plain division rounds towards zero. One tick before 1970 is -1 / 10,000,000,
// which must give second -1, not 0, or times before the epoch would read a second late.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1..12, as it indexes the table.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::string LocalDateTime::HH() const { return FormatTwoDigits(hour); }
std::string LocalDateTime::mm() const { return FormatTwoDigits(minute); }
std::string LocalDateTime::ss() const { return FormatTwoDigits(second); }

std::string LocalDateTime::Iso() const {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour,
                minute, second);
  return buffer;
}

LocalDateTime ToLocal(Ticks utcTicks) {
  const std::time_t seconds =
      static_cast<std::time_t>(FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond));
  std::tm tm{};
  localtime_r(&seconds, &tm);
  LocalDateTime local;
  local.utcTicks = utcTicks;
  local.utcOffsetSeconds = static_cast<std::int32_t>(tm.tm_gmtoff);
  // struct tm counts years from 1900 and months from 0; LocalToUtc undoes the same shifts.
  local.year = tm.tm_year + 1900;
  local.month = tm.tm_mon + 1;
  local.day = tm.tm_mday;
  local.hour = tm.tm_hour;
  local.minute = tm.tm_min;
  local.second = tm.tm_sec;
  return local;
}

std::optional<Ticks> LocalToUtc(int year, int month, int day, int hour, int minute, int second) {
  // The order matters: a bad month ends the test before DaysInMonth can index its table with it.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    return std::nullopt;
  }
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;  // let the zone's rules decide
  // The fields were checked above, so mktime cannot fail with a 64-bit time_t.
  const std::time_t seconds = std::mktime(&tm);
  return kUnixEpochTicks + static_cast<Ticks>(seconds) * kTicksPerSecond;
}

std::optional<Ticks> ParseLocalIso(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
      text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  auto field = [&](std::size_t at, std::size_t length) -> std::optional<std::int32_t> {
    // ParseInt32 alone would accept " 7" or "+7" as a two-character field, so each character must
    // first prove to be a digit.
    for (std::size_t i = at; i < at + length; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    return ParseInt32(text.substr(at, length));
  };
  auto year = field(0, 4), month = field(5, 2), day = field(8, 2);
  auto hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  return LocalToUtc(*year, *month, *day, *hour, *minute, *second);
}

std::int64_t ToBinaryLocalDate(Ticks utcTicks) {
  // Bit 63 set and bit 62 clear: in two's complement that is the ticks minus 2^63.
  const std::uint64_t bits = (static_cast<std::uint64_t>(utcTicks) & kTicksMask) |
                             (std::uint64_t{1} << 63);
  return static_cast<std::int64_t>(bits);
}

std::optional<Ticks> UtcTicksFromBinaryDate(std::int64_t binary) {
  const Ticks ticks = static_cast<Ticks>(static_cast<std::uint64_t>(binary) & kTicksMask);
  // 62 bits reach about 4.6e18, beyond the calendar's last tick at about 3.16e18, so the masked
  // value can still be too large.
  if (ticks > kMaxTicks) return std::nullopt;
  return ticks;
}

DeviceClock DeviceClock::FollowingSystem() { return DeviceClock(false, 0); }

DeviceClock DeviceClock::Simulated(Ticks utcTicks) { return DeviceClock(true, utcTicks); }

Ticks DeviceClock::NowUtc() const {
  if (simulated_) return base_;
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<Ticks, std::ratio<1, kTicksPerSecond>>>(sinceEpoch);
  return kUnixEpochTicks + ticks.count() + base_;
}

void DeviceClock::Advance(double seconds) {
  // The remainder is kept in ticks, despite its name. Three frames of 1/60 s are 166,666.67 ticks
  // each: they move the clock by 166,667, 166,666 and 166,667, exactly 500,000 together, where
  // rounding each alone would give 500,001.
  pendingSeconds_ += seconds * static_cast<double>(kTicksPerSecond);
  const double whole = std::round(pendingSeconds_);
  pendingSeconds_ -= whole;
  // Keep the reading inside the calendar whatever the caller asked for.
  const double target = static_cast<double>(base_) + whole;
  // A simulated reading may not go below zero, but an offset on the system clock may be negative.
  const double lowest = simulated_ ? 0.0 : -static_cast<double>(kMaxTicks);
  const double highest = static_cast<double>(kMaxTicks);
  // The limits are compared as doubles before any cast, because a huge request would not fit in a
  // 64-bit integer.
  base_ = target < lowest ? static_cast<Ticks>(lowest)
          : target > highest ? kMaxTicks
                             : base_ + static_cast<Ticks>(whole);
}

void DeviceClock::Set(Ticks utcTicks) {
  if (simulated_) {
    base_ = utcTicks;
  } else {
    // NowUtc already includes the old offset, so only the difference is added. With offset 5 and a
    // reading of 105, setting 200 makes the offset 100.
    base_ += utcTicks - NowUtc();
  }
  // A fraction left from earlier moves must not leak into the new reading.
  pendingSeconds_ = 0;
}

}  // namespace cavetap
