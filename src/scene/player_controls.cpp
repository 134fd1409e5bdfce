#include "scene/player_controls.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "lang/languages.h"
#include "lang/game_texts.h"
#include "skills/skill_panel.h"
#include "toolkit/animator.h"
#include "toolkit/button.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "ui/settings_panel.h"

namespace cavetap {
namespace {

// Each language's name as it writes it, by language index.
constexpr std::array<std::string_view, kLanguageCount> kLanguageNames = {
    "English", "한국어", "日本語", "Français", "Español", "Deutsch", "Português", "Русский", "繁體中文",
    "Bahasa Indonesia"};

// The added controls' captions from the current texts, and the hide-all
// switch shown only while the game itself is on screen: not under a dialog,
// the first start's language choice, the intro or an unlock celebration. The
// tutorial's pointers wait while an intro or a celebration is placed over the
// buttons they point at, and come once it is closed.
class PlayerControls : public Component {
 public:
  PlayerControls(GameTexts& texts, Label& daily, GameObject& hide, GameObject& canvas)
      : texts_(texts), daily_(daily), hide_(hide), canvas_(canvas) {}
  // The skill covers' buy buttons show the skills' gold prices.
  SkillPanel* skills = nullptr;
  std::array<Label*, 3> skillPrices{};

  void Start() override {
    // Already in the first picture (the first intro is placed as the game starts).
    HideUnderDialogs();
    daily_.text = texts_.Get(TextId::DailyMissions);
    if (skills == nullptr) return;
    for (std::size_t i = 0; i < skillPrices.size(); ++i) {
      if (skillPrices[i] != nullptr) skillPrices[i]->text = texts_.N0(skills->price[i]);
    }
  }
  void Update() override { HideUnderDialogs(); }

 private:
  // What covers the game, looked up once (and again if the canvas gains or
  // loses a child): the dialogs shown by being active, the parents that hold a
  // placed intro or celebration, and the dialogs that open by their animator.
  void FindDialogs() {
    shownDialogs_.clear();
    parents_.clear();
    animated_.clear();
    pointers_ = nullptr;
    seenChildren_ = canvas_.children().size();
    for (const auto& child : canvas_.children()) {
      const std::string& name = child->name();
      for (const char* dialog : {"LoadingLang", "Manual", "Settings", "ExitPanel", "RewardPanel", "NotYetPanel"}) {
        if (name == dialog) shownDialogs_.push_back(child.get());
      }
      if (name == "IntroParent" || name == "UnlockParent") parents_.push_back(child.get());
      if (name == "TutorialArrows") pointers_ = child.get();
      if (name == "DetailPanel" || name == "Confirmation") {
        if (const auto* animator = child->Get<Animator>()) animated_.push_back(animator);
      }
    }
  }

  void HideUnderDialogs() {
    if (canvas_.children().size() != seenChildren_) FindDialogs();
    bool placed = false;
    for (const GameObject* parent : parents_) placed = placed || !parent->children().empty();
    bool covered = placed;
    for (const GameObject* dialog : shownDialogs_) covered = covered || dialog->activeSelf();
    for (const Animator* animator : animated_) covered = covered || animator->GetBool("open");
    hide_.SetActive(!covered);
    if (pointers_ != nullptr) pointers_->SetActive(!placed);
  }

  std::vector<const GameObject*> shownDialogs_;
  std::vector<const GameObject*> parents_;
  std::vector<const Animator*> animated_;
  GameObject* pointers_ = nullptr;
  std::size_t seenChildren_ = static_cast<std::size_t>(-1);
  GameTexts& texts_;
  Label& daily_;
  GameObject& hide_;
  GameObject& canvas_;
};

GameObject& Control(GameObject& parent, const std::string& name, const std::string& sprite) {
  GameObject& control = parent.AddChild(name);
  control.Add<Button>();
  control.Add<Image>(sprite);
  return control;
}

// Makes an existing object a control, drawn with `sprite`.
void MakeControl(GameObject* object, const std::string& sprite) {
  if (object == nullptr) return;
  if (object->Get<Button>() == nullptr) object->Add<Button>();
  if (object->Get<Image>() == nullptr) object->Add<Image>(sprite);
}

Label& Caption(GameObject& control, std::string text = {}) {
  auto& label = control.AddChild("Label").Add<Label>(std::move(text));
  label.fontSize = 18;
  return label;
}

std::array<GameObject*, kLanguageCount> LanguageButtons(GameObject& panel) {
  std::array<GameObject*, kLanguageCount> buttons{};
  for (int i = 0; i < kLanguageCount; ++i) {
    buttons[i] = &Control(panel, "Language" + std::to_string(i), "button_wide");
    Caption(*buttons[i], std::string(kLanguageNames[i]));
  }
  return buttons;
}

// The mark a choice in force shows, hidden until the shell shows it.
GameObject* Mark(GameObject& button) {
  GameObject& mark = button.AddChild("Chosen");
  mark.Add<Image>("mark_chosen");
  mark.SetActive(false);
  return &mark;
}

// The skill rows' buy and upgrade buttons; the buy buttons' price captions, by skill.
std::array<Label*, 3> SkillCovers(GameObject& page) {
  std::array<Label*, 3> prices{};
  std::size_t at = 0;
  constexpr const char* kIcons[] = {"icon_skill_time", "icon_skill_tap", "icon_skill_critical"};
  for (const char* row : {"TimeSkill", "TapSkill", "CriticalSkill"}) {
    GameObject* skill = page.FindChild(row);
    const std::size_t index = at++;
    if (skill == nullptr) continue;
    if (GameObject* cover = skill->FindChild("Cover")) {
      cover->AddChild("Icon").Add<Image>(kIcons[index]);
      GameObject& buy = Control(*cover, "Buy", "button_buy");
      buy.AddChild("Gold").Add<Image>("icon_gold");
      prices[index] = &Caption(buy);
    }
    // The time and tap skills' upgrade captions are their upgrade buttons; the critical one gets its own.
    if (GameObject* upgrade = skill->FindChild("Upgrade")) {
      MakeControl(upgrade, "button_wide");
    } else {
      Control(*skill, "Upgrade", "button_wide");
    }
  }
  return prices;
}

void EventCovers(GameObject& events) {
  for (const auto& row : events.children()) {
    GameObject* cover = row->FindChild("Cover");
    if (cover == nullptr) continue;
    MakeControl(cover->FindChild("Price"), "button_buy");
    MakeControl(cover->FindChild("Milestone"), "button_wide");
  }
}

}  // namespace

void AddPlayerControls(Scene& scene, GameTexts& texts, SettingsPanel& settingsPanel) {
  GameObject* canvas = nullptr;
  for (const auto& root : scene.roots()) {
    if (root->name() == "Canvas") canvas = root.get();
  }
  if (canvas == nullptr) return;
  auto child = [](GameObject* parent, std::string_view name) {
    return parent != nullptr ? parent->FindChild(name) : nullptr;
  };

  if (GameObject* status = child(canvas, "StatusPanel")) {
    // The status text leaves room at the start of its gold and gem lines for their icons.
    status->AddChild("GoldIcon").Add<Image>("icon_gold");
    status->AddChild("GemIcon").Add<Image>("icon_gem_red");
    Control(*status, "Settings", "button_settings");
  }
  MakeControl(child(child(canvas, "Statistics"), "Tab"), "button_stats");
  GameObject& arrows = canvas->AddChild("StageArrows");
  Control(arrows, "Left", "button_left");
  Control(arrows, "Right", "button_right");
  Label* daily = nullptr;
  if (GameObject* menu = child(canvas, "Menu")) daily = &Caption(Control(*menu, "Daily", "button_daily"));
  MakeControl(child(canvas, "FoundGem"), "found_gem");
  // The reward panel's plain take shows what it takes.
  if (GameObject* take = child(child(canvas, "RewardPanel"), "Take")) take->AddChild("Gold").Add<Image>("icon_gold");
  if (GameObject* stage = child(canvas, "StagePanel")) {
    for (const auto& unlock : stage->children()) {
      if (!unlock->name().starts_with("UnlockButton")) continue;
      MakeControl(unlock.get(), "button_wide");
      unlock->AddChild("Lock").Add<Image>("icon_lock");
    }
  }

  for (const char* panel : {"BuildPanel", "ShopPanel", "DailyPanel", "Settings", "Manual", "DetailPanel",
                            "NotYetPanel"}) {
    if (GameObject* found = child(canvas, panel)) Control(*found, "Close", "button_close");
  }
  if (GameObject* settings = child(canvas, "Settings")) {
    ChoiceMarks marks;
    for (int tune = 0; tune < 2; ++tune) {
      GameObject& button = Control(*settings, "Music" + std::to_string(tune + 1), "button_wide");
      Caption(button, "\u266A " + std::to_string(tune + 1));
      marks.tunes[tune] = Mark(button);
    }
    const auto languages = LanguageButtons(*settings);
    for (int i = 0; i < kLanguageCount; ++i) marks.languages[i] = Mark(*languages[i]);
    settingsPanel.ConnectMarks(marks);
  }
  if (GameObject* manual = child(canvas, "Manual")) {
    // Beside each line of the manual, the picture of what it explains.
    constexpr const char* kPictures[] = {"icon_gold",   "button_settings", "icon_lock",  "button_right",
                                         "button_build", "button_shop",     "button_daily", "button_hide"};
    for (int i = 0; i < 8; ++i) manual->AddChild("Icon" + std::to_string(i + 1)).Add<Image>(kPictures[i]);
  }
  if (GameObject* languages = child(canvas, "LoadingLang")) {
    // The game's name over the first choice.
    auto& title = languages->AddChild("Title").Add<Label>("<b>cavetap</b>");
    title.fontSize = 60;
    LanguageButtons(*languages);
  }
  std::array<Label*, 3> skillPrices{};
  SkillPanel* skills = nullptr;
  if (GameObject* page = child(child(canvas, "BuildPanel"), "SkillPage")) {
    skillPrices = SkillCovers(*page);
    skills = page->Get<SkillPanel>();
  }
  if (GameObject* characters = child(child(canvas, "BuildPanel"), "CharacterPage")) {
    // Each character's info caption opens its detail panel.
    for (const auto& row : characters->children()) MakeControl(row->FindChild("Detail"), "button_wide");
    if (GameObject* events = characters->FindChild("EventCharacters")) EventCovers(*events);
  }
  if (GameObject* exchange = child(child(canvas, "ShopPanel"), "Exchange")) {
    MakeControl(exchange->FindChild("Exchange1"), "button_claim");
    MakeControl(exchange->FindChild("Exchange2"), "button_claim");
  }

  // The overlay: drawn over the canvas and not faded by the hide-all switch.
  GameObject& overlay = scene.CreateObject("Overlay");
  GameObject& hide = Control(overlay, "Hide", "button_hide");
  if (daily != nullptr) {
    auto& controls = canvas->Add<PlayerControls>(texts, *daily, hide, *canvas);
    controls.skills = skills;
    controls.skillPrices = skillPrices;
  }
}

}  // namespace cavetap
