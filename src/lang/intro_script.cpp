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
    : explain0(tables["explain0"]), explain1(tables["explain1"]), explain2(tables["explain2"]), data_(data) {}

void IntroScript::ShowPage(int page) {
  btNumb = page;
  SetText(exportTx, explainFn[static_cast<std::size_t>(page)]);
  for (int each = 0; each < 3; ++each) ShowIfSet(pictures[static_cast<std::size_t>(each)], each == page);
}

void IntroScript::Start() {
  data_.screencont = true;
  const int language = data_.LanguageChoice;
  if (language >= 0 && language < kLanguageCount) {
    const auto entry = static_cast<std::size_t>(language);
    explainFn = {explain0[entry], explain1[entry], explain2[entry]};
  }
  ShowIfSet(startbt, false);
  ShowIfSet(btNext, true);
  ShowIfSet(btBack, false);
  ShowPage(0);
  interfa = scene().Find("InterfaceManager");
}

void IntroScript::Nexts() {
  PlayIfSet(bong);
  switch (btNumb) {
    case 0:
      ShowIfSet(btNext, true);
      ShowIfSet(btBack, true);
      ShowPage(1);
      break;
    case 1:
      ShowIfSet(btNext, false);
      ShowIfSet(startbt, true);
      ShowPage(2);
      break;
    case 2:
      StartSequence(CloseAnim());
      break;
    default:
      break;
  }
}

void IntroScript::Backs() {
  PlayIfSet(bong);
  switch (btNumb) {
    case 1:
      ShowIfSet(btNext, true);
      ShowIfSet(btBack, false);
      ShowPage(0);
      break;
    case 2:
      ShowIfSet(startbt, false);
      ShowIfSet(btNext, true);
      ShowPage(1);
      break;
    default:
      break;
  }
}

Task IntroScript::CloseAnim() {
  // 0.9 down to 0.1; the intro goes before it would reach 0.
  for (const float alpha : {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f}) {
    if (thisCan != nullptr) thisCan->alpha = alpha;
    co_await WaitSeconds(i);
  }
  data_.screencont = false;
  if (data_.FirstlangsChecks == 3) {
    // The first intro hands over to the manual and the guided tutorial.
    if (auto* shell = interfa != nullptr ? interfa->Get<FirstStartShell>() : nullptr) shell->ToggleManual();
    data_.FirstlangsChecks = 2;
  }
  scene().Destroy(object());
}

void IntroScript::Expose(Inspector& inspector) {
  inspector.Expose("IntroScript", *this)
      .Made("interfa", interfa)
      .Field("btNumb", btNumb)
      .Field("i", i)
      .Widget("exportTx", exportTx)
      .Widget("btNext", btNext)
      .Widget("btBack", btBack)
      .Widget("startbt", startbt)
      .Widget("thisCan", thisCan != nullptr ? &thisCan->object() : nullptr)
      .Widget("bong", bong)
      .Widget("picture1", pictures[0])
      .Widget("picture2", pictures[1])
      .Widget("picture3", pictures[2])
      .Call("Nexts", [this] { Nexts(); })
      .Call("Backs", [this] { Backs(); });
}

}  // namespace cavetap
