// The layout is checked whole at start: a problem names the file and the
// entry, and the game does not start (the console runs no command).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <unistd.h>

#include "desktop/stored_keys.h"
#include "engine/digest.h"
#include "engine/text_file.h"
#include "scene/game_data.h"
#include "test_support.h"
#include "view/layout_mark.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;

class LayoutCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("cavetap_layout_check_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::copy(GameData::DefaultFolder(), folder_, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The console on the copied data, with the layout's text changed by `change`.
  testing::ProgramRun Run(const std::string& from, const std::string& to) {
    auto text = ReadTextFile(folder_ / "layout.jsonc");
    EXPECT_TRUE(text);
    const std::size_t at = text->find(from);
    EXPECT_NE(at, std::string::npos) << from;
    text->replace(at, from.size(), to);
    std::ofstream(folder_ / "layout.jsonc") << *text;
    return testing::RunCommand("printf 'get Gold\\n' | CAVETAP_DATA_DIR='" + folder_.string() + "' " +
                               CAVETAP_BINARY + " console");
  }

  fs::path folder_;
};

TEST_F(LayoutCheck, AProblemStopsTheGameBeforeItPlays) {
  struct Case {
    const char* from;
    const char* to;
    const char* said;
  };
  const Case cases[] = {
      {"\"Canvas/Menu/Build\":", "\"Canvas/Menu/Bild\":", "Canvas/Menu/Bild names no object"},
      {"\"bind\": \"Interface.Createpn\"", "\"bind\": \"Interface.Createpanel\"",
       "Interface.Createpanel is not an operation"},
      {"\"bind\": \"Interface.Shoppn\"", "\"font\": 20", "has no binding"},
      {"\"objects\"", "\"objets\"", "objects must map paths to settings"},
  };
  for (const Case& c : cases) {
    SetUp();
    const auto run = Run(c.from, c.to);
    EXPECT_EQ(run.status, 1) << c.said;
    EXPECT_NE(run.output.find("layout.jsonc"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << "one line, and no command ran: " << run.output;
  }
}

// A start the layout refuses touches no saved game: the next good start still
// sees the time away, so the away reward is not lost.
TEST_F(LayoutCheck, ARefusedStartLeavesTheSavedGameUntouched) {
  const fs::path store = folder_ / "store.db";
  const std::string console = std::string(CAVETAP_BINARY) + " console --clock 2026-12-24T10:00:00 --store '" +
                              store.string() + "'";
  ASSERT_EQ(testing::RunCommand("printf 'set Gold 100\\nframes 1\\n' | " + console).status, 0);
  const auto keys = [&] { return testing::StoredKeys(store); };
  const auto before = keys();
  ASSERT_FALSE(before.empty());

  const std::string layout = *ReadTextFile(folder_ / "layout.jsonc");
  struct Case {
    const char* what;
    std::string layout;
    std::string program;
  };
  const Case cases[] = {
      {"the console on a cut layout", layout.substr(0, layout.size() / 2), console},
      {"the window on a layout that names no object",
       [&] {
         std::string named = layout;
         named.replace(named.find("\"Canvas/Menu/Build\":"), 20, "\"Canvas/Menu/Bild\":");
         return named;
       }(),
       "DISPLAY=:424242 " + std::string(CAVETAP_BINARY) + " --store '" + store.string() + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(folder_ / "layout.jsonc") << c.layout;
    const auto run = testing::RunCommand("printf 'frames 60\\n' | CAVETAP_DATA_DIR='" + folder_.string() + "' " + c.program);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("layout.jsonc"), std::string::npos) << run.output;
    EXPECT_EQ(keys(), before) << "the Time stamp and every other key as the last game left them";
  }
}

// The checks run once per layout, data and program: a launch that passed them
// leaves its mark in the player's cache, and a launch on the same three lays
// the layout out without them. A changed layout byte, a changed data file,
// another program or a damaged mark each make them run again, so that a bad
// layout is still refused, before the saved game is opened.
TEST_F(LayoutCheck, TheChecksRunAgainWhenTheLayoutTheDataOrTheProgramChanged) {
  const fs::path cache = folder_.string() + "-cache", copies = folder_.string() + "-program";
  const fs::path mark = cache / "cavetap" / "layout-checked", store = copies / "store.db";
  const auto launch = [&](const std::string& program, bool stored) {
    return testing::RunCommand("printf 'get Gold\\n' | CAVETAP_DATA_DIR='" + folder_.string() + "' XDG_CACHE_HOME='" +
                               cache.string() + "' " + program + " console" +
                               (stored ? " --store '" + store.string() + "'" : ""));
  };
  const auto markOf = [&](const std::string& layout, const std::string& program) {
    std::string error;
    const auto data = GameData::Load(folder_, error);
    EXPECT_TRUE(data) << error;
    Digest digest;
    digest.Add(layout);
    return LayoutMark::For(digest.value(), data->digest, LayoutMark::ProgramStamp(program));
  };
  fs::remove_all(cache);
  fs::remove_all(copies);
  fs::create_directories(copies);

  const std::string good = *ReadTextFile(folder_ / "layout.jsonc");
  ASSERT_EQ(launch(CAVETAP_BINARY, false).status, 0);
  ASSERT_TRUE(markOf(good, CAVETAP_BINARY));
  EXPECT_EQ(ReadTextFile(mark), markOf(good, CAVETAP_BINARY)->text()) << "a launch that passed the checks marks them";

  std::string bad = good;
  bad.replace(bad.find("\"Canvas/Menu/Build\":"), 20, "\"Canvas/Menu/Bild\":");
  const std::string english = *ReadTextFile(folder_ / "lang" / "en.json");
  // A bad layout with a mark of its own, as if it had passed: nothing checks it.
  const auto markedBad = [&] {
    std::ofstream(folder_ / "layout.jsonc", std::ios::trunc) << bad;
    std::ofstream(folder_ / "lang" / "en.json", std::ios::trunc) << english;
    ASSERT_EQ(markOf(bad, CAVETAP_BINARY)->Keep(mark), std::nullopt);
  };
  markedBad();
  for (const bool stored : {false, true}) {
    const auto run = launch(CAVETAP_BINARY, stored);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("layout.jsonc"), std::string::npos) << run.output;
  }
  fs::remove(store);

  fs::copy_file(CAVETAP_BINARY, copies / "cavetap");
  fs::permissions(copies / "cavetap", fs::perms::owner_all);
  struct Case {
    const char* what;
    std::function<void()> change;
    std::string program = CAVETAP_BINARY;
  };
  const Case cases[] = {
      {"a layout byte changed", [&] { std::ofstream(folder_ / "layout.jsonc", std::ios::app) << ' '; }},
      {"a data file changed", [&] { std::ofstream(folder_ / "lang" / "en.json", std::ios::app) << ' '; }},
      {"the mark damaged",
       [&] {
         std::string damaged = *ReadTextFile(mark);
         damaged[damaged.size() - 2] ^= 1;
         std::ofstream(mark, std::ios::trunc) << damaged;
       }},
      {"another program", [] {}, (copies / "cavetap").string()},
  };
  for (const Case& c : cases) {
    for (const bool stored : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (stored ? ", on a saved game" : ""));
      markedBad();
      c.change();
      const auto run = launch(c.program, stored);
      EXPECT_EQ(run.status, 1) << run.output;
      EXPECT_NE(run.output.find("Canvas/Menu/Bild names no object"), std::string::npos) << run.output;
      EXPECT_FALSE(fs::exists(store)) << "the saved game was opened";
    }
  }
  fs::remove_all(cache);
  fs::remove_all(copies);
}

// English is what every other language falls back to: without a readable
// English file the game has no texts, and it says so instead of starting mute.
TEST_F(LayoutCheck, AMissingOrBrokenEnglishFileStopsTheStartWithItsReason) {
  const fs::path english = folder_ / "lang" / "en.json";
  const std::string text = *ReadTextFile(english);
  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* said;
  };
  const Case cases[] = {
      {"missing", [&] { fs::remove(english); }, "en.json cannot be read"},
      {"cut short", [&] { std::ofstream(english) << text.substr(0, text.size() / 2); }, "en.json"},
      {"not an object", [&] { std::ofstream(english) << "[1, 2, 3]"; }, "en.json is not a JSON object of texts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    const auto run = testing::RunCommand("printf 'get Gold\\n' | CAVETAP_DATA_DIR='" + folder_.string() + "' " +
                                         CAVETAP_BINARY + " console");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
    std::ofstream(english) << text;
  }
}

}  // namespace
}  // namespace cavetap
