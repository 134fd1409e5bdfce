/*
 * Shows one stage of the field at a time and sells the caves that open them. The stage on show and
 * the number of open caves live in the shared game data, so moving or unlocking writes there
 * first, and drawing reads it back. Showing a stage sets its label, covers or uncovers the field,
 * then rebuilds the figures from the purchases. An unlock only lifts the cover, because the
 * figures beneath it were already placed.
 */
#include "field/cave_stages.h"

#include <string>

#include "engine/audio_source.h"
#include "engine/engine.h"
#include "engine/inspector.h"
#include "engine/required.h"
#include "field/feedback.h"
#include "lang/game_texts.h"
#include "state/data_controller.h"
#include "state/gold.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

namespace cavetap {

CaveStages::CaveStages(const CaveStagesDef& def, const std::array<std::int64_t, kStageCount>& caveCost)
    : parts(def), caveCost(caveCost), data_(def.data) {
  RequireAll(def.unlockButtons, "the caves' unlock buttons");
}

void CaveStages::Start() { ShowCurrentStage(); }

void CaveStages::ShowCurrentStage() {
  // ShownStage counts from 0 while ShowStage counts from 1: a stored 2 shows stage 3. A value out
  // of range leaves the display as it was.
  const std::int32_t stage = data_.ShownStage;
  if (stage >= 0 && stage < kStageCount) ShowStage(stage + 1);
}

void CaveStages::ShowStage(int stage) {
  if (stage < 1 || stage > kStageCount) return;
  const int index = stage - 1;
  const std::string level = "Lv." + std::to_string(stage) + " ";
  const std::string name = *parts.texts.StageName(index);
  const std::string caveWord = parts.texts.Get(TextId::Cave);
  parts.stageLabel.text = level + name;

  // CavesOpen is how many caves are open, so with 2 open, stages 1 and 2 are free and stage 3 is
  // locked.
  if (data_.CavesOpen < stage) {
    // Must come before the button below is switched on, since it hides the unlock buttons of all
    // stages.
    ShowLockPanel();
    if (auto* image = parts.lockPanel.Get<Image>()) image->color = parts.lockedPanelTints[index];
    parts.unlockButtons[index]->SetActive(true);
    parts.caveTitle.text = "<size=55>" + level + caveWord + "</size>\n<size=40>+ " + name + " +</size>";
    // The first cave has no earlier cave to require, and its price is left blank.
    if (stage == 1) {
      parts.caveRequirement.text = "";
      parts.cavePriceText.text = "";
    } else {
      parts.caveRequirement.text = "<size=35>" + parts.texts.Get(TextId::Requires) + "</size>\n<size=45>[" + caveWord +
                                   " LV." + std::to_string(stage - 1) + "]</size>";
      parts.cavePriceText.text = FormatGold(caveCost[index], &parts.texts);
    }
  } else {
    data_.fieldCovered = false;
    parts.lockPanel.SetActive(false);
  }
  // Done for a locked stage too, so that an unlock has only to remove the panel.
  PlaceFigures(index);
}

// What was bought for the stage, in place of what stood there.
void CaveStages::PlaceFigures(int index) {
  GameObject& parent = parts.figureParent;
  for (const auto& child : parent.children()) scene().Destroy(*child);

  const std::vector<const Template*>& figures = parts.characters[index];
  // Characters are numbered across all stages. A stage owns the numbers from its own first up to,
  // but not including, the next stage's first, so kFirstCharacter needs one entry past the last
  // stage.
  for (std::int32_t k = kFirstCharacter[index]; k < kFirstCharacter[index + 1]; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - kFirstCharacter[index]);
    // The purchase is stored under the number across stages, while the template is found by its
    // place within this stage. A missing or null template is skipped.
    if (!data_.LoadPurchased(std::to_string(k)) || i >= figures.size() || figures[i] == nullptr) continue;
    GameObject& figure = scene().Instantiate(*figures[i], parent);
    // Carried by its character, so that it hops along.
    const Vec3 at = figure.WorldPosition();
    // The offset is applied in world space, after the marker is parented, so the parent's
    // placement does not alter where it starts.
    scene().Instantiate(parts.marker, figure).SetWorldPosition({at.x + 0.2f, at.y + 0.45f, 0});
  }

  const std::vector<const Template*>& standing = parts.buildings[index];
  // The two scenery entries stand without any purchase check.
  for (std::size_t entry = 0; entry < 2 && entry < standing.size(); ++entry) {
    if (standing[entry] != nullptr) scene().Instantiate(*standing[entry], parent);
  }
  for (int j = 0; j < kBuildingsPerStage; ++j) {
    // Skips the two scenery entries. With five buildings per stage, index 2 and j 1 give entry 3
    // here and building number 11 below.
    const std::size_t entry = static_cast<std::size_t>(2 + j);
    const std::int32_t number = kBuildingsPerStage * index + j;
    if (!data_.LoadPurchased(BuildingKeyPrefix(number)) || entry >= standing.size() ||
        standing[entry] == nullptr) {
      continue;
    }
    scene().Instantiate(*standing[entry], parent);
  }
}

void CaveStages::ChangeStage(std::int32_t stage) {
  // Stored before the redraw, which reads the stage from there.
  data_.ShownStage = stage;
  ShowCurrentStage();
  parts.stageSound.Play();
}

void CaveStages::PreviousStage() {
  const std::int32_t stage = data_.ShownStage;
  // At the first stage nothing happens, not even the sound; NextStage does the same at the last.
  if (stage > 0) ChangeStage(stage - 1);
}

void CaveStages::NextStage() {
  const std::int32_t stage = data_.ShownStage;
  if (stage <= kLastStage - 1) ChangeStage(stage + 1);
}

void CaveStages::UnlockCave(int cave) {
  if (cave < 1 || cave > kStageCount) return;
  const std::int64_t cost = caveCost[cave - 1];
  // Caves open strictly in order: with 2 open, only cave 3 can be bought. This also refuses a cave
  // that is already open, so it is never paid for twice. Gold equal to the cost is enough.
  if (data_.CavesOpen != cave - 1 || data_.Gold < cost) {
    parts.refusalSound.Play();
    return;
  }
  data_.Gold = SaturatingSub(data_.Gold, cost);
  data_.CavesOpen = cave;
  CelebrateUnlock();
  parts.feedback.CoinsFromPointer();
  // The tutorial moves on only from step 0, so a later step is not set back.
  if (cave == 1 && data_.TutorialStep == 0) {
    parts.nextTutorialArrow.SetActive(true);
    parts.caveTutorialArrow.SetActive(false);
    data_.TutorialStep = 1;
  }
}

void CaveStages::ShowLockPanel() {
  data_.fieldCovered = true;
  parts.lockPanel.SetActive(true);
  // Clears the button of whichever locked stage was shown before; the caller switches on the one
  // it needs.
  for (GameObject* button : parts.unlockButtons) button->SetActive(false);
}

void CaveStages::CelebrateUnlock() {
  data_.fieldCovered = false;
  parts.lockPanel.SetActive(false);
  parts.coinSound.Play();
  parts.popSound.Play();
  scene().Instantiate(parts.unlockCelebration, parts.unlockCelebrationParent);
  Celebrate();
}

void CaveStages::Celebrate() { scene().Instantiate(parts.celebration, parts.celebrationParent); }

// ---- The console's view ----

void CaveStages::Expose(Inspector& inspector) {
  auto target = inspector.Expose("InstateManager", *this);
  target.Widgets({
      {"stagesd", &parts.stageSound},
      {"newcoinsd", &parts.coinSound},
      {"popsd", &parts.popSound},
      {"nopesd", &parts.refusalSound},
      {"particleInst", &parts.celebration},
      {"secPrefab", &parts.marker},
      {"instateUnlockPn", &parts.unlockCelebration},
      {"particleParent", &parts.celebrationParent},
      {"instateParent", &parts.figureParent},
      {"stagepanel", &parts.lockPanel},
      {"instateUnlockParent", &parts.unlockCelebrationParent},
      {"startbutton0", &parts.nextTutorialArrow},
      {"startbutton1", &parts.caveTutorialArrow},
      {"stageInfo", &parts.stageLabel},
      {"caveTitle", &parts.caveTitle},
      {"caveReq", &parts.caveRequirement},
      {"stageCostTx", &parts.cavePriceText},
  });
  for (int s = 0; s < kStageCount; ++s) {
    // Names shown to the console count from 1, the arrays from 0. The calls below capture s by
    // value, because they run after the loop has ended.
    const std::string n = std::to_string(s + 1);
    target.Widgets("characters" + n, std::span<const Template* const>(parts.characters[s]))
        .Widgets("building" + n, std::span<const Template* const>(parts.buildings[s]))
        .Widget("stagebt" + n, parts.unlockButtons[s])
        .Field("Cave" + n + "Cost", caveCost[s])
        .Call("Stageinstate" + n, [this, s] { ShowStage(s + 1); })
        .Call("GroundUnlock" + n, [this, s] { UnlockCave(s + 1); });
  }
  target.Calls(*this, {
                          {"ParticleManager", &CaveStages::Celebrate},
                          {"StageinstateSwitch", &CaveStages::ShowCurrentStage},
                          {"LeftButton", &CaveStages::PreviousStage},
                          {"RightButton", &CaveStages::NextStage},
                          {"StageSimpleData", &CaveStages::ShowLockPanel},
                          {"GroundSimpleData", &CaveStages::CelebrateUnlock},
                      });
}

}  // namespace cavetap
