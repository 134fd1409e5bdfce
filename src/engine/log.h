// Log: the game's debug log. Two levels, ordinary lines and warnings. Lines are
// kept for read-back (tests and the console read what was written since they
// last looked) and can be echoed to a stream as they come. Outside services
// write to it from their own threads, so it is safe to use from any thread.
#pragma once

#include <cstddef>
#include <deque>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cavetap {

class Log {
 public:
  enum class Level { Info, Warning };
  struct Line {
    Level level;
    std::string text;
    friend bool operator==(const Line&, const Line&) = default;
  };

  void Info(std::string_view text) { Write(Level::Info, text); }
  void Warning(std::string_view text) { Write(Level::Warning, text); }
  void Write(Level level, std::string_view text);

  // Every line written since the last call, oldest first.
  std::vector<Line> TakeLines();
  // True if any line since the last TakeLines contains `fragment`.
  bool Contains(std::string_view fragment) const;

  // Echo every new line to `out` ("info: ..." / "warning: ..."), or stop with nullptr.
  void EchoTo(std::ostream* out);

  // Only the newest kKeptLogLines unread lines are kept (engine/constants.h);
  // older ones are dropped first, so a log nobody reads stays small.

 private:
  mutable std::mutex mutex_;
  std::deque<Line> unread_;
  std::ostream* echo_ = nullptr;
};

// "info: text" or "warning: text".
std::string FormatLogLine(const Log::Line& line);

}  // namespace cavetap
