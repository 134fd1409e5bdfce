// The games the fuzz targets make, one per input: each starts as a game made
// with every check does, whatever the games before it played.
#include "fuzz_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "test_support.h"

namespace cavetap {
namespace {

std::string Played(const ConsoleOptions& options, const std::string& script) {
  ConsoleDriver game(options, fuzz::Data());
  return testing::Script(game, script);
}

std::string CorpusFile(const std::string& name) {
  std::ifstream in(std::string(CAVETAP_SOURCE_DIR) + "/fuzz/corpus/console/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzedGames, EachStartsAsAFreshGameWhateverTheOneBeforeItPlayed) {
  // What the saved state, the timed sequences, the services and the log show,
  // at the start and a few seconds of play later.
  const std::string probe =
      "dump\nget Gold\nad state\nad banner\ncloud get\nsounds\nlog\nwait 5\ntap 540 960\nframes 30\n"
      "dump\nsounds\nlog\ncount UnlockCelebration\nfield InstateManager.goldLimit\n";
  ConsoleOptions checked = fuzz::Options();
  checked.checkWiring = true;
  const std::string fresh = Played(checked, probe);
  ASSERT_NE(fresh.find("end"), std::string::npos) << fresh;
  ASSERT_EQ(fresh.find("error:"), std::string::npos) << fresh;

  for (const char* played : {"skills_and_ads.txt", "cloud.txt", "cooldown_then_reload.txt", "first_start.txt"}) {
    SCOPED_TRACE(played);
    const std::string input = CorpusFile(played);
    ASSERT_FALSE(input.empty());
    Played(fuzz::Options(), input);
    EXPECT_EQ(Played(fuzz::Options(), probe), fresh);
  }
}

TEST(FuzzedGames, TheWatchOnTheSavedStateSeesAChangeExactlyWhenDumpDoes) {
  ConsoleDriver game(fuzz::Options(), fuzz::Data());
  fuzz::DumpWatch watch(game);
  struct Case {
    const char* line;
    bool writes;   // whether the store's writes move
    bool changes;  // whether dump then prints something else
  };
  const Case cases[] = {
      {"get Gold", false, false},
      {"set Gold 5", true, true},
      {"set Gold 5", true, false},  // written again, the same
      {"set Gold x", false, false},  // refused
      {"putkey Fresh int 3", true, true},
      {"putkey Fresh int 3", true, false},
      {"putkey Fresh float 3", true, true},  // the same number of another kind
      {"putkey Fresh int x", false, false},  // refused
      {"frames 1", false, false},
      {"putkey Fresh text", true, true},  // an empty text
      {"quit", true, true},  // the time it quit
      {"get Gold", false, false},
      {"start", true, false},
      {"call DataController.DeleteKey", true, true},  // wiped
      {"frames 2", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    watch.NoteBefore();
    const std::string before = watch.Dump();
    const std::uint64_t writes = game.engine().store().writes();
    std::ostringstream answer;
    game.Execute(c.line, answer);
    const std::string after = watch.Dump();
    EXPECT_EQ(game.engine().store().writes() != writes, c.writes);
    EXPECT_EQ(after != before, c.changes) << before << after;
    EXPECT_EQ(watch.ChangedSinceBefore(), after != before);
  }
}

}  // namespace
}  // namespace cavetap
