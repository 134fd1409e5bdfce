// The engine's constants, in one place: the lengths of a frame and of a fixed
// step, the slack of time comparisons, how many log lines wait to be read, how
// much of an input a message quotes, the picture's portrait aspect and the
// size from which the window's memory blocks are mapped on their own.
#pragma once

#include <cstddef>

namespace cavetap {

inline constexpr double kDefaultFrameSeconds = 1.0 / 60.0;
inline constexpr double kDefaultFixedSeconds = 0.02;
// The longest frame the window's loop runs: real time beyond it is not played
// (about twelve fixed steps), so a stalled frame never runs a burst of steps.
inline constexpr double kMostFrameSeconds = 0.25;
// Frame and step times are sums of inexact binary fractions (1/60, 0.02): a
// time within this much of a moment counts as reaching it.
inline constexpr double kTimeSlackSeconds = 1e-9;
// The log keeps at most this many unread lines, dropping the oldest.
inline constexpr std::size_t kKeptLogLines = 10000;
inline constexpr std::size_t kMostQuotedCharacters = 80;
// Width over height of the game's picture: 9:16.
inline constexpr float kPortraitAspect = 0.5625f;
// In the window, a block of memory at least this large is mapped on its own
// and given back to the system when it is freed.
inline constexpr std::size_t kOwnMappingBytes = std::size_t{128} << 10;

}  // namespace cavetap
