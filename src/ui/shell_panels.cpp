/*
 * Opens, closes and switches the shell's panels and keeps data_.fieldCovered in step with them.
 * The shop, daily missions and exit toggles change their panel first and then call
 * UpdateFieldBlock, which must see the new state; the build panel sets the flag directly from its
 * own animator. ShowPage picks the build panel's page from kPageTabs and leaves remembered_ for
 * ToggleBuildPanel to use at the next opening or closing.
 */
#include "ui/shell_panels.h"

#include <array>
#include <utility>

#include "ads/banner.h"
#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "field/stages.h"
#include "lang/game_texts.h"
#include "state/data_controller.h"
#include "toolkit/canvas_group.h"
#include "toolkit/label.h"
#include "toolkit/list_focus.h"
#include "ui/panel_switches.h"
#include "ui/reward_panel.h"
#include "ui/tutorial.h"

namespace cavetap {
namespace {

// The build panel's tabs: the page each shows, what the panel remembers of it
// (1 caves or skills, 2 characters), whether its list scrolls to the cave on
// show, and the tutorial step its press finishes (none for the skills).
struct PageTab {
  // The name under which Expose registers the tab's press.
  const char* operation;
  ShellPanels::Page page;
  std::int32_t remembered;
  bool showsCaveRows;
  // The skills' -1 is not handed to the tutorial, since ShowPage returns before that call when
  // showsCaveRows is false.
  std::int32_t tutorialStep;
};
// The rows must stand in the order of the Page enumerators, because ShowPage uses the page's value
// as the index.
constexpr std::array<PageTab, 3> kPageTabs = {{
    {"Cavepn", ShellPanels::Page::Caves, 1, true, 2},
    {"Unitpa", ShellPanels::Page::Characters, 2, true, 4},
    {"Skillpn", ShellPanels::Page::Skills, 1, false, -1},
}};

}  // namespace

// Does nothing until ConnectBanner has been called.
void ShellPanels::ShowBanner(bool shown) {
  if (banner_ == nullptr) return;
  if (shown) {
    banner_->Show();
  } else {
    banner_->Hide();
  }
}

// Works the flag out from all five covering panels instead of flipping it, so closing the shop
// while the daily missions are open leaves the field covered.
void ShellPanels::UpdateFieldBlock() {
  const bool covered = IsOpen(parts_.buildPanel) || IsOpen(parts_.shopPanel) || IsOpen(parts_.dailyPanel) ||
                       IsShown(parts_.settingsPanel) || IsShown(parts_.exitPanel);
  data_.fieldCovered = covered;
  engine().log().Info(covered ? "true" : "False");
}

void ShellPanels::ToggleBuildPanel() {
  parts_.click.Play();
  if (Animator* animator = AnimatorOf(parts_.buildPanel)) {
    // Read before the switch, so everything below judges by the state before the press: a closed
    // panel gives wasOpen false, "open" becomes true and the field is covered.
    const bool wasOpen = animator->GetBool("open");
    animator->SetBool("open", !wasOpen);
    data_.fieldCovered = !wasOpen;
    if (!wasOpen) ShowCaveRows();
    // Only the characters page is activated and deactivated along with the panel; on closing it
    // waits for HideCharactersPageOnceClosed, which runs as a sequence while this method goes on.
    if (remembered_ == 2) {
      if (wasOpen) {
        StartSequence(HideCharactersPageOnceClosed());
      } else {
        parts_.characterPage.SetActive(true);
      }
    }
  }
  // Counts only while the tutorial stands at step 1; it then moves to step 2, which the caves tab
  // finishes.
  parts_.tutorial.Advance(1);
}

Task ShellPanels::HideCharactersPageOnceClosed() {
  // The characters page goes once the panel's closing animation has had its time.
  co_await WaitSeconds(0.4);
  parts_.characterPage.SetActive(false);
}

void ShellPanels::ToggleShop() {
  parts_.click.Play();
  FlipOpen(parts_.shopPanel);
  UpdateFieldBlock();
}

void ShellPanels::ToggleDailyMissions() {
  parts_.click.Play();
  FlipOpen(parts_.dailyPanel);
  UpdateFieldBlock();
}

void ShellPanels::ToggleStatistics() {
  parts_.click.Play();
  if (Animator* tab = AnimatorOf(parts_.statisticsTab)) {
    // The tab's "close" is true while the statistics are out, so it takes the same value as the
    // panel's "open". The tab alone decides, and the panel follows it.
    const bool shown = !tab->GetBool("close");
    tab->SetBool("close", shown);
    if (Animator* panel = AnimatorOf(parts_.statisticsPanel)) panel->SetBool("open", shown);
  }
  WriteStatistics();
}

std::string ShellPanels::StatisticsText() const {
  const GameTexts& t = parts_.texts;
  return t.Get(TextId::Taps) + " : " + t.N0(data_.TapCount) + "\n" + t.Get(TextId::Recharges) + " : " +
         t.N0(data_.RechargesWatched) + "\n" + t.Get(TextId::RandomBoxes) + " : " + t.N0(data_.BoxesOpened);
}

void ShellPanels::WriteStatistics() { parts_.statistics.text = StatisticsText(); }

void ShellPanels::ShowCaveRows() {
  const std::int32_t stage = data_.ShownStage;
  // A stage outside the table leaves both lists' rows as they were and keeps the index into
  // kFirstCharacter in range.
  if (stage < 0 || stage >= kStageCount) return;
  const auto focus = [](GameObject& page, const std::string& row) {
    if (auto* list = page.Get<ListFocus>()) list->row = page.FindChild(row);
  };
  // Building names are numbered on through the stages, so the product is the stage's first
  // building: stage 0 gives "Building0", stage 1 the number kBuildingsPerStage.
  focus(parts_.cavePage, "Building" + std::to_string(stage * kBuildingsPerStage));
  focus(parts_.characterPage, "Character" + std::to_string(kFirstCharacter[static_cast<std::size_t>(stage)]));
}

void ShellPanels::ShowPage(Page page) {
  const PageTab& tab = kPageTabs[static_cast<std::size_t>(page)];
  parts_.click.Play();
  const std::array<std::pair<GameObject*, Image*>, 3> pages = {{{&parts_.cavePage, &parts_.caveTab},
                                                                {&parts_.characterPage, &parts_.characterTab},
                                                                {&parts_.skillPage, &parts_.skillTab}}};
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const bool chosen = i == static_cast<std::size_t>(page);
    pages[i].first->SetActive(chosen);
    pages[i].second->color = chosen ? kChosenTab : kOtherTab;
  }
  // Skills store 1 just as the caves do, so ToggleBuildPanel treats only the characters page
  // specially.
  remembered_ = tab.remembered;
  if (!tab.showsCaveRows) return;
  ShowCaveRows();
  parts_.tutorial.Advance(tab.tutorialStep);
}

void ShellPanels::AskToExit() {
  parts_.click.Play();
  parts_.exitPanel.SetActive(!parts_.exitPanel.activeSelf());
  // The banner comes and goes with the exit question, so its state is read after the switch above.
  ShowBanner(IsShown(parts_.exitPanel));
  UpdateFieldBlock();
}

void ShellPanels::OfferWelcomeBack() { parts_.reward.OfferWelcomeBack(); }

void ShellPanels::QuitGame() { engine().RequestQuit(); }

void ShellPanels::ToggleDetailPanel() {
  // Without an animator on the panel the frame is left alone as well, so the two do not part.
  if (AnimatorOf(parts_.detailPanel) == nullptr) return;
  FlipOpen(parts_.detailPanel);
  FlipOpen(parts_.detailFrame);
}

void ShellPanels::ToggleHideAll() {
  parts_.click.Play();
  CanvasGroup& shell = parts_.wholeShell;
  // The exact comparison works because this method writes only 0 and 1. Any other alpha counts as
  // hidden, and the press shows the shell again. Alpha and the two input flags change together, so
  // a hidden shell is not left interactive.
  const bool hide = shell.alpha == 1.0f;
  shell.alpha = hide ? 0.0f : 1.0f;
  shell.interactable = !hide;
  shell.blocksRaycasts = !hide;
}

void ShellPanels::Expose(Inspector& inspector) {
  auto target = inspector.Expose("Interface", *this);
  target.Links({{"admobbanner", banner_}})
      .Widgets({{"createpn", &parts_.buildPanel},
                {"cavepn", &parts_.cavePage},
                {"unitpn", &parts_.characterPage},
                {"skillpn", &parts_.skillPage},
                {"shoppn", &parts_.shopPanel},
                {"dailypn", &parts_.dailyPanel},
                {"countpn", &parts_.statisticsPanel},
                {"countbutton", &parts_.statisticsTab},
                {"exitpn", &parts_.exitPanel},
                {"expanel", &parts_.detailPanel},
                {"expanelParent", &parts_.detailFrame},
                {"interfacehide", &parts_.wholeShell.object()},
                {"button1", &parts_.caveTab},
                {"button2", &parts_.characterTab},
                {"button3", &parts_.skillTab},
                {"counterTx", &parts_.statistics},
                {"bong", &parts_.click}})
      .Fields({{"createState", &remembered_}})
      .Calls(*this, {{"Createpn", &ShellPanels::ToggleBuildPanel},
                     {"Shoppn", &ShellPanels::ToggleShop},
                     {"Dailypn", &ShellPanels::ToggleDailyMissions},
                     {"Countpn", &ShellPanels::ToggleStatistics},
                     {"Exitpn", &ShellPanels::AskToExit},
                     {"ExitFunxion", &ShellPanels::QuitGame},
                     {"Expanel", &ShellPanels::ToggleDetailPanel},
                     {"Menuepn", &ShellPanels::ToggleHideAll},
                     {"ClickChekcing", &ShellPanels::UpdateFieldBlock}});
  // The tabs' calls come from the table, so a row added there is registered without a change here.
  for (const PageTab& tab : kPageTabs) target.Call(tab.operation, [this, page = tab.page] { ShowPage(page); });
}

}  // namespace cavetap
