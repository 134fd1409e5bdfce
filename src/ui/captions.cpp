/*
 * Writes the shell's fixed captions from the current texts in one pass, then has the statistics
 * panel and the settings marks brought up to date, so one call refreshes them together.
 */
#include "ui/captions.h"

#include <string>

#include "engine/game_object.h"
#include "engine/inspector.h"
#include "toolkit/if_set.h"
#include "toolkit/label.h"
#include "ui/settings_panel.h"
#include "ui/shell_panels.h"

namespace cavetap {

void Captions::WriteCaptions() {
  const GameTexts& t = parts_.texts;
  for (const Caption& caption : parts_.captions) {
    caption.label.text = t.Get(caption.text);
    // With times at 200, the label reads its count word, then "x 200" on a second line.
    if (caption.times) caption.label.text += "\nx " + t.N0(*caption.times);
  }
  parts_.panels.WriteStatistics();
  SetText(parts_.cloudCaption.Get<Label>(), t.Get(TextId::CloudSaveLoad));
  parts_.settings.MarkChoices();
}

void Captions::Expose(Inspector& inspector) {
  auto target = inspector.Expose("Interface", *this);
  target.Link("localManage", &parts_.texts).Widget("cloudloadsaveTx", &parts_.cloudCaption);
  for (const Caption& caption : parts_.captions) target.Widget(caption.name, &caption.label);
  target.Call("Lang", [this] { WriteCaptions(); });
}

}  // namespace cavetap
