/*
 * Runs a three-page reader. Start picks the page texts for the stored language and shows page 0,
 * Next and Back move one page and swap the buttons to suit, and Next on the last page starts
 * FadeOut, which removes the object. Between them, Start and FadeOut mark the time during which
 * fieldCovered is true. FirstStartStep tells FadeOut whether this is the first showing, and the
 * object found at start is where it then looks for the shell.
 */
#include "lang/intro_script.h"

#include "engine/inspector.h"
#include "engine/scene.h"
#include "lang/text_tables.h"
#include "state/data_controller.h"
#include "toolkit/canvas_group.h"
#include "toolkit/if_set.h"
#include "engine/game_object.h"
#include "lang/first_start_shell.h"

namespace cavetap {

IntroScript::IntroScript(DataController& data, const TextTables& tables)
    : firstPageTexts(tables["explain0"]), secondPageTexts(tables["explain1"]), thirdPageTexts(tables["explain2"]), data_(data) {}

// The index is not checked: callers pass 0, 1 or 2, which also picks the one picture left showing.
void IntroScript::ShowPage(int page) {
  currentPage = page;
  SetText(pageText, pages[static_cast<std::size_t>(page)]);
  for (int each = 0; each < 3; ++each) ShowIfSet(pictures[static_cast<std::size_t>(each)], each == page);
}

void IntroScript::Start() {
  data_.fieldCovered = true;
  const int language = data_.LanguageChoice;
  if (language >= 0 && language < kLanguageCount) {
    const auto entry = static_cast<std::size_t>(language);
    pages = {firstPageTexts[entry], secondPageTexts[entry], thirdPageTexts[entry]};
  }
  ShowIfSet(finishButton, false);
  ShowIfSet(nextButton, true);
  ShowIfSet(backButton, false);
  ShowPage(0);
  shellObject = scene().Find("InterfaceManager");
}

// Page 0 is the only one without the back button, and page 2 the only one with the finish button
// in place of next.
void IntroScript::Next() {
  PlayIfSet(clickSound);
  switch (currentPage) {
    case 0:
      ShowIfSet(nextButton, true);
      ShowIfSet(backButton, true);
      ShowPage(1);
      break;
    case 1:
      ShowIfSet(nextButton, false);
      ShowIfSet(finishButton, true);
      ShowPage(2);
      break;
    case 2:
      StartSequence(FadeOut());
      break;
    default:
      break;
  }
}

// On page 0 this only plays the click.
void IntroScript::Back() {
  PlayIfSet(clickSound);
  switch (currentPage) {
    case 1:
      ShowIfSet(nextButton, true);
      ShowIfSet(backButton, false);
      ShowPage(0);
      break;
    case 2:
      ShowIfSet(finishButton, false);
      ShowIfSet(nextButton, true);
      ShowPage(1);
      break;
    default:
      break;
  }
}

// At the default 0.05 s a step the fade lasts 9 x 0.05 = 0.45 s.
Task IntroScript::FadeOut() {
  // 0.9 down to 0.1; the intro goes before it would reach 0.
  for (const float alpha : {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f}) {
    if (fade != nullptr) fade->alpha = alpha;
    co_await WaitSeconds(fadeStepSeconds);
  }
  data_.fieldCovered = false;
  // Step 3 marks the first intro as due; moving on to 2 keeps a later replay from opening the
  // manual again.
  if (data_.FirstStartStep == 3) {
    // The first intro hands over to the manual and the guided tutorial.
    if (auto* shell = shellObject != nullptr ? shellObject->Get<FirstStartShell>() : nullptr) shell->ToggleManual();
    data_.FirstStartStep = 2;
  }
  scene().Destroy(object());
}

void IntroScript::Expose(Inspector& inspector) {
  inspector.Expose("IntroScript", *this)
      .Fields({{"btNumb", &currentPage},
               {"i", &fadeStepSeconds}})
      .Widgets({{"exportTx", pageText},
                {"btNext", nextButton},
                {"btBack", backButton},
                {"startbt", finishButton},
                {"thisCan", fade != nullptr ? &fade->object() : nullptr},
                {"bong", clickSound},
                {"picture1", pictures[0]},
                {"picture2", pictures[1]},
                {"picture3", pictures[2]}})
      .Made("interfa", shellObject)
      .Calls(*this, {{"Nexts", &IntroScript::Next},
                     {"Backs", &IntroScript::Back}});
}

}  // namespace cavetap
