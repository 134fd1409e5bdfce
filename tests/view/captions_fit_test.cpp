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
#include "toolkit/rect_transform.h"
#include "view/layout_book.h"

namespace cavetap {
namespace {

// Each screen's way in from the field, and out again.
struct Screen {
  // Both are scripts for the console game; an empty one leaves the game as it stands.
  const char* open;
  const char* close;
};

// The order matters: other tests take their opening script by index, [2] for the characters page
// and [5] for the daily missions. The first entry runs nothing, so that the field itself is
// measured too.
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

// A caption is a label on the button's own object or on a direct child of it. Text nested deeper
// does not count, nor does text outside buttons, so a caption moved one level down would drop out
// of the test below.
bool IsCaption(const GameObject& object) {
  return object.Get<Button>() != nullptr || (object.parent() != nullptr && object.parent()->Get<Button>() != nullptr);
}

TEST(CaptionsFit, EveryButtonsCaptionFitsInEveryLanguage) {
  for (int language = 0; language < 10; ++language) {
    // A new game for each language, so that nothing set or opened in one round reaches the next.
    ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
    // The language is set before the reload, and the cave is unlocked after it, so that the
    // screens are opened from an unlocked field.
    testing::Script(game, "set Unusystems " + std::to_string(language) +
                              "\nset FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 1\n"
                              "call UnlockAnim.BottonFc\nwait 1");
    std::string error;
    auto console = ConsoleView::Open(game.engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
    ASSERT_TRUE(console) << error;
    for (const Screen& screen : kScreens) {
      testing::Script(game, screen.open);
      // Sync and Prepare come after the screen's script and before Overflowing is asked, so that
      // the list is about the screen just opened. Sync gives back a problem if there is one, and
      // the test stops there.
      ASSERT_EQ(console->view().Sync(), std::nullopt);
      console->view().Prepare(0);
      for (const GameObject* label : console->view().renderer().Overflowing()) {
        // The renderer lists every kind of label that overflows; those that are no captions are
        // left to other tests.
        if (!IsCaption(*label)) continue;
        ADD_FAILURE() << "language " << language << ", after \"" << screen.open << "\": " << label->name() << " of "
                      << (label->parent() != nullptr ? label->parent()->name() : "") << " does not fit: \""
                      << label->Get<Label>()->text << "\"";
      }
      // The same game goes on to the next screen, whose opening script starts from the field.
      // Since some panels open and close by the same call, a screen left open would turn the next
      // opening into a closing.
      testing::Script(game, screen.close);
    }
  }
}

// A mission's text stays within its inset, left of its claim button, in every language.
TEST(CaptionsFit, DailyMissionTextsFitBesideTheirClaimButtons) {
  for (int language = 0; language < 10; ++language) {
    ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
    // The panel stays open at the end of the round, as the game is dropped with it.
    testing::Script(game, "set Unusystems " + std::to_string(language) + "\nset FirstlangsChecks 2\nreload\nwait 1\n" +
                              kScreens[5].open);
    std::string error;
    auto console = ConsoleView::Open(game.engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
    ASSERT_TRUE(console) << error;
    ASSERT_EQ(console->view().Sync(), std::nullopt);
    console->view().Prepare(0);
    for (const GameObject* label : console->view().renderer().Overflowing()) {
      // Only labels directly under the panel are mission texts here. A label further down, such as
      // one inside a row, has another parent and is passed over.
      if (label->parent() == nullptr || label->parent()->name() != "DailyPanel") continue;
      ADD_FAILURE() << "language " << language << ": " << label->name() << " does not fit: \""
                    << label->Get<Label>()->text << "\"";
    }
  }
}

// An event character's goal ("Random box" over "50 times") lies inside its
// button, and the button inside its row: the next row never covers its last line.
TEST(CaptionsFit, TheEventGoalFitsItsButtonInEveryLanguage) {
  std::string wheels;
  // Sixteen turns of the wheel bring the event rows into view; the count of goals below fails if
  // they no longer do.
  for (int i = 0; i < 16; ++i) wheels += "\nwheel 540 600 -100";
  for (int language = 0; language < 10; ++language) {
    ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
    testing::Script(game, "set Unusystems " + std::to_string(language) +
                              "\nset FirstlangsChecks 2\nreload\ncall InstateManager.GroundUnlock1\nwait 1\n"
                              "call UnlockAnim.BottonFc\nwait 1\n" + kScreens[2].open + wheels + "\nwait 2");
    std::string error;
    auto console = ConsoleView::Open(game.engine(), LayoutBook::DefaultFile(GameData::DefaultFolder()), error);
    ASSERT_TRUE(console) << error;
    ASSERT_EQ(console->view().Sync(), std::nullopt);
    console->view().Prepare(0);
    std::size_t goals = 0;
    for (const auto& setting : console->view().renderer().LabelSettings()) {
      // The comparison adds 1 for each label of that name and 0 for any other.
      goals += setting.object->name() == "Milestone";
    }
    // Without this the next loop could pass with no goal drawn, having found nothing that
    // overflows.
    EXPECT_GT(goals, 2u) << "language " << language << ": the event rows are in sight";
    for (const GameObject* label : console->view().renderer().Overflowing()) {
      EXPECT_NE(label->name(), "Milestone") << "language " << language << ": \"" << label->Get<Label>()->text << "\"";
    }
    GameObject* events = game.engine().scene().Find("EventCharacters");
    ASSERT_NE(events, nullptr);
    const auto* list = events->Get<LayoutLook>();
    // The row height is read from the layout's own list, so the test follows a change of it.
    ASSERT_TRUE(list != nullptr && list->list);
    for (const auto& row : events->children()) {
      // Each row gets a box of its own that starts at 0, so neither scrolling nor its place in the
      // list counts. Only heights are compared below; the width of 1000 just gives the row room.
      const Rect rowRect = row->Get<RectTransform>()->Place({0, 0, 1000, list->list->rowHeight});
      const GameObject* cover = row->FindChild("Cover");
      const GameObject* goal = cover != nullptr ? cover->FindChild("Milestone") : nullptr;
      ASSERT_NE(goal, nullptr) << row->name();
      // Placed from the outside in: the cover in the row, then the goal in the cover. The result
      // is in the same units as the row's box and can be compared with it directly.
      const Rect button = goal->Get<RectTransform>()->Place(cover->Get<RectTransform>()->Place(rowRect));
      EXPECT_GE(button.y, rowRect.y) << row->name();
      EXPECT_LE(button.y + button.height, rowRect.y + rowRect.height) << row->name();
    }
  }
}

TEST(CaptionsFit, AnInsetNarrowsTheLabelsBox) {
  auto text = ReadTextFile(LayoutBook::DefaultFile(GameData::DefaultFolder()));
  ASSERT_TRUE(text);
  // The last brace closes the whole file and the one before it closes its objects, so the new
  // entry lands at the end of them, with a comma to part it from the entry before. This holds only
  // while the objects are the file's last member.
  text->insert(text->rfind('}', text->rfind('}') - 1), R"(, "Canvas/DailyPanel/Row{n}": {"inset": [30, 0, 980, 0]})");
  // The process id keeps test programs that run at the same time from writing to each other's
  // file.
  const auto file = std::filesystem::temp_directory_path() / ("cavetap_inset_" + std::to_string(::getpid()) + ".jsonc");
  // The stream is a temporary that closes at the end of this statement, so the whole text is
  // written before the view opens the file.
  std::ofstream(file) << *text;
  ConsoleDriver game(testing::GameAt("2026-12-22T18:00:00"), testing::Data());
  testing::Script(game, std::string("set FirstlangsChecks 2\nreload\nwait 1\n") + kScreens[5].open);
  std::string error;
  auto console = ConsoleView::Open(game.engine(), file, error);
  // Removed before the assertion, which leaves the test when it fails and would leave the file
  // behind.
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
  // The {name} stands for each button of the menu, so one entry shrinks every caption there to 30
  // by 30.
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
    // A menu caption sits two levels below the menu: label, button, Menu. The parents are checked
    // first, as a label may have none.
    menu += label->parent() != nullptr && label->parent()->parent() != nullptr &&
            label->parent()->parent()->name() == "Menu";
  }
  // An exact count: a lower one means that a squeezed caption went unnoticed, and with it the test
  // of all languages would prove little.
  EXPECT_EQ(menu, 3u) << "Build, Shop and Daily";
}

}  // namespace
}  // namespace cavetap
