/*
 * Runs one shared panel for several questions. Each Ask method looks up its texts and passes them
 * to Open with its own button and caption; Open leaves that button alone active, fills the labels
 * and flips the panel. Close makes the same flip, so the two are meant to alternate.
 */
#include "ui/confirmation.h"

#include <utility>

#include "engine/audio_source.h"
#include "engine/inspector.h"
#include "lang/game_texts.h"
#include "state/data_controller.h"
#include "toolkit/label.h"
#include "ui/panel_switches.h"

namespace cavetap {

// The load from a file has no Ask method here: Open is public, and fileLoadButton() gives the
// button to pass.
void Confirmation::Open(GameObject& button, const std::string& question, const std::string& warning,
                        Label& caption, const std::string& action) {
  for (GameObject* each : {&parts_.resetButton, &parts_.saveButton, &parts_.loadButton, &parts_.fileLoadButton}) {
    // Buttons are told apart by address, so one outside these four would leave all four inactive.
    each->SetActive(each == &button);
  }
  parts_.question.text = question;
  parts_.warning.text = warning;
  // Written at each opening, so it follows the texts in force at that moment.
  parts_.cancelCaption.text = parts_.texts.Get(TextId::Cancel);
  caption.text = action;
  parts_.click.Play();
  FlipOpen(parts_.panel);
}

void Confirmation::AskToReset() {
  const GameTexts& t = parts_.texts;
  Open(parts_.resetButton, t.Get(TextId::ResetQuestion), t.Get(TextId::ResetWarning), parts_.resetCaption,
       t.Get(TextId::ResetGame));
}

void Confirmation::AskToCloudSave() {
  const GameTexts& t = parts_.texts;
  Open(parts_.saveButton, t.Get(TextId::CloudSaveQuestion), t.Get(TextId::CloudSaveWarning), parts_.saveCaption,
       t.Get(TextId::Save));
}

void Confirmation::AskToCloudLoad() {
  const GameTexts& t = parts_.texts;
  Open(parts_.loadButton, t.Get(TextId::CloudLoadQuestion), t.Get(TextId::CloudLoadWarning), parts_.loadCaption,
       t.Get(TextId::Load));
}

void Confirmation::Close() {
  parts_.click.Play();
  FlipOpen(parts_.panel);
}

// Asks nothing itself: the question is AskToReset's, and the console's RealReset comes straight
// here.
void Confirmation::ResetGame() {
  parts_.banner.Hide();
  data_.WipeAll();
}

// These names belong to the console and differ from the members' own, so renaming a member must
// leave the strings as they are.
void Confirmation::Expose(Inspector& inspector) {
  inspector.Expose("Interface", *this)
      .Widgets({{"warningpn", &parts_.panel},
                {"resetBT", &parts_.resetButton},
                {"saveBT", &parts_.saveButton},
                {"loadBT", &parts_.loadButton},
                {"fileLoadBT", &parts_.fileLoadButton},
                {"qustionText", &parts_.question},
                {"warningText", &parts_.warning},
                {"cancelSettingtx", &parts_.cancelCaption},
                {"resettx", &parts_.resetCaption},
                {"savetx", &parts_.saveCaption},
                {"loadtx", &parts_.loadCaption}})
      .Calls(*this, {{"Gamereset", &Confirmation::AskToReset},
                     {"Savebutton", &Confirmation::AskToCloudSave},
                     {"Loadbutton", &Confirmation::AskToCloudLoad},
                     {"CancelButton", &Confirmation::Close},
                     {"RealReset", &Confirmation::ResetGame}});
}

}  // namespace cavetap
