// The log's read-back: what was written since the last look, newest kept.
#include <gtest/gtest.h>

#include <string>

#include "engine/constants.h"
#include "engine/log.h"

namespace cavetap {
namespace {

TEST(Log, ReadBackHoldsTheLinesSinceTheLastLookOldestFirst) {
  Log log;
  log.Info("one");
  log.Warning("two");
  // Contains matches part of a line and takes nothing away: both lines are still there to be read
  // next.
  EXPECT_TRUE(log.Contains("tw"));
  EXPECT_EQ(log.TakeLines(), (std::vector<Log::Line>{{Log::Level::Info, "one"}, {Log::Level::Warning, "two"}}));
  EXPECT_TRUE(log.TakeLines().empty());
  EXPECT_FALSE(log.Contains("two")) << "a line read back is gone";
}

TEST(Log, ALogNobodyReadsKeepsOnlyTheNewestLines) {
  Log log;
  const std::size_t written = 3 * kKeptLogLines + 7;
  for (std::size_t i = 0; i < written; ++i) log.Info("line " + std::to_string(i));
  const auto lines = log.TakeLines();
  ASSERT_EQ(lines.size(), kKeptLogLines);
  EXPECT_EQ(lines.front().text, "line " + std::to_string(written - kKeptLogLines));
  EXPECT_EQ(lines.back().text, "line " + std::to_string(written - 1));
}

}  // namespace
}  // namespace cavetap
