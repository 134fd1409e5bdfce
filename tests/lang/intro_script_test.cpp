/*
 * Runs an IntroScript in a small engine scene and checks its pages, buttons, click sound and the
 * fade that ends it. IntroScene fills the scene in a setup callback, launches it, and then lets a
 * test press bound operations, run frames and read what is on show. The page texts come from one
 * shared table whose entries name their own page and language, so a wrong lookup is readable in
 * the failure. Recorded sounds are drained after launch and by Clicks, so a check sees just the
 * presses since the last drain.
 */
#include "lang/intro_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio_source.h"
#include "lang/game_texts.h"
#include "lang/text_tables.h"
#include "state/data_controller.h"
#include "scene_parts.h"
#include "toolkit/canvas_group.h"
#include "toolkit/label.h"
#include "ui/manual_panel.h"
#include "ui/tutorial.h"

namespace cavetap {
namespace {

using Plays = std::vector<std::string>;

// The page texts of the tables: each names its page and language ("p1 ja").
const TextTables& PageTexts() {
  // Built on the first call and kept until the program ends, so every scene can be given a
  // reference that outlives it.
  static const TextTables tables = [] {
    TextTables pages;
    for (int language = 0; language < kLanguageCount; ++language) {
      for (int page = 0; page < 3; ++page) {
        pages.Set("explain" + std::to_string(page), language,
                  "p" + std::to_string(page) + " " + std::string(kLanguageCodes[language]));
      }
    }
    return pages;
  }();
  return tables;
}

// An intro on a small scene: the saved state, the shell's manual on
// "InterfaceManager", hidden, with the tutorial and texts it needs, and the
// intro with its label, buttons, canvas group and click sound.
class IntroScene {
 public:
  IntroScene(int language, int introState, bool withShell = true) {
    // The engine is assigned in the body, not in an initializer list: the pointers declared after
    // it have nullptr initializers, which would then run later and wipe whatever the callback had
    // stored.
    engine = testing::MakeEngine([=, this](Scene& scene) {
      data = &testing::AddData(scene);
      data->LanguageChoice = language;
      data->FirstStartStep = introState;
      if (withShell) {
        GameObject& shellObject = scene.CreateObject("InterfaceManager");
        manual = &shellObject.AddChild("manual");
        // Hidden at first, so a manual found active later must have been opened by the intro.
        manual->SetActive(false);
        auto& tutorial =
            shellObject.Add<Tutorial>(*data, TutorialParts{.arrows = testing::AddChildren<kTutorialSteps>(shellObject, "arrow")});
        shellObject.Add<ManualPanel>(*data, testing::ManualParts(shellObject, *manual, testing::AddLabels<8>(*manual, "line"),
                                                                 tutorial, testing::AddTexts(shellObject, *data)));
      }
      GameObject& intro = scene.CreateObject("intro");
      script = &intro.Add<IntroScript>(*data, PageTexts());
      // Stand in the script before launch; they stay on show when the language has no column in
      // the table, and are replaced otherwise.
      script->pages = {"template 0", "template 1", "template 2"};
      script->pageText = &intro.AddChild("text").Add<Label>();
      script->nextButton = &intro.AddChild("next");
      script->backButton = &intro.AddChild("back");
      script->finishButton = &intro.AddChild("finish");
      script->fade = &intro.Add<CanvasGroup>();
      script->clickSound = &intro.AddChild("bong").Add<AudioSource>();
    });
    engine->Launch();
    // Drops whatever launching played, so the first Clicks of a test starts from an empty list.
    engine->audio().TakePlays();
  }

  // A press of a control bound to the intro, through the scene's inspector.
  void Press(const std::string& operation) {
    const Inspector::Member* member = engine->scene().inspector().Find("IntroScript." + operation);
    // ASSERT_NE returns from Press alone; the calling test runs on after the failure.
    ASSERT_NE(member, nullptr) << operation;
    // std::get throws if the member found is not an operation. The empty argument stands for a
    // plain press, and no value may come back.
    EXPECT_EQ(std::get<Inspector::Operation>(*member)(std::nullopt), std::nullopt);
  }
  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) engine->RunFrame();
  }
  Plays Clicks() { return engine->audio().TakePlays(); }
  // Looks the object up by name, because script points at nothing valid once the intro has been
  // removed.
  bool IntroExists() const { return engine->scene().Find("intro") != nullptr; }
  std::string Shown() const { return script->pageText->text; }
  // Which of next, back and finish are shown, as "NBF" with "-" for a hidden one.
  std::string Buttons() const {
    return std::string(script->nextButton->activeSelf() ? "N" : "-") + (script->backButton->activeSelf() ? "B" : "-") +
           (script->finishButton->activeSelf() ? "F" : "-");
  }

  // The raw pointers below refer to objects in this engine's scene and are usable only while those
  // objects exist.
  std::unique_ptr<Engine> engine;
  DataController* data = nullptr;
  // Stays null when the scene is built without the shell.
  GameObject* manual = nullptr;
  IntroScript* script = nullptr;
};

TEST(IntroScript, StartShowsTheFirstPageInTheSavedLanguageAndBlocksTaps) {
  IntroScene intro(2, 3);
  EXPECT_TRUE(intro.data->fieldCovered);
  EXPECT_EQ(intro.script->pages, (std::array<std::string, 3>{"p0 ja", "p1 ja", "p2 ja"}));
  EXPECT_EQ(intro.Shown(), "p0 ja");
  EXPECT_EQ(intro.Buttons(), "N--");
  EXPECT_EQ(intro.script->currentPage, 0);
  EXPECT_EQ(intro.script->shellObject, intro.engine->scene().Find("InterfaceManager"));
}

TEST(IntroScript, ALanguageIndexOutsideTheTenKeepsTheTemplatesTexts) {
  // The nearest values outside 0 to 9 on either side. Paging must still work on the templates, not
  // just the first page.
  for (const int language : {-1, 10}) {
    IntroScene intro(language, 2);
    EXPECT_EQ(intro.Shown(), "template 0") << language;
    intro.Press("Nexts");
    EXPECT_EQ(intro.Shown(), "template 1") << language;
  }
}

TEST(IntroScript, PagingForthAndBackFollowsTheTableAndEveryPressClicks) {
  IntroScene intro(9, 2);
  struct Step {
    const char* press;
    int page;
    const char* shown;
    const char* buttons;
  };
  const Step steps[] = {
      {"Backs", 0, "p0 id", "N--"},  // no row for the first page: nothing but the click
      {"Nexts", 1, "p1 id", "NB-"},
      {"Nexts", 2, "p2 id", "-BF"},
      {"Backs", 1, "p1 id", "NB-"},
      {"Nexts", 2, "p2 id", "-BF"},
      {"Backs", 1, "p1 id", "NB-"},
      {"Backs", 0, "p0 id", "N--"},
      {"Backs", 0, "p0 id", "N--"},
  };
  int pressed = 0;
  // The rows share one scene, so each starts on the page the row before it left; reordering them
  // changes the expected values.
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("press ") + std::to_string(++pressed) + ": " + step.press);
    intro.Press(step.press);
    EXPECT_EQ(intro.script->currentPage, step.page);
    EXPECT_EQ(intro.Shown(), step.shown);
    EXPECT_EQ(intro.Buttons(), step.buttons);
    // Comparing the whole list fails on a second click as well as on a missing one.
    EXPECT_EQ(intro.Clicks(), Plays{"IntroScript.bong"});
  }
  // A full fade takes 27 frames, so 60 would have removed the intro had any press started it.
  intro.Frames(60);
  EXPECT_TRUE(intro.IntroExists()) << "only the last page's next ends the intro";
}

TEST(IntroScript, APageOfNoRowOnlyClicks) {
  IntroScene intro(0, 2);
  // Set directly, one past the last page index of 2, which paging does not reach. Text and buttons
  // must then stay as start left them.
  intro.script->currentPage = 3;
  for (const char* press : {"Nexts", "Backs"}) {
    intro.Press(press);
    EXPECT_EQ(intro.script->currentPage, 3) << press;
    EXPECT_EQ(intro.Shown(), "p0 en") << press;
    EXPECT_EQ(intro.Buttons(), "N--") << press;
    EXPECT_EQ(intro.Clicks(), Plays{"IntroScript.bong"}) << press;
  }
  intro.Frames(60);
  EXPECT_TRUE(intro.IntroExists());
}

TEST(IntroScript, FinishingFadesInNineStepsThenLetsTapsPayAndRemovesTheIntro) {
  struct Case {
    const char* name;
    int introState;
    bool withShell;
    bool manualShown;  // and so the field stays blocked
    // The TutorialStep expected after the end: 0 where the manual opens, 6 in the other rows.
    int arrow;
  };
  const Case cases[] = {
      {"the first intro opens the manual", 3, true, true, 0},
      {"a replay opens nothing", 2, true, false, 6},
      {"a first intro without a shell only ends", 3, false, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IntroScene intro(1, c.introState, c.withShell);
    intro.Press("Nexts");
    intro.Press("Nexts");
    // On the last page this press starts the fade and takes its first step at once, so alpha is
    // 0.9 before any frame runs.
    intro.Press("Nexts");  // the finish button calls it too
    const CanvasGroup& fade = *intro.script->fade;
    // 0.05 s between steps: three frames of 1/60 s each.
    for (const float alpha : {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f}) {
      EXPECT_FLOAT_EQ(fade.alpha, alpha);
      intro.Frames(2);
      EXPECT_FLOAT_EQ(fade.alpha, alpha) << "a step lasts the whole pause";
      intro.Frames(1);
    }
    // Eight pauses of three frames have passed, 24 in all. The last step still waits out its own
    // pause, and until then the field stays covered and the saved state unchanged.
    EXPECT_FLOAT_EQ(fade.alpha, 0.1f);
    intro.Frames(2);
    EXPECT_TRUE(intro.IntroExists());
    EXPECT_TRUE(intro.data->fieldCovered);
    EXPECT_EQ(intro.data->FirstStartStep, c.introState);

    // Frame 27 ends it, 0.45 s after the press.
    intro.Frames(1);
    EXPECT_FALSE(intro.IntroExists());
    // A first intro moves from 3 to 2, while a replay is already at 2 and stays there.
    EXPECT_EQ(intro.data->FirstStartStep, 2);
    EXPECT_EQ(intro.data->fieldCovered, c.manualShown);
    // Without a shell there is no manual to ask, and the pointer is null.
    if (c.withShell) {
      EXPECT_EQ(intro.manual->activeSelf(), c.manualShown);
    }
    EXPECT_EQ(intro.data->TutorialStep, c.arrow);
  }
}

}  // namespace
}  // namespace cavetap
