// The games the fuzz targets make, one per input: each starts as a game made
// with every check does, whatever the games before it played.
#include "fuzz_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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

}  // namespace
}  // namespace cavetap
