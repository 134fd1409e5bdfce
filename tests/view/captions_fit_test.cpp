// Every button's caption fits its button in every language, at no less than
// the smallest text size: a translation that grows too long is caught here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <set>

#include <unistd.h>

#include "console/console_view.h"
#include "engine/game_object.h"
#include "test_support.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "engine/text_file.h"
#include "view/layout_book.h"

namespace cavetap {
namespace {

// Each screen's way in from the field, and out again.
struct Screen {
  const char* open;
  const char* close;
};

constexpr Screen kScreens[] = {
    {"", ""},
    {"call Interface.Createpn\nwait 1", "call Interface.Createpn\nwait 1"},
    {"call Interface.Createpn\ncall Interface.Unitpa\nwait 1", "call Interface.Createpn\nwait 1"},
    {"call Interface.Createpn\ncall Interface.Skillpn\nwait 1", "call Interface.Createpn\nwait 1"},
    {"call Interface.Shoppn\nwait 1", "call Interface.Shoppn\nwait 1"},
    {"call Interface.Dailypn\nwait 1", "call Interface.Dailypn\nwait 1"},
    {"call Interface.Settingpn\nwait 1", "call Interface.Settingpn\nwait 1"},
    {"call Interface.Gamereset\nwait 1", "call Interface.CancelButton\nwait 1"},
    {"call Interface.Exitpn\nwait 1", "call Interface.Exitpn\nwait 1"},
    {"call Interface.FindGetgem\nwait 1", "call Interface.Okbutton\nwait 1"},
};

bool IsCaption(const GameObject& object) {
  return object.Get<Button>() != nullptr || (object.parent() != nullptr && object.parent()->Get<Button>() != nullptr);
}

TEST(CaptionsFit, EveryButtonsCaptionFitsInEveryLanguage) {
  for (int language = 0; language < 10; ++language) {
    ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
    testing::Script(game, "set Unusystems " + std::to_string(language) +
                              "\nset FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 1\n"
                              "call UnlockAnim.BottonFc\nwait 1");
    std::string error;
    auto console = ConsoleView::Open(game.engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
    ASSERT_TRUE(console) << error;
    for (const Screen& screen : kScreens) {
      testing::Script(game, screen.open);
      ASSERT_EQ(console->view().Sync(), std::nullopt);
      console->view().Prepare(0);
      for (const GameObject* label : console->view().renderer().Overflowing()) {
        if (!IsCaption(*label)) continue;
        ADD_FAILURE() << "language " << language << ", after \"" << screen.open << "\": " << label->name() << " of "
                      << (label->parent() != nullptr ? label->parent()->name() : "") << " does not fit: \""
                      << label->Get<Label>()->text << "\"";
      }
      testing::Script(game, screen.close);
    }
  }
}

// A mission's text stays within its inset, left of its claim button, in every language.
TEST(CaptionsFit, DailyMissionTextsFitBesideTheirClaimButtons) {
  for (int language = 0; language < 10; ++language) {
    ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
    testing::Script(game, "set Unusystems " + std::to_string(language) + "\nset FirstlangsChecks 2\nreload\nwait 1\n" +
                              kScreens[5].open);
    std::string error;
    auto console = ConsoleView::Open(game.engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
    ASSERT_TRUE(console) << error;
    ASSERT_EQ(console->view().Sync(), std::nullopt);
    console->view().Prepare(0);
    for (const GameObject* label : console->view().renderer().Overflowing()) {
      if (label->parent() == nullptr || label->parent()->name() != "DailyPanel") continue;
      ADD_FAILURE() << "language " << language << ": " << label->name() << " does not fit: \""
                    << label->Get<Label>()->text << "\"";
    }
  }
}

TEST(CaptionsFit, AnInsetNarrowsTheLabelsBox) {
  auto text = ReadTextFile(LayoutBook::DefaultFile(GameData::DefaultFolder()));
  ASSERT_TRUE(text);
  text->insert(text->rfind('}', text->rfind('}') - 1), R"(, "Canvas/DailyPanel/Row{n}": {"inset": [30, 0, 980, 0]})");
  const auto file = std::filesystem::temp_directory_path() / ("cavetap_inset_" + std::to_string(::getpid()) + ".jsonc");
  std::ofstream(file) << *text;
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  testing::Script(game, std::string("set FirstlangsChecks 2\nreload\nwait 1\n") + kScreens[5].open);
  std::string error;
  auto console = ConsoleView::Open(game.engine(), file, error);
  std::filesystem::remove(file);
  ASSERT_TRUE(console) << error;
  ASSERT_EQ(console->view().Sync(), std::nullopt);
  console->view().Prepare(0);
  // Squeezed into a sliver, every mission's text overflows.
  std::set<std::string> overflowing;
  for (const GameObject* label : console->view().renderer().Overflowing()) {
    if (label->parent() != nullptr && label->parent()->name() == "DailyPanel") overflowing.insert(label->name());
  }
  for (const char* row : {"Row0", "Row1", "Row2", "Row3", "Row4", "Row5"}) EXPECT_TRUE(overflowing.contains(row)) << row;
}

TEST(CaptionsFit, ACaptionTooLongForItsButtonIsFound) {
  // The shipped layout with the menu's captions squeezed into a sliver.
  auto text = ReadTextFile(LayoutBook::DefaultFile(GameData::DefaultFolder()));
  ASSERT_TRUE(text);
  text->insert(text->rfind('}', text->rfind('}') - 1), R"(, "Canvas/Menu/{name}/Label": {"rect": [0, 0, 30, 30]})");
  const auto file = std::filesystem::temp_directory_path() / ("cavetap_captions_" + std::to_string(::getpid()) + ".jsonc");
  std::ofstream(file) << *text;
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  testing::Script(game, "set FirstlangsChecks 2\nreload\nwait 1");
  std::string error;
  auto console = ConsoleView::Open(game.engine(), file, error);
  std::filesystem::remove(file);
  ASSERT_TRUE(console) << error;
  ASSERT_EQ(console->view().Sync(), std::nullopt);
  console->view().Prepare(0);
  std::size_t menu = 0;
  for (const GameObject* label : console->view().renderer().Overflowing()) {
    menu += label->parent() != nullptr && label->parent()->parent() != nullptr &&
            label->parent()->parent()->name() == "Menu";
  }
  EXPECT_EQ(menu, 3u) << "Build, Shop and Daily";
}

}  // namespace
}  // namespace cavetap
