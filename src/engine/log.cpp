/*
 * Writers append to a bounded queue that TakeLines empties, while Contains only looks; one mutex
 * guards the queue and the echo stream pointer.
 */
#include "engine/log.h"

#include <algorithm>
#include <ostream>

#include "engine/constants.h"

namespace cavetap {

void Log::EchoTo(std::ostream* out) {
  std::lock_guard lock(mutex_);
  echo_ = out;
}

void Log::Write(Level level, std::string_view text) {
  std::lock_guard lock(mutex_);
  if (unread_.size() == kKeptLogLines) unread_.pop_front();
  unread_.push_back({level, std::string(text)});
  // Echoed under the lock, so lines from different threads come out whole and in queue order; the
  // stream must outlive its use here.
  if (echo_ != nullptr) *echo_ << FormatLogLine(unread_.back()) << '\n' << std::flush;
}

std::vector<Log::Line> Log::TakeLines() {
  std::lock_guard lock(mutex_);
  std::vector<Line> lines(std::make_move_iterator(unread_.begin()),
                          std::make_move_iterator(unread_.end()));
  // Moving left the old elements in place, so they still have to be removed.
  unread_.clear();
  return lines;
}

bool Log::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(unread_.begin(), unread_.end(), [&](const Line& line) {
    return line.text.find(fragment) != std::string::npos;
  });
}

std::string FormatLogLine(const Log::Line& line) {
  return (line.level == Log::Level::Warning ? "warning: " : "info: ") + line.text;
}

}  // namespace cavetap
