/*
 * Assembles the whole game scene in code: templates and canvas first, then the components that
 * work on them, and last the links between components made at different times. The builders pass
 * structs of pointers or references from one to the next, so each relies on what earlier ones have
 * filled in, and the order of calls in BuildGameScene() matters. Components get their widgets
 * either as references in a parts struct, which cannot be left out, or as pointers set afterwards,
 * which the optional wiring check at the end looks over.
 */
#include "scene/game_scene.h"

#include <stdexcept>
#include <string>

#include "ads/banner.h"
#include "ads/rewarded_videos.h"
#include "ads/gem_packs.h"
#include "cloud/cloud_save_flow.h"
#include "cloud/save_file.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "field/feedback.h"
#include "field/idle_life.h"
#include "field/cave_stages.h"
#include "field/daily_missions.h"
#include "field/field_controller.h"
#include "field/mission_board.h"
#include "field/stages.h"
#include "engine/camera_resolution.h"
#include "engine/lifetime.h"
#include "lang/first_start.h"
#include "lang/game_texts.h"
#include "lang/intro_script.h"
#include "field/unlock_celebration.h"
#include "producers/building_row.h"
#include "producers/character_row.h"
#include "producers/event_lock.h"
#include "scene/game_data.h"
#include "scene/player_controls.h"
#include "scene/price_wiring.h"
#include "services/purchase_service.h"
#include "skills/cooldowns.h"
#include "skills/skill_panel.h"
#include "skills/video_offers.h"
#include "state/auto_backup.h"
#include "state/data_controller.h"
#include "toolkit/animator.h"
#include "toolkit/button.h"
#include "toolkit/canvas_group.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/list_focus.h"
#include "toolkit/purchase_button.h"
#include "toolkit/slider.h"
#include "ui/captions.h"
#include "ui/confirmation.h"
#include "ui/manual_panel.h"
#include "ui/reward_panel.h"
#include "ui/settings_panel.h"
#include "ui/shell_panels.h"
#include "ui/tutorial.h"
#include "ui/save_notice.h"
#include "ui/save_file_menu.h"

namespace cavetap {
namespace {

// How long the small effects stay before they remove themselves.
constexpr float kTapEffectSeconds = 0.6f;
constexpr float kCelebrationSeconds = 2.0f;
// A video offer cooling down rests in sight this faded.
constexpr float kRestingCard = 0.55f;

// Where things stand on the field, in world units (the camera sees 10.8 x 19.2,
// y up from the middle). The cave's floor runs from below the stage arrows down
// to the menu: the buildings stand at its back, the characters on it in front
// of them, in three rows across, clear of the arrows at the sides.
constexpr float kFloorRowFeet[] = {-3.3f, -4.6f, -5.9f};  // where each row's feet are, back to front
// World units between columns. Nine columns at this step, with the rows' shift of a quarter, reach
// from x -4.25 to 4.25.
constexpr float kFloorColumnStep = 1.0f;
// Odd, so that column 4 is the middle one. kColumnOrder has to name each column from 0 to 8
// exactly once, or two characters would share a place while a column stayed empty.
constexpr int kFloorColumns = 9;
constexpr float kCharacterFeet = 0.6f;  // from a character's centre down to its feet
// The columns fill from the middle out, so that the first few stand in the middle of the floor.
constexpr int kColumnOrder[kFloorColumns] = {4, 3, 5, 2, 6, 1, 7, 0, 8};

// A character's row on the floor (0 the back row), by its number on its stage.
int FloorRowOf(int indexOnStage) { return (indexOnStage + 1) % 3; }

// The index picks the row by its remainder and the column by its third: indices 0, 1 and 2 share
// column 4, in rows 1, 2 and 0. Index 0 gets the shift 0.25 and stands at x 0.25, y -4.6 + 0.6 =
// -4.0. Index 3 is again in row 1 but takes column 3, so it stands at x -0.75.
Vec3 CharacterPlace(int indexOnStage) {
  const int row = FloorRowOf(indexOnStage);
  // The modulo keeps the lookup inside kColumnOrder: three rows of nine columns give 27 places,
  // and index 27 lands on the place of index 0 again.
  const int column = kColumnOrder[(indexOnStage / 3) % kFloorColumns];
  // The middle row half a step aside from the others, so that no one hides another.
  const float shift = row == 1 ? 0.25f : -0.25f;
  const float x = kFloorColumnStep * (static_cast<float>(column - kFloorColumns / 2) + shift);
  // The position is that of the figure's centre, so the feet height is added to bring the feet
  // onto the row's line.
  return {x, kFloorRowFeet[row] + kCharacterFeet, 0};
}
// Index 0 stands at x -4 and each further one 2 units to the right, so index 4 reaches x 4. All
// share one height, above the characters' rows.
Vec3 BuildingPlace(int indexOnStage) { return {-4.0f + 2.0f * static_cast<float>(indexOnStage), -2.0f, 0}; }

// The sounds the scene plays. Each kind of component has sources of its own,
// so that what was heard tells who played it.
struct Sounds {
  // The order of these fields must match the list in AddSounds(), which fills the struct by
  // position. All have one type, so a swapped pair would compile and play the wrong sound.
  AudioSource* tap;
  AudioSource* critical;
  AudioSource* stage;
  AudioSource* click;
  AudioSource* newCoin;
  AudioSource* pop;
  AudioSource* nope;
  AudioSource* buildBuy;
  AudioSource* buildFirstBuy;
  AudioSource* buildNope;
  AudioSource* unitBuy;
  AudioSource* unitFirstBuy;
  AudioSource* unitNope;
  AudioSource* page;
  AudioSource* unlock;
  AudioSource* lockNope;
  AudioSource* skillTap;
  AudioSource* skillTime;
  AudioSource* skillBong;
  AudioSource* skillNope;
  AudioSource* skillCoin;
  AudioSource* shellNope;
  AudioSource* shellCoin;
};

Sounds AddSounds(Scene& scene) {
  GameObject& parent = scene.CreateObject("Sounds");
  // Each source hangs under a child with a name of its own, so one clip can serve several sources:
  // "nope" is used by six of them, and they can still be told apart.
  auto sound = [&](const char* name, const char* clip) { return &parent.AddChild(name).Add<AudioSource>(clip); };
  // A braced list is evaluated from left to right, so the children are also created in this order.
  return {sound("Tap", "chain"),          sound("TapCritical", "critical"), sound("StageChange", "stage"),     sound("Click", "bong"),
          sound("NewCoin", "newcoin"),    sound("Pop", "pop"),               sound("Nope", "nope"),
          sound("BuildBuy", "buy"),       sound("BuildFirstBuy", "firstbuy"), sound("BuildNope", "nope"),
          sound("UnitBuy", "buy"),        sound("UnitFirstBuy", "firstbuy"),  sound("UnitNope", "nope"),
          sound("Page", "page"),          sound("Unlock", "bong"),           sound("LockNope", "nope"),
          sound("SkillTap", "skillclick"), sound("SkillTime", "skilltime"), sound("SkillBong", "bong"),
          sound("SkillNope", "nope"),     sound("SkillCoin", "newcoin"),     sound("ShellNope", "nope"),
          sound("ShellCoin", "newcoin")};
}

// Gives back the component and not the object; callers that need the object, for instance to hang
// an icon on a price, go through object(). The pointer is never null, so callers dereference it
// without a check.
Label* AddLabel(GameObject& parent, const char* name, float fontSize = 30) {
  auto& label = parent.AddChild(name).Add<Label>();
  label.fontSize = fontSize;
  return &label;
}

// A control with its picture.
GameObject& AddButton(GameObject& parent, const std::string& name, const std::string& sprite) {
  // The object is returned, so that the caller can hang a label or a countdown on it, or fetch its
  // Image with Get<Image>() knowing that one is there.
  GameObject& button = parent.AddChild(name);
  button.Add<Button>();
  button.Add<Image>(sprite);
  return button;
}

// The shown flag is applied at once, before the caller fills the panel. Children and components
// are added to a hidden panel just the same, as is done for the settings and the manual.
GameObject& AddPanel(GameObject& parent, const char* name, bool shown) {
  GameObject& panel = parent.AddChild(name);
  panel.SetActive(shown);
  return panel;
}

// The templates of what stands on the field: characters, buildings and scenery.
struct FieldTemplates {
  // Indexed by the character's number in the whole game, not on its stage; the shop rows and the
  // stage lists look a template up by that same number.
  std::array<const Template*, kCharacterCount> characters{};
  std::array<const Template*, kBuildingCount> buildings{};
  // By stage, then 0 for the backdrop and 1 for the floor.
  std::array<std::array<const Template*, 2>, kStageCount> scenery{};
};

// Defines the templates and keeps their addresses, so that the stages and the shop rows can share
// them. The lambdas can run long after this function has returned, which is why they capture their
// numbers, places and names by value.
FieldTemplates DefineFieldTemplates(TemplateLibrary& templates, const DataController& data) {
  FieldTemplates field;
  for (int stage = 0; stage < kStageCount; ++stage) {
    // kFirstCharacter holds where each stage's characters begin, and the next entry is where they
    // end, so the table needs kStageCount + 1 entries. If two neighbouring entries were 0 and 8,
    // stage 0 would take characters 0 to 7. Subtracting the start turns k into the index on the
    // stage.
    for (int k = kFirstCharacter[stage]; k < kFirstCharacter[stage + 1]; ++k) {
      const Vec3 place = CharacterPlace(k - kFirstCharacter[stage]);
      const int row = FloorRowOf(k - kFirstCharacter[stage]);
      // A pointer and not a copy of the flag, so that a figure sees the value as it changes during
      // play. It points into the DataController, which therefore has to outlive the figures.
      const bool* covered = &data.fieldCovered;
      const std::string name = "Character[" + std::to_string(k) + "]";
      field.characters[k] = &templates.Define(name, [k, place, row, covered](GameObject& root) {
        root.localPosition = place;
        // The rows in front are drawn over those behind them, every character over the buildings.
        root.Add<Image>("character_" + std::to_string(k)).sortingOrder = 1 + row;
        root.Add<IdleLife>(k, kCharacterFeet, "character_" + std::to_string(k) + "_blink", covered);
      });
    }
    for (int j = 0; j < kBuildingsPerStage; ++j) {
      // Buildings are numbered through all the stages; BuildBuildingRow() gets the stage back by
      // dividing by kBuildingsPerStage.
      const int b = stage * kBuildingsPerStage + j;
      const Vec3 place = BuildingPlace(j);
      field.buildings[b] = &templates.Define("Building[" + std::to_string(b) + "]", [b, place](GameObject& root) {
        root.localPosition = place;
        root.Add<Image>("building_" + std::to_string(b));
      });
    }
    for (int part = 0; part < 2; ++part) {
      const std::string sprite = std::string(part == 0 ? "backdrop_" : "floor_") + std::to_string(stage);
      field.scenery[stage][part] = &templates.Define(
          "Scenery[" + std::to_string(stage) + "][" + std::to_string(part) + "]", [part, sprite](GameObject& root) {
            // The backdrop is centred on the field, and the floor is set 8.5 units below the
            // middle.
            root.localPosition = {0, part == 0 ? 0.0f : -8.5f, 1};
            // Behind everything else on the field, whatever order a rebuild places things in.
            root.Add<Image>(sprite).sortingOrder = part == 0 ? -2 : -1;
          });
    }
  }
  return field;
}


// The templates of the game's effects, the intro and the unlock celebration.
struct EffectTemplates {
  // These point at templates that the library holds; none of them is in the scene until a
  // component instantiates it.
  const Template* tapEffect;
  const Template* celebration;
  const Template* marker;
  const Template* unlockCelebration;
  const Template* intro;
};

// Unlike the field's templates, the celebration and the intro capture `data` and `game` by
// reference, since their components work with the live objects. Both have to outlive the use of
// the templates: the DataController belongs to the scene, while the content is the caller's to
// keep.
EffectTemplates DefineEffectTemplates(TemplateLibrary& templates, DataController& data, const GameData& game) {
  EffectTemplates effects{};
  effects.tapEffect = &templates.Define("TapEffect", [](GameObject& root) {
    root.Add<Image>("tap_effect");
    root.Add<Squash>();
    root.Add<Lifetime>(kTapEffectSeconds);
  });
  effects.celebration = &templates.Define("Celebration", [](GameObject& root) {
    root.Add<Image>("celebration");
    root.Add<Lifetime>(kCelebrationSeconds);
  });
  // Over every character, whichever row it stands in.
  effects.marker = &templates.Define("Marker", [](GameObject& root) { root.Add<Image>("marker").sortingOrder = 5; });
  // The celebration of an unlocked cave: the new stage's picture in its colours, closed by its button.
  effects.unlockCelebration = &templates.Define("UnlockCelebration", [&data, &game](GameObject& root) {
    auto& panel = root.Add<UnlockCelebration>(data);
    panel.tints = game.tuning.caveColours.unlockTint;
    // The pictures count from 1 and the stages from 0, so stage 0 shows "map1" and stage 4 "map5".
    for (int stage = 0; stage < kStageCount; ++stage) panel.stagePictures[stage] = "map" + std::to_string(stage + 1);
    panel.glow = &root.AddChild("Shine").Add<Image>("unlock_shine");
    panel.rays = &root.AddChild("Rays").Add<Image>("unlock_rays");
    panel.picture = &root.AddChild("Stage").Add<Image>("map1");
    GameObject& close = root.AddChild("Close");
    close.Add<Button>();
    close.AddChild("Label").Add<Label>("OK");
  });
  // The intro: three pages, paged forth and back, faded out at the end.
  effects.intro = &templates.Define("Intro", [&data, &game](GameObject& root) {
    // The pages share one text label and have one picture each. The fade group sits on the root,
    // so it covers the text, the pictures and the buttons alike.
    auto& pages = root.Add<IntroScript>(data, game.texts);
    pages.fade = &root.Add<CanvasGroup>();
    pages.pageText = &root.AddChild("Page").Add<Label>();
    // Each page's picture: the first cave's first character with its gold, a building, the caves.
    GameObject& digging = root.AddChild("Picture1");
    digging.AddChild("Character").Add<Image>("character_0");
    digging.AddChild("Gold").Add<Image>("icon_gold");
    GameObject& building = root.AddChild("Picture2");
    building.AddChild("Building").Add<Image>("building_0");
    building.AddChild("Character").Add<Image>("character_1");
    GameObject& caves = root.AddChild("Picture3");
    for (const char* map : {"map1", "map5", "map9"}) caves.AddChild(map).Add<Image>(map);
    // Listed in page order: the first entry belongs to the first page.
    pages.pictures = {&digging, &building, &caves};
    pages.nextButton = &root.AddChild("Next");
    pages.backButton = &root.AddChild("Back");
    pages.finishButton = &root.AddChild("Start");
    // Just a Button is added here, without the Image that AddButton() would give. Of the three,
    // the finish button alone gets a label.
    for (GameObject* button : {pages.nextButton, pages.backButton, pages.finishButton}) button->Add<Button>();
    pages.finishButton->AddChild("Label").Add<Label>("OK");
    pages.clickSound = &root.AddChild("Click").Add<AudioSource>("bong");
  });
  return effects;
}

// The panels of the canvas that more than one component works with.
struct Canvas {
  // Filled by BuildCanvas() and read by the later builders. The objects belong to the scene and
  // these pointers merely name them, so the struct can be dropped when building is over.
  GameObject* root;
  GameObject* poster;
  GameObject* languagePanel;
  Label* statusText;
  Label* stageLabel;
  GameObject* stagePanel;
  GameObject* foundGem;
  std::array<GameObject*, 6> arrow;  // the guided tutorial's arrows
  GameObject* dailyPanel;
  GameObject* buildPanel;
  GameObject* cavePage;
  GameObject* characterPage;
  GameObject* skillPage;
  GameObject* shopPanel;
  // The character detail panel.
  GameObject* detailPanel;
  Label* detailName;
  Label* detailInfo;
  Image* detailShine;
  GameObject* figureHolder;
  GameObject* exitPanel;
  GameObject* unlockParent;
  GameObject* introParent;
};

Canvas BuildCanvas(Scene& scene) {
  // Value-initialised, so that a pointer is null, and not garbage, until its panel is made.
  Canvas canvas{};
  GameObject& root = scene.CreateObject("Canvas");
  canvas.root = &root;
  canvas.poster = &AddPanel(root, "MainPoster", false);
  canvas.languagePanel = &AddPanel(root, "LoadingLang", false);
  // The totals hang in a panel of their own. Both the feedback and the field controller are given
  // this same label later.
  canvas.statusText = AddLabel(root.AddChild("StatusPanel"), "Totals", 24);
  canvas.stageLabel = AddLabel(root, "StageInfo");
  canvas.stagePanel = &AddPanel(root, "StagePanel", false);
  canvas.stagePanel->Add<Image>("stage_panel");
  canvas.foundGem = &AddPanel(root, "FoundGem", false);
  canvas.foundGem->Add<Image>("found_gem");
  GameObject& arrows = root.AddChild("TutorialArrows");
  // Six arrows, all hidden. Later code picks them by position: 0 and 1 go to the cave stages, 3
  // and 4 to the building rows and 5 to the character rows, so their order must stay.
  for (int i = 0; i < 6; ++i) canvas.arrow[i] = &AddPanel(arrows, ("Arrow" + std::to_string(i)).c_str(), false);
  canvas.dailyPanel = &root.AddChild("DailyPanel");
  canvas.dailyPanel->Add<Animator>();
  canvas.buildPanel = &root.AddChild("BuildPanel");
  canvas.buildPanel->Add<Animator>();
  // The three pages share the build panel, and one of them starts shown: the page of the first
  // tab.
  canvas.cavePage = &AddPanel(*canvas.buildPanel, "CavePage", true);
  canvas.characterPage = &AddPanel(*canvas.buildPanel, "CharacterPage", false);
  canvas.cavePage->Add<ListFocus>();
  canvas.characterPage->Add<ListFocus>();
  canvas.skillPage = &AddPanel(*canvas.buildPanel, "SkillPage", false);
  canvas.shopPanel = &root.AddChild("ShopPanel");
  canvas.shopPanel->Add<Animator>();
  GameObject& detail = root.AddChild("DetailPanel");
  detail.Add<Animator>();
  canvas.detailPanel = &detail;
  canvas.detailName = AddLabel(detail, "ChaName");
  canvas.detailInfo = AddLabel(detail, "ChaInfo", 20);
  canvas.detailShine = &detail.AddChild("Shine").Add<Image>("shine");
  canvas.figureHolder = &detail.AddChild("FigureHolder");
  // The holder has an Animator of its own besides the panel's. The character rows place the figure
  // of the detail panel under it.
  canvas.figureHolder->Add<Animator>();
  canvas.exitPanel = &AddPanel(root, "ExitPanel", false);
  // Empty parents: the unlock celebration and the intro are placed under them when they are
  // needed, and so come after the other panels made here.
  canvas.unlockParent = &root.AddChild("UnlockParent");
  canvas.introParent = &root.AddChild("IntroParent");
  return canvas;
}

// ---- The interface shell, part by part ----

// The shell's widgets as the panels are made, before its parts are.
struct ShellWidgets {
  // The widgets start null and are filled by the Build functions below. Later code dereferences
  // them without a check, so a new widget needs both its field here and a step that sets it before
  // it is used.
  Image* caveTab = nullptr;
  Image* characterTab = nullptr;
  Image* skillTab = nullptr;
  GameObject* statistics = nullptr;
  GameObject* statisticsTab = nullptr;
  Label* statisticsText = nullptr;
  CanvasGroup* wholeShell = nullptr;
  GameObject* manual = nullptr;
  std::array<Label*, 8> manualLines{};
  Label* manualKeys = nullptr;
  GameObject* settings = nullptr;
  AudioSource* firstTune = nullptr;
  AudioSource* secondTune = nullptr;
  Slider* musicVolume = nullptr;
  Slider* effectsVolume = nullptr;
  Image* numbersFull = nullptr;
  Image* numbersShort = nullptr;
  GameObject* confirmation = nullptr;
  Label* question = nullptr;
  Label* warning = nullptr;
  Label* cancel = nullptr;
  GameObject* resetButton = nullptr;
  GameObject* saveButton = nullptr;
  GameObject* loadButton = nullptr;
  Label* resetCaption = nullptr;
  Label* saveCaption = nullptr;
  Label* loadCaption = nullptr;
  GameObject* cloudCaption = nullptr;
  // Collected while the panels are built, and handed over in one move to the Captions component
  // near the end. A caption added after that move would not be written.
  std::vector<Caption> captions;

  // Dereferences the label, so it must not be null. `times` is given when the text carries a
  // count, such as the 300 taps of an exchange, and stays empty for plain words.
  void Add(std::string name, Label* label, TextId text, std::optional<std::int64_t> times = {}) {
    captions.push_back({std::move(name), *label, text, times});
  }
};

// The build panel's three tabs, the shop, the daily panel's title and the statistics.
void BuildPanelsAndTabs(ShellWidgets& shell, const Canvas& canvas) {
  GameObject& tabs = canvas.buildPanel->AddChild("Tabs");
  // AddButton() has just given the object an Image, so Get() finds it. The tabs are kept as
  // images, and the object is reached again through object() when the label is hung on it.
  shell.caveTab = AddButton(tabs, "Caves", "tab").Get<Image>();
  shell.characterTab = AddButton(tabs, "Characters", "tab").Get<Image>();
  shell.skillTab = AddButton(tabs, "Skills", "tab").Get<Image>();
  shell.Add("createCave", AddLabel(shell.caveTab->object(), "Label", 22), TextId::Cave);
  shell.Add("createCharac", AddLabel(shell.characterTab->object(), "Label", 22), TextId::Characters);
  shell.Add("createSkill", AddLabel(shell.skillTab->object(), "Label", 22), TextId::Skills);
  shell.Add("dailyTx", AddLabel(*canvas.dailyPanel, "Title", 30), TextId::DailyMissions);
  GameObject& statistics = canvas.root->AddChild("Statistics");
  statistics.Add<Animator>();
  shell.statistics = &statistics;
  shell.statisticsText = AddLabel(statistics, "Counts", 22);
  shell.Add("countTx", AddLabel(statistics, "Title", 26), TextId::Stats);
  // The tab is a child of the statistics panel but has a second Animator, so the two can be in
  // different states.
  GameObject& statisticsTab = statistics.AddChild("Tab");
  statisticsTab.Add<Animator>();
  shell.statisticsTab = &statisticsTab;
}

// The exit question and the hide-all switch.
void BuildExitPanel(ShellWidgets& shell, const Canvas& canvas) {
  shell.Add("exCancelTx", AddLabel(AddButton(*canvas.exitPanel, "Cancel", "button_cancel"), "Label", 24),
                TextId::Cancel);
  shell.Add("exExitTx", AddLabel(AddButton(*canvas.exitPanel, "Quit", "button_quit"), "Label", 24), TextId::Quit);
  shell.Add("exExitqutTx", AddLabel(*canvas.exitPanel, "Question", 26), TextId::QuitQuestion);
  // The group is put on the canvas root, so it spans the whole interface under it, including the
  // panels added to the canvas after this call.
  shell.wholeShell = &canvas.root->Add<CanvasGroup>();
}

// The menu buttons, the shop's captions, the tutorial's arrows and the manual.
void BuildMenuTutorialAndManual(ShellWidgets& shell, const Canvas& canvas) {
  // BuildMissionBoard() looks this object up by the name "Menu", so the name must stay.
  GameObject& menu = canvas.root->AddChild("Menu");
  shell.Add("createbtTx", AddLabel(AddButton(menu, "Build", "button_build"), "Label", 24), TextId::Build);
  shell.Add("shopbtTx", AddLabel(AddButton(menu, "Shop", "button_shop"), "Label", 24), TextId::Shop);
  GameObject& shop = *canvas.shopPanel;
  shell.Add("spSpopTx", AddLabel(shop, "Title", 30), TextId::Shop);
  shell.Add("spWatchTx", AddLabel(shop, "Watch", 20), TextId::WatchVideo);
  for (int i = 1; i <= 4; ++i) {
    shell.Add("spBuyTx" + std::to_string(i), AddLabel(shop, ("Buy" + std::to_string(i)).c_str(), 20), TextId::Buy);
  }
  GameObject& exchange = shop.AddChild("Exchange");
  for (int i = 1; i <= 2; ++i) {
    shell.Add("spExTx" + std::to_string(i), AddLabel(exchange, ("Exchange" + std::to_string(i)).c_str(), 20),
                  TextId::Exchange);
  }
  // What each exchange is worth, in taps.
  const std::int64_t worth[] = {300, 200, 3500};
  // There are three worths for two exchange labels. The names count from 1 and the array from 0,
  // so "spClickTx3" carries worth[2], 3500 taps. These numbers go no further than the captions.
  for (int i = 1; i <= 3; ++i) {
    shell.Add("spClickTx" + std::to_string(i), AddLabel(exchange, ("Worth" + std::to_string(i)).c_str(), 18),
                  TextId::Taps, worth[i - 1]);
  }

  // canvas.arrow has six entries, so kTutorialSteps must not go past 6, or this would read beyond
  // the array.
  for (int i = 0; i < kTutorialSteps; ++i) {
    // Adds the step to the number of Tutorial1, which needs the tutorial texts to follow one
    // another in TextId without a gap: step 0 takes Tutorial1, step 1 the enumerator after it.
    shell.Add("tutoTxs" + std::to_string(i + 1), AddLabel(*canvas.arrow[i], "Label", 22),
                  static_cast<TextId>(static_cast<int>(TextId::Tutorial1) + i));
  }

  GameObject& manual = AddPanel(*canvas.root, "Manual", false);
  shell.manual = &manual;
  // The count matches the eight entries of manualLines; entry 0 is the object "Text1".
  for (int i = 0; i < 8; ++i) shell.manualLines[i] = AddLabel(manual, ("Text" + std::to_string(i + 1)).c_str(), 20);
  shell.manualKeys = AddLabel(manual, "Keys", 18);
}

// Settings: music, volumes (decibels, -80 silent to 0 full) and the buttons of save, load, reset and the manual.
void BuildSettings(Scene& scene, ShellWidgets& shell, const Canvas& canvas) {
  GameObject& settings = AddPanel(*canvas.root, "Settings", false);
  shell.settings = &settings;
  // The music has an object of its own at the top of the scene and does not hang under the
  // settings panel, which starts hidden.
  GameObject& music = scene.CreateObject("Music");
  shell.firstTune = &music.AddChild("Track1").Add<AudioSource>("bgm1");
  shell.secondTune = &music.AddChild("Track2").Add<AudioSource>("bgm2");
  // Both tracks repeat and go to the music bus, which sets them apart from the sources made in
  // AddSounds(), where no bus is chosen.
  shell.firstTune->loop = shell.secondTune->loop = true;
  shell.firstTune->bus = shell.secondTune->bus = AudioPlayback::Bus::Music;
  // Makes a slider under the settings panel whose value is itself the volume in decibels. Both
  // volumes share the range, so it is set in one place.
  auto slider = [&](const char* name) {
    auto& control = settings.AddChild(name).Add<Slider>();
    control.minValue = -80;
    control.maxValue = 0;
    return &control;
  };
  shell.musicVolume = slider("MusicVolume");
  shell.effectsVolume = slider("EffectsVolume");
  shell.Add("seBgmTx", AddLabel(shell.musicVolume->object(), "Label", 22), TextId::Music);
  shell.Add("seFxTx", AddLabel(shell.effectsVolume->object(), "Label", 22), TextId::SoundEffects);
  shell.Add("seSaveTx", AddLabel(AddButton(settings, "Save", "button_save"), "Label", 22), TextId::Save);
  shell.Add("seLoadTx", AddLabel(AddButton(settings, "Load", "button_load"), "Label", 22), TextId::Load);
  shell.Add("seResetTx", AddLabel(AddButton(settings, "Reset", "button_reset"), "Label", 22), TextId::ResetGame);
  shell.Add("seMenualTx", AddLabel(AddButton(settings, "Manual", "button_manual"), "Label", 22), TextId::Manual);
  shell.Add("seIntroTx", AddLabel(AddButton(settings, "Intro", "button_video"), "Label", 22), TextId::Intro);
  GameObject& numbers = settings.AddChild("Numbers");
  shell.Add("seNumbersTx", AddLabel(numbers, "Label", 22), TextId::Numbers);
  GameObject& full = AddButton(numbers, "Full", "button_option");
  GameObject& brief = AddButton(numbers, "Short", "button_option");
  // The two choices are ordinary buttons; their images are kept because SettingsPanel is given
  // both pictures to work with.
  shell.numbersFull = full.Get<Image>();
  shell.numbersShort = brief.Get<Image>();
  shell.Add("numbersFullTx", AddLabel(full, "Label", 20), TextId::NumbersFull);
  shell.Add("numbersShortTx", AddLabel(brief, "Label", 20), TextId::NumbersShort);
}

// The settings' save file buttons, beside the cloud ones, and the confirmation's button that loads the file.
SaveFileMenu& BuildSaveFileMenu(Scene& scene, const GameData& game, DataController& data, GameTexts& texts,
                                const ShellWidgets& shell) {
  // Needs the settings panel and the confirmation, so it runs after BuildShell(). The save and
  // load buttons go into the settings, but the button that confirms a load goes into the
  // confirmation panel, and from there to AddConfirmation().
  auto& menu = scene.CreateObject("SaveFileMenu").Add<SaveFileMenu>(data);
  // The cloud save flow gets its limits from the same call, so a record from a file and one from
  // the cloud are held to one set.
  menu.limits = game.tuning.RecordLimits();
  menu.texts = &texts;
  menu.file = DefaultSaveFilePath().string();
  menu.saveCaption = AddLabel(AddButton(*shell.settings, "SaveFile", "button_save"), "Label", 22);
  menu.loadCaption = AddLabel(AddButton(*shell.settings, "LoadFile", "button_load"), "Label", 22);
  menu.notice = AddLabel(*shell.settings, "FileNotice", 18);
  menu.confirmLoadButton = &AddButton(*shell.confirmation, "LoadFileButton", "button_load");
  menu.confirmLoadCaption = AddLabel(*menu.confirmLoadButton, "Label", 22);
  return menu;
}

// The cloud panels: shown by the cloud save's answers.
struct CloudPanels {
  // Kept in Shell until BuildAdsAndCloud() gives them to the cloud save flow.
  GameObject* notYet;
  GameObject* saved;
};

// The confirmation of a reset, a save or a load, and the cloud save's captions and panels.
CloudPanels BuildConfirmation(ShellWidgets& shell, const Canvas& canvas) {
  // One panel serves every question and holds a button for each action. Its component is added
  // later by AddConfirmation(), because one more button, the save file menu's, has to be put in
  // here first.
  GameObject& confirmation = canvas.root->AddChild("Confirmation");
  confirmation.Add<Animator>();
  shell.confirmation = &confirmation;
  shell.question = AddLabel(confirmation, "Question", 26);
  shell.warning = AddLabel(confirmation, "Warning", 20);
  shell.cancel = AddLabel(AddButton(confirmation, "Cancel", "button_cancel"), "Label", 22);
  shell.resetButton = &AddButton(confirmation, "ResetButton", "button_reset");
  shell.saveButton = &AddButton(confirmation, "SaveButton", "button_save");
  shell.loadButton = &AddButton(confirmation, "LoadButton", "button_load");
  shell.resetCaption = AddLabel(*shell.resetButton, "Label", 22);
  shell.saveCaption = AddLabel(*shell.saveButton, "Label", 22);
  shell.loadCaption = AddLabel(*shell.loadButton, "Label", 22);
  // The caption over the settings' save and load buttons.
  GameObject& cloudCaption = shell.settings->AddChild("CloudCaption");
  // The label sits on the caption object itself and not on a child, so the one pointer kept below
  // reaches both the text and the object to show or hide.
  cloudCaption.Add<Label>().fontSize = 22;
  shell.cloudCaption = &cloudCaption;
  // Filled by position, the not-yet panel first, as CloudPanels declares them. Both are pointers
  // of one type, so a swap would compile.
  CloudPanels panels{&AddPanel(*canvas.root, "NotYetPanel", false), &AddPanel(*canvas.root, "SavedPanel", false)};
  shell.Add("notyetTx", AddLabel(*panels.notYet, "Label", 22), TextId::CloudNotYet);
  shell.Add("savedcTx", AddLabel(*panels.saved, "Label", 22), TextId::CloudSaved);
  return panels;
}

// The reward panel's two video offers, which the ad cool-down also fades.
struct RewardOffers {
  GameObject* doubled;  // watch a video for double the welcome-back reward
  GameObject* found;    // watch a video for the found gem
};

// Makes the widgets first and the component last, since RewardPanelParts takes references that
// must be bound at once. The component goes on the shell object and not on the panel, which starts
// hidden. `offers` is an output: it passes the two video buttons back, for BuildSkillPage() to put
// cool-down cards on.
RewardPanel& BuildRewardPanel(DataController& data, const Sounds& sounds, const Canvas& canvas,
                              const GameTexts& texts, GameObject& shellObject, RewardOffers& offers) {
  GameObject& rewardPanel = AddPanel(*canvas.root, "RewardPanel", false);
  Label& title = *AddLabel(rewardPanel, "Title", 28);
  Label& amount = *AddLabel(rewardPanel, "Amount", 40);
  Label& away = *AddLabel(rewardPanel, "Away", 20);
  GameObject& goldIcon = rewardPanel.AddChild("GoldIcon");
  GameObject& gemIcon = rewardPanel.AddChild("GemIcon");
  GameObject& take = AddButton(rewardPanel, "Take", "button_take");
  GameObject& watchForDouble = AddButton(rewardPanel, "WatchForDouble", "button_video");
  Label& doubleCaption = *AddLabel(watchForDouble, "Label", 22);
  GameObject& watchForGem = AddButton(rewardPanel, "WatchForGem", "button_video");
  Label& foundGemCaption = *AddLabel(watchForGem, "Label", 22);
  GameObject& ok = AddButton(rewardPanel, "Ok", "button_check");
  GameObject& giveUp = AddButton(rewardPanel, "Close", "button_close");
  offers = {&watchForDouble, &watchForGem};
  // Named fields have to stand in the order in which RewardPanelParts declares them. The names
  // keep apart the many objects of one type.
  return shellObject.Add<RewardPanel>(data, RewardPanelParts{
                                                .panel = rewardPanel,
                                                .take = take,
                                                .watchForDouble = watchForDouble,
                                                .watchForGem = watchForGem,
                                                .ok = ok,
                                                .giveUp = giveUp,
                                                .goldIcon = goldIcon,
                                                .gemIcon = gemIcon,
                                                .foundGem = *canvas.foundGem,
                                                .title = title,
                                                .amount = amount,
                                                .away = away,
                                                .doubleCaption = doubleCaption,
                                                .foundGemCaption = foundGemCaption,
                                                .click = *sounds.click,
                                                .refusal = *sounds.shellNope,
                                                .coins = *sounds.shellCoin,
                                                .texts = texts,
                                            });
}

// The shell's parts, made from their widgets once every panel is.
struct Shell {
  // References, so a Shell can be made only once all its components exist. The five of them sit on
  // one object, "InterfaceManager", and the struct just carries them to the later builders.
  Tutorial& tutorial;
  RewardPanel& reward;
  ShellPanels& panels;
  ManualPanel& manual;
  SettingsPanel& settings;
  RewardOffers rewardOffers;
  CloudPanels cloudPanels;
};

// Runs in three stages: widgets, then components, then the sliders' callbacks. The order of the
// components follows what each one refers to: the tutorial and the reward panel come before
// ShellPanels, the tutorial before ManualPanel, and SettingsPanel comes last because it takes both
// panels.
Shell BuildShell(Scene& scene, DataController& data, GameTexts& texts, const Sounds& sounds,
                 const EffectTemplates& effects, const Canvas& canvas, ShellWidgets& widgets) {
  GameObject& object = scene.CreateObject("InterfaceManager");
  // These steps add objects and fill `widgets`. BuildSettings() must come before
  // BuildConfirmation(), which puts the cloud caption into the settings panel.
  BuildPanelsAndTabs(widgets, canvas);
  BuildExitPanel(widgets, canvas);
  BuildMenuTutorialAndManual(widgets, canvas);
  BuildSettings(scene, widgets, canvas);
  // The confirmation is made when the save file menu's button is in it.
  const CloudPanels cloudPanels = BuildConfirmation(widgets, canvas);
  // Filled by BuildRewardPanel() below and then returned in the Shell.
  RewardOffers offers{};
  auto& tutorial = object.Add<Tutorial>(data, TutorialParts{.arrows = canvas.arrow});
  RewardPanel& reward = BuildRewardPanel(data, sounds, canvas, texts, object, offers);
  auto& panels = object.Add<ShellPanels>(data, ShellPanelsParts{
                                                   .buildPanel = *canvas.buildPanel,
                                                   .cavePage = *canvas.cavePage,
                                                   .characterPage = *canvas.characterPage,
                                                   .skillPage = *canvas.skillPage,
                                                   .caveTab = *widgets.caveTab,
                                                   .characterTab = *widgets.characterTab,
                                                   .skillTab = *widgets.skillTab,
                                                   .shopPanel = *canvas.shopPanel,
                                                   .dailyPanel = *canvas.dailyPanel,
                                                   .statisticsPanel = *widgets.statistics,
                                                   .statisticsTab = *widgets.statisticsTab,
                                                   .statistics = *widgets.statisticsText,
                                                   .exitPanel = *canvas.exitPanel,
                                                   .settingsPanel = *widgets.settings,
                                                   .detailPanel = *canvas.detailPanel,
                                                   .detailFrame = *canvas.figureHolder,
                                                   .wholeShell = *widgets.wholeShell,
                                                   .click = *sounds.click,
                                                   .tutorial = tutorial,
                                                   .reward = reward,
                                                   .texts = texts,
                                               });
  auto& manual = object.Add<ManualPanel>(data, ManualPanelParts{
                                                   .panel = *widgets.manual,
                                                   .lines = widgets.manualLines,
                                                   .keys = *widgets.manualKeys,
                                                   .intro = *effects.intro,
                                                   .introParent = *canvas.introParent,
                                                   .settingsPanel = *widgets.settings,
                                                   .tutorial = tutorial,
                                                   .texts = texts,
                                               });
  auto& settings = object.Add<SettingsPanel>(data, SettingsPanelParts{
                                                       .panel = *widgets.settings,
                                                       .firstTune = *widgets.firstTune,
                                                       .secondTune = *widgets.secondTune,
                                                       .musicVolume = *widgets.musicVolume,
                                                       .effectsVolume = *widgets.effectsVolume,
                                                       .mixer = scene.engine().mixer(),
                                                       .numbersFull = *widgets.numbersFull,
                                                       .numbersShort = *widgets.numbersShort,
                                                       .click = *sounds.click,
                                                       .panels = panels,
                                                       .manual = manual,
                                                   });
  // Connected once the component exists, so that a moved slider reaches it directly. The lambdas
  // hold a reference to the component, which lives in the same scene as the sliders.
  widgets.musicVolume->onValueChanged = [&settings](float value) { settings.SetMusicVolume(value); };
  widgets.effectsVolume->onValueChanged = [&settings](float value) { settings.SetEffectsVolume(value); };
  return Shell{tutorial, reward, panels, manual, settings, offers, cloudPanels};
}

// Kept apart from BuildShell() because it needs the file load button, which BuildSaveFileMenu()
// can make only when the shell's confirmation panel exists. ShellPanels is passed as `banner`; the
// Banner component itself is connected to it later, in BuildAdsAndCloud().
Confirmation& AddConfirmation(GameObject& shellObject, DataController& data, const GameTexts& texts,
                              const Sounds& sounds, const ShellWidgets& widgets, ShellPanels& panels,
                              GameObject& fileLoadButton) {
  return shellObject.Add<Confirmation>(data, ConfirmationParts{
                                                 .panel = *widgets.confirmation,
                                                 .question = *widgets.question,
                                                 .warning = *widgets.warning,
                                                 .cancelCaption = *widgets.cancel,
                                                 .resetButton = *widgets.resetButton,
                                                 .saveButton = *widgets.saveButton,
                                                 .loadButton = *widgets.loadButton,
                                                 .fileLoadButton = fileLoadButton,
                                                 .resetCaption = *widgets.resetCaption,
                                                 .saveCaption = *widgets.saveCaption,
                                                 .loadCaption = *widgets.loadCaption,
                                                 .click = *sounds.click,
                                                 .banner = panels,
                                                 .texts = texts,
                                             });
}

// ---- The skills and the video offers ----

const Template& DefineSkillEffect(TemplateLibrary& templates, const char* name, const char* sprite) {
  // The lambda keeps the bare `sprite` pointer and not a copy of the text, so callers must pass a
  // string that lives as long as the template, such as the literals used below.
  return templates.Define(name, [sprite](GameObject& root) {
    root.Add<Image>(sprite);
    root.Add<Lifetime>(4.0f);
  });
}

// A skill's row: its text and purchase cover (the critical skill has no use button, it is passive).
SkillRow BuildSkillRow(GameObject& row) {
  // A row has two labels called "Info", this one on the row and another on the cover. Their
  // parents tell them apart, and SkillRow takes the cover's before the row's.
  Label& info = *AddLabel(row, "Info", 20);
  GameObject& cover = row.AddChild("Cover");
  return SkillRow{cover, *AddLabel(cover, "Info", 20), info};
}

// What the skill page holds before its parts are made: the skills' rows and
// use buttons, built in the order they are drawn.
struct SkillWidgets {
  // Much of this is references, so the struct can only be made whole, when each widget exists.
  // BuildSkillWidgets() returns it by position, in the order declared here.
  GameObject& effectParent;
  const Template& timeEffect;
  const Template& tapEffect;
  GameObject& timeButton;
  SkillRow timeRow;
  GameObject& tapButton;
  SkillRow tapRow;
  SkillRow criticalRow;
  Label& timeCountdown;
  Label& tapCountdown;
  Label& timeUpgrade;
  Label& tapUpgrade;
};

SkillWidgets BuildSkillWidgets(Scene& scene, const Canvas& canvas) {
  GameObject& page = *canvas.skillPage;
  GameObject& effects = canvas.root->AddChild("SkillEffects");
  const Template& timeEffect = DefineSkillEffect(scene.templates(), "TimeSkillEffect", "skill_time_fx");
  const Template& tapEffect = DefineSkillEffect(scene.templates(), "TapSkillEffect", "skill_tap_fx");
  // The use button is added before BuildSkillRow() adds the cover, so the cover comes after it
  // among the row's children and is drawn over it.
  GameObject& timeRow = page.AddChild("TimeSkill");
  GameObject& timeButton = AddButton(timeRow, "Use", "button_skill");
  const SkillRow timeParts = BuildSkillRow(timeRow);
  GameObject& tapRow = page.AddChild("TapSkill");
  GameObject& tapButton = AddButton(tapRow, "Use", "button_skill");
  const SkillRow tapParts = BuildSkillRow(tapRow);
  const SkillRow criticalParts = BuildSkillRow(page.AddChild("CriticalSkill"));
  // The countdowns hang on the buttons, while the upgrade labels, made in the return statement,
  // hang on the rows and so come after the covers.
  Label& timeCountdown = *AddLabel(timeButton, "Countdown", 24);
  Label& tapCountdown = *AddLabel(tapButton, "Countdown", 24);
  return SkillWidgets{effects,     timeEffect, tapEffect, timeButton, timeParts, tapButton, tapParts, criticalParts,
                      timeCountdown, tapCountdown, *AddLabel(timeRow, "Upgrade", 18), *AddLabel(tapRow, "Upgrade", 18)};
}

// The five video offers, each under a canvas group that the ad cool-down fades,
// each with the countdown of its cool-down; then the cool-downs, the offers and
// the skills themselves.
SkillPanel& BuildSkillPage(Scene& scene, const Sounds& sounds, const Canvas& canvas, const RewardOffers& reward,
                           DataController& data, GameTexts& texts, RewardPanel& rewardPanel) {
  // The rows and use buttons come first, then the offers, then the holders of the countdowns, and
  // the components last, since each step takes references to things made before it.
  const SkillWidgets skill = BuildSkillWidgets(scene, canvas);
  // Returns the group and not the object; object() leads back to the card when its button and
  // labels are hung on it.
  auto offer = [](GameObject& parent, const char* name) -> CanvasGroup& {
    return parent.AddChild(name).Add<CanvasGroup>();
  };
  CanvasGroup& rechargeOffer = offer(*canvas.skillPage, "RechargeOffer");
  GameObject& rechargeButton = AddButton(rechargeOffer.object(), "Recharge", "button_recharge");
  Label& rechargeCountdown = *AddLabel(rechargeButton, "Countdown", 24);
  CanvasGroup& boxOffer = offer(*canvas.skillPage, "BoxOffer");
  GameObject& boxButton = AddButton(boxOffer.object(), "RandomBox", "button_box");
  Label& boxCountdown = *AddLabel(boxButton, "Countdown", 24);
  Label& boxInfo = *AddLabel(boxOffer.object(), "Info", 20);
  Label& boxOdds = *AddLabel(boxOffer.object(), "Rate", 20);
  Label& boxWatch = *AddLabel(boxOffer.object(), "Watch", 20);
  CanvasGroup& shopOffer = offer(*canvas.shopPanel, "ShopOffer");
  GameObject& shopButton = AddButton(shopOffer.object(), "GoldBonus", "button_shop");
  Label& shopText = *AddLabel(shopButton, "Label", 24);
  Label& shopWatch = *AddLabel(shopOffer.object(), "Watch", 20);
  // These two cards are the reward panel's own video buttons, made earlier. They gain a group
  // here, so that the cool-down can treat them like the three offers above.
  CanvasGroup& welcomeBackCard = reward.doubled->Add<CanvasGroup>();
  CanvasGroup& foundGemCard = reward.found->Add<CanvasGroup>();
  GameObject& welcomeBackShade = AddPanel(*reward.doubled, "Dark", false);
  GameObject& foundGemShade = AddPanel(*reward.found, "Dark", false);
  // The lambda carries its own counter, which is why it is mutable. The five calls below name the
  // holders AdCountdown1 to AdCountdown5 in the order of the calls, so moving a call renames them.
  auto holder = [n = 0](GameObject& card) mutable -> GameObject& {
    GameObject& made = AddPanel(card, ("AdCountdown" + std::to_string(++n)).c_str(), false);
    made.Add<Label>().fontSize = 22;
    // The countdown stays bright on its card, which rests dimmed in sight while the videos cool down.
    made.Add<CanvasGroup>().keepsLight = true;
    return made;
  };
  GameObject& onRecharge = holder(rechargeOffer.object());
  GameObject& onWelcomeBack = holder(*reward.doubled);
  GameObject& onBox = holder(boxOffer.object());
  GameObject& onShop = holder(shopOffer.object());
  GameObject& onFoundGem = holder(*reward.found);
  // The three cards on the skill page and in the shop get the resting alpha of 0.55. The two in
  // the reward panel keep their default and have a dark shade instead.
  for (CanvasGroup* card : {&rechargeOffer, &boxOffer, &shopOffer}) card->restingAlpha = kRestingCard;

  GameObject& page = *canvas.skillPage;
  // Made in order of need: the cool-downs refer to the saved state alone, the offers refer to the
  // cool-downs, and the skill panel refers to both.
  auto& cooldowns = page.Add<Cooldowns>(data);
  auto& offers = page.Add<VideoOffers>(VideoOffersDef{
      .data = data,
      .texts = texts,
      .cooldowns = cooldowns,
      .boxReward = rewardPanel,
      .coinSound = *sounds.skillCoin,
      .recharge = {rechargeOffer, rechargeButton},
      .rechargeCountdown = rechargeCountdown,
      .randomBox = {boxOffer, boxButton},
      .randomBoxCountdown = boxCountdown,
      .randomBoxInfo = boxInfo,
      .randomBoxOdds = boxOdds,
      .randomBoxWatch = boxWatch,
      .shopBonus = {shopOffer, shopButton},
      .shopBonusText = shopText,
      .shopBonusWatch = shopWatch,
      .welcomeBackCard = welcomeBackCard,
      .foundGemCard = foundGemCard,
      .welcomeBackShade = welcomeBackShade,
      .foundGemShade = foundGemShade,
      .countdownHolders = {onRecharge, onWelcomeBack, onBox, onShop, onFoundGem},
  });
  // `time` and `tap` are filled by position: button, countdown, upgrade label, sound and effect
  // template. The offers have no feedback yet; BuildGameScene() links it when the field exists.
  return page.Add<SkillPanel>(SkillPanelDef{
      .data = data,
      .texts = texts,
      .cooldowns = cooldowns,
      .offers = offers,
      .refusalSound = *sounds.skillNope,
      .coinSound = *sounds.skillCoin,
      .bongSound = *sounds.skillBong,
      .effectParent = skill.effectParent,
      .timeRow = skill.timeRow,
      .tapRow = skill.tapRow,
      .criticalRow = skill.criticalRow,
      .time = {skill.timeButton, skill.timeCountdown, skill.timeUpgrade, *sounds.skillTime, skill.timeEffect},
      .tap = {skill.tapButton, skill.tapCountdown, skill.tapUpgrade, *sounds.skillTap, skill.tapEffect},
  });
}

// ---- The outside services ----

// Rewarded videos and the banner, then the cloud save behind the confirmation's save and load buttons.
void BuildAdsAndCloud(Scene& scene, const GameData& game, DataController& data, const Sounds& sounds,
                      const Shell& shell, Confirmation& confirmation, SkillPanel& skills) {
  Engine& engine = scene.engine();
  GameObject& adsObject = scene.CreateObject("Ads");
  const ServiceSettings& services = game.services;
  auto& videos = adsObject.Add<RewardedVideos>(data, engine.ads(), services.rewardedAdUnit, services.testDevice);
  // The ads come after the reward panel and the offers, so the links to both are set here, on the
  // videos, and not by those parts.
  videos.videoRewards = &shell.reward;
  videos.offers = &skills.parts.offers;
  auto& banner = adsObject.Add<Banner>(engine.ads(), services.bannerAdUnit, services.testDevice);
  // ShellPanels was built before there was a banner and gets it here. The cloud flow below takes
  // the same one.
  shell.panels.ConnectBanner(banner);

  auto& cloud = scene.CreateObject("GooglePlayServiceManager").Add<CloudSaveFlow>(data, engine.cloud());
  // The same Confirmation also serves the save file menu, so one panel asks the questions of both.
  cloud.saveConfirmation = &confirmation;
  cloud.refusalSound = sounds.shellNope;
  cloud.banner = &banner;
  cloud.notYetPanel = shell.cloudPanels.notYet;
  cloud.savedPanel = shell.cloudPanels.saved;
  cloud.levelLimits = game.tuning.RecordLimits();
}

// The gem packs: the store's own purchase buttons, and the message of a failed purchase.
void BuildGemStore(Scene& scene, const GameData& game, DataController& data, const Canvas& canvas) {
  PurchaseService& purchases = scene.engine().purchases();
  GameObject& shop = *canvas.shopPanel;
  auto& store = shop.Add<GemPacks>(data);
  GameObject& failure = AddPanel(shop, "PurchaseFailed", false);
  failure.Add<Label>().fontSize = 24;
  store.failureMessage = &failure;
  store.failureTexts = game.texts["failtx"];
  struct Pack {
    const char* name;
    const char* label;  // the text table of its label
    // A member function, so the grant runs on the GemPacks component made above.
    void (GemPacks::*complete)();
  };
  // Each entry ties together a pack's name, the text table of its label and the method that grants
  // it. The three must match: a wrong method here would give a buyer the amount of another pack.
  const Pack packs[] = {{"Red03", "red3", &GemPacks::Grant40000Gems},
                        {"Red8", "red8", &GemPacks::Grant90000Gems},
                        {"Red38", "red38", &GemPacks::Grant170000Gems},
                        {"Red71", "red71", &GemPacks::Grant400000Gems}};
  const std::int32_t stored = data.LanguageChoice;
  // Guards the index into the label tables: a stored choice of -1, or of kLanguageCount, falls
  // back to language 0.
  const int language = stored >= 0 && stored < kLanguageCount ? stored : 0;
  for (const auto& [pack, label, complete] : packs) {
    const std::string* product = purchases.ProductId(pack);
    GameObject& button = AddButton(shop, pack, std::string("pack_") + pack);
    AddLabel(button, "Label", 22)->text = game.texts[label][language];
    // Without a product the pack keeps its button and its label but gets no PurchaseButton.
    if (product == nullptr) continue;
    auto& buy = button.Add<PurchaseButton>(purchases, *product);
    // `complete` is copied into the lambda, since the loop's binding is gone by the time a
    // purchase ends. `store` is captured by reference; it is a component of the shop panel that
    // also holds the button.
    buy.onPurchaseComplete = [&store, complete = complete] { (store.*complete)(); };
    buy.onPurchaseFailed = [&store] { store.ShowPurchaseFailure(); };
  }
}

// ---- The play field ----

// Where the field's figures and effects are placed.
struct FieldParents {
  // The figures' parent takes the characters, the buildings and the scenery of a stage. The
  // particles' parent takes the celebrations and stands 2 units above the middle.
  GameObject* figures;
  GameObject* particles;
};

FieldParents BuildFieldParents(Scene& scene) {
  GameObject& fieldRoot = scene.CreateObject("Field");
  FieldParents parents{&fieldRoot.AddChild("Figures"), &fieldRoot.AddChild("Particles")};
  parents.particles->localPosition = {0, 2, 0};
  return parents;
}

// The numbers rising from taps and from what paid, and the coins flying to the
// status panel: a pool of hidden objects drawn over everything.
Feedback& BuildFeedback(GameObject& canvasRoot, Label& counter, GameTexts& texts, Camera& camera) {
  // The component sits on one object and its pool under another, so the flying objects form a
  // group of their own that follows the canvas's earlier children.
  GameObject& root = canvasRoot.AddChild("Feedback");
  GameObject& flying = canvasRoot.AddChild("Flying");
  auto& feedback = root.Add<Feedback>();
  feedback.counter = &counter;
  feedback.camera = &camera;
  feedback.texts = &texts;
  // With the pivot in the middle, a number or a coin is placed by its centre, whatever its size.
  auto place = [](GameObject& object, Point2 size) {
    auto& rect = object.Add<RectTransform>();
    rect.pivot = {0.5f, 0.5f};
    rect.size = size;
  };
  // The pool is made whole at the start, with Feedback's own counts, so that its arrays are filled
  // to the last entry and no object has to be made while the player taps.
  for (int i = 0; i < Feedback::kNumbers; ++i) {
    GameObject& number = AddPanel(flying, ("Number" + std::to_string(i)).c_str(), false);
    place(number, {480, 100});
    number.Add<CanvasGroup>();
    // The shadow first, so that the number is drawn over it.
    GameObject& shadow = number.AddChild("Shadow");
    auto& offset = shadow.Add<RectTransform>();
    // Together with the zero size, this ties the shadow to the number's own area. The position
    // then moves it by 3 and 4, so that it shows at the edge of the text.
    offset.anchorMax = {1, 1};
    offset.size = {0, 0};
    offset.position = {3, 4};
    shadow.Add<Label>();
    feedback.numberTexts[static_cast<std::size_t>(i)] = &number.AddChild("Text").Add<Label>();
    feedback.numbers[static_cast<std::size_t>(i)] = &number;
  }
  for (int i = 0; i < Feedback::kCoins; ++i) {
    GameObject& coin = AddPanel(flying, ("Coin" + std::to_string(i)).c_str(), false);
    place(coin, {64, 64});
    // Coins fly across the interface, so they are left out of the press test; otherwise one could
    // catch a press meant for a button under it.
    coin.Add<Image>("icon_gold").raycastTarget = false;
    feedback.coins[static_cast<std::size_t>(i)] = &coin;
  }
  return feedback;
}

// The play field's controller and its parts: the numbers and coins that show
// a payment, the daily missions and their panel, and the stages with the
// unlock panel of a locked cave and what stands on each stage.
FieldController& BuildField(Scene& scene, const Sounds& sounds, const Canvas& canvas, const EffectTemplates& effects,
                            const FieldTemplates& field, const FieldParents& parents, const Tuning& tuning,
                            DataController& data, GameTexts& texts, ShellPanels& shell, ShellWidgets& widgets,
                            Camera& camera) {
  GameObject& object = scene.CreateObject("InstateManager");
  // Comes first because the stages, the missions and the controller all take a reference to it.
  Feedback& feedback = BuildFeedback(*canvas.root, *canvas.statusText, texts, camera);

  GameObject& daily = *canvas.dailyPanel;
  // Two rows more than there are missions, and one claim button more. That last kind of button has
  // no caption here; BuildMissionBoard() hangs one on the daily clear's button.
  std::array<Label*, kDailyMissionCount + 2> rows{};
  std::array<GameObject*, kDailyMissionCount + 1> claimButtons{};
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = AddLabel(daily, ("Row" + std::to_string(i)).c_str(), 25);
  for (std::size_t i = 0; i < claimButtons.size(); ++i) {
    claimButtons[i] = &AddButton(daily, "Claim" + std::to_string(i + 1), "button_claim");
  }
  // The first five missions' buttons say what claiming them gives, in taps.
  for (int i = 0; i < 5; ++i) {
    // Buttons 1 and 2 say 200 taps, and 3 to 5 say 250; the number goes to the caption alone.
    // Since it is added to `widgets` here, the Captions component must be made after the field.
    widgets.Add("dailyBt" + std::to_string(i + 1), AddLabel(*claimButtons[static_cast<std::size_t>(i)], "Label", 20),
                TextId::Taps, i < 2 ? 200 : 250);
  }

  GameObject& stagePanel = *canvas.stagePanel;
  Label& caveTitle = *AddLabel(stagePanel, "CaveTitle", 55);
  Label& caveRequirement = *AddLabel(stagePanel, "CaveReq", 35);
  Label& cavePriceText = *AddLabel(stagePanel, "StageCost", 40);
  std::array<GameObject*, kStageCount> unlockButtons{};
  // Vectors and not fixed arrays, because kFirstCharacter lets each stage have its own number of
  // characters.
  std::array<std::vector<const Template*>, kStageCount> characters;
  std::array<std::vector<const Template*>, kStageCount> buildings;
  for (int stage = 0; stage < kStageCount; ++stage) {
    // One button per stage, all hidden, so that the one for the locked cave can be turned on by
    // itself.
    unlockButtons[stage] = &AddPanel(stagePanel, ("UnlockButton" + std::to_string(stage + 1)).c_str(), false);
    for (int k = kFirstCharacter[stage]; k < kFirstCharacter[stage + 1]; ++k) {
      characters[stage].push_back(field.characters[k]);
    }
    // The scenery goes into the same list as the buildings and takes its first two places, so
    // building j of the stage is at position j + 2.
    buildings[stage] = {field.scenery[stage][0], field.scenery[stage][1]};
    for (int j = 0; j < kBuildingsPerStage; ++j) {
      buildings[stage].push_back(field.buildings[stage * kBuildingsPerStage + j]);
    }
  }

  // The two lists of templates are moved into the definition, so `characters` and `buildings` must
  // not be read after this call.
  auto& stages = object.Add<CaveStages>(
      CaveStagesDef{
          .data = data,
          .texts = texts,
          .feedback = feedback,
          .stageSound = *sounds.stage,
          .coinSound = *sounds.newCoin,
          .popSound = *sounds.pop,
          .refusalSound = *sounds.nope,
          .celebration = *effects.celebration,
          .celebrationParent = *parents.particles,
          .figureParent = *parents.figures,
          .characters = std::move(characters),
          .buildings = std::move(buildings),
          .marker = *effects.marker,
          .stageLabel = *canvas.stageLabel,
          .lockPanel = stagePanel,
          .unlockButtons = unlockButtons,
          .caveTitle = caveTitle,
          .caveRequirement = caveRequirement,
          .cavePriceText = cavePriceText,
          .lockedPanelTints = tuning.caveColours.lockedPanel,
          .unlockCelebration = *effects.unlockCelebration,
          .unlockCelebrationParent = *canvas.unlockParent,
          // The cave unlock moves the tutorial from its first arrow to its second.
          .nextTutorialArrow = *canvas.arrow[1],
          .caveTutorialArrow = *canvas.arrow[0],
      },
      tuning.caveCost);
  auto& missions = object.Add<DailyMissions>(DailyMissionsDef{
      .data = data,
      .texts = texts,
      .feedback = feedback,
      .coinSound = *sounds.newCoin,
      .refusalSound = *sounds.nope,
      .rows = rows,
      .claimButtons = claimButtons,
  });
  // Made last, as it refers to the stages, the missions and the feedback. BuildGameScene() and the
  // shop rows reach them again through its `parts`.
  return object.Add<FieldController>(FieldControllerDef{
      .data = data,
      .shell = shell,
      .texts = texts,
      .camera = camera,
      .feedback = feedback,
      .stages = stages,
      .missions = missions,
      .tapEffect = *effects.tapEffect,
      .tapSound = *sounds.tap,
      .criticalSound = *sounds.critical,
      .statusText = *canvas.statusText,
      .foundGem = *canvas.foundGem,
  });
}

// ---- The shop rows ----

// What every shop row is wired to.
struct RowContext {
  // BuildGameScene() passes this as a temporary, so a row must not keep a pointer to the context
  // itself, only to what the context refers to.
  const Sounds& sounds;
  const Canvas& canvas;
  const EffectTemplates& effects;
  const FieldTemplates& field;
  const FieldParents& parents;
  const Tuning& tuning;
  DataController& data;
  GameTexts& texts;
  FieldController& fieldController;
};

// What every shop row is wired to: the field, the texts and its sounds.
void WireRow(ProducerRow& row, const RowContext& context, AudioSource* buy, AudioSource* firstBuy, AudioSource* nope) {
  // The three sounds are parameters because building rows and character rows have sources of their
  // own; the rest is the same for both.
  row.field = &context.fieldController.parts.stages;
  row.texts = &context.texts;
  row.buySound = buy;
  row.firstBuySound = firstBuy;
  row.refusalSound = nope;
  row.figureParent = context.parents.figures;
}

// A row's buy button with its caption, and its description.
void AddBuyButtonAndInfo(ProducerRow& row, GameObject& rowObject) {
  row.buyButton = &AddButton(rowObject, "Buy", "button_buy");
  // Size 60 is for the "+" of a row not yet bought; ProducerRow::WriteButtonCaption() sets 60
  // again for it, and 20 for a level.
  row.buttonCaption = AddLabel(*row.buyButton, "Label", 60);
  auto& band = rowObject.AddChild("Requirements").Add<Image>("row");
  band.raycastTarget = false;
  // Fully transparent, as WriteButtonCaption() keeps it until the row is bought. The band is also
  // made before the description, so that it lies under the text.
  band.color = {255, 255, 255, 0};
  row.requirementBand = &band;
  row.description = AddLabel(rowObject, "Info", 23);
}

void BuildBuildingRow(const RowContext& context, int b) {
  GameObject& rowObject = context.canvas.cavePage->AddChild("Building" + std::to_string(b));
  auto& row = rowObject.Add<BuildingRow>(context.data, b);
  const BuildingTuning& tune = context.tuning.buildings[b];
  WireRow(row, context, context.sounds.buildBuy, context.sounds.buildFirstBuy, context.sounds.buildNope);
  // Whole division turns the running number into a stage: the first kBuildingsPerStage buildings
  // give 0 and the next ones 1. It undoes the numbering in DefineFieldTemplates().
  row.cave = b / kBuildingsPerStage;
  row.picture = &rowObject.AddChild("Picture").Add<Image>("building_" + std::to_string(b));
  AddBuyButtonAndInfo(row, rowObject);
  // The stage's list holds this same template, so a building placed by a purchase is made like one
  // placed with its stage.
  row.figureTemplate = context.field.buildings[b];
  row.baseYield = tune.baseYield;
  row.baseCost = tune.baseCost;
  row.levelLimit = tune.levelLimit;
  // All the building rows share these two arrows, the fourth and the fifth of the tutorial.
  row.tutorialArrow = context.canvas.arrow[3];
  row.nextTutorialArrow = context.canvas.arrow[4];
}

// Each character asks for the one before it (`previous`); the first asks it of itself, at level 0.
CharacterRow& BuildCharacterRow(const RowContext& context, int k, CharacterRow* previous) {
  GameObject& rowObject = context.canvas.characterPage->AddChild("Character" + std::to_string(k));
  auto& row = rowObject.Add<CharacterRow>(context.data, k);
  const CharacterTuning& tune = context.tuning.characters[k];
  // Keeps previousRow set in every row. The first row then looks at its own level, so its tuning
  // has to ask for level 0.
  row.previousRow = previous != nullptr ? previous : &row;
  WireRow(row, context, context.sounds.unitBuy, context.sounds.unitFirstBuy, context.sounds.unitNope);
  row.pageSound = context.sounds.page;
  // The detail panel and its widgets are shared by all the character rows, so a row has to fill
  // them anew whenever it opens the panel.
  row.detailPanel = context.canvas.detailPanel;
  row.detailFigureParent = context.canvas.figureHolder;
  row.detailName = context.canvas.detailName;
  row.detailInfo = context.canvas.detailInfo;
  row.detailShine = context.canvas.detailShine;
  row.figureTemplate = context.field.characters[k];
  row.incomeMarker = context.effects.marker;
  // Looked up and not divided as for the buildings, since characters are shared out among the
  // stages by a table.
  row.cave = StageOfCharacter(k);
  row.shineByCave = context.tuning.caveColours.detailShine;
  row.picture = &rowObject.AddChild("Picture").Add<Image>("character_" + std::to_string(k));
  AddBuyButtonAndInfo(row, rowObject);
  row.detailCaption = AddLabel(rowObject.AddChild("Detail"), "Label", 20);
  row.baseYield = tune.baseYield;
  row.baseCost = tune.baseCost;
  row.previousLevelNeeded = tune.previousLevelNeeded;
  row.buildingsNeeded = tune.buildingsNeeded;
  row.hidden = tune.hidden;
  row.levelLimit = tune.levelLimit;
  row.tutorialArrow = context.canvas.arrow[5];
  return row;
}

void BuildEventRow(const RowContext& context, GameObject& page, const EventCharacterTuning& tune) {
  // The tuning's name is used for the object, for its picture and, through EventLock, as the key
  // of the saved unlock. Renaming a character in the tuning would therefore lose touch with an
  // unlock saved before.
  GameObject& rowObject = page.AddChild(tune.name);
  rowObject.AddChild("Picture").Add<Image>("event_" + tune.name);
  auto& lock = rowObject.Add<EventLock>(context.data, tune.name);
  lock.texts = &context.texts;
  // The price, the milestone and the warning hang on the cover, so they disappear with it when
  // EventLock::TakeOff() hides it.
  lock.cover = &rowObject.AddChild("Cover");
  lock.gemPriceCaption = AddLabel(*lock.cover, "Price", 25);
  lock.gemPriceCaption->object().AddChild("Icon").Add<Image>("icon_gem_red");  // the price is in gems
  lock.milestoneCaption = AddLabel(*lock.cover, "Milestone", 20);
  lock.warningCaption = AddLabel(*lock.cover, "Warning", 18);
  // The kind picks the limit that the caption names, while EventLock::Unlock() checks all four. A
  // limit that is not meant to apply therefore has to be 0.
  lock.milestoneKind = tune.milestoneKind;
  lock.tapsNeeded = tune.tapsNeeded;
  lock.videosNeeded = tune.videosNeeded;
  lock.rechargesNeeded = tune.rechargesNeeded;
  lock.boxesNeeded = tune.boxesNeeded;
  lock.gemPrice = tune.gemPrice;
  lock.unlockSound = context.sounds.unlock;
  lock.refusalSound = context.sounds.lockNope;
}

void BuildShopRows(const RowContext& context) {
  for (int b = 0; b < kBuildingCount; ++b) BuildBuildingRow(context, b);
  CharacterRow* previous = nullptr;
  // Ascending order matters: each call needs the row made just before it, and the null at the
  // start marks the first character.
  for (int k = 0; k < kCharacterCount; ++k) previous = &BuildCharacterRow(context, k, previous);
  // The event characters share the character page but hang under an object of their own, after the
  // numbered rows.
  GameObject& eventPage = context.canvas.characterPage->AddChild("EventCharacters");
  for (const EventCharacterTuning& tune : context.tuning.eventCharacters) BuildEventRow(context, eventPage, tune);
}

// The notice on the field while progress cannot be saved.
void BuildSaveNotice(const Canvas& canvas, GameTexts& texts) {
  // The component sits on a shown object and only its child panel is hidden, so the panel can be
  // switched without switching off the component that holds it.
  auto& notice = canvas.root->AddChild("SaveNotice").Add<SaveNotice>();
  notice.texts = &texts;
  notice.notice = &AddPanel(notice.object(), "Notice", false);
  notice.noticeText = AddLabel(*notice.notice, "Label", 20);
}

// The daily panel's states: dimmed buttons until done, "Claimed" where a claimed
// one was, the daily clear's caption, the clock's caption and the time to the next day.
void BuildMissionBoard(Scene& scene, const Canvas& canvas, DataController& data, GameTexts& texts,
                       DailyMissions& missions) {
  GameObject& daily = *canvas.dailyPanel;
  auto& board = daily.Add<MissionBoard>(data);
  // The missions come from BuildField(), so the board is made after it; it also hangs a caption on
  // one of their claim buttons below.
  board.missions = &missions;
  board.texts = &texts;
  for (int i = 0; i < 6; ++i) {
    // The names count from 1, like those of the claim buttons. Each label sits in a hidden panel,
    // so its word appears when that panel is turned on.
    board.claimed[static_cast<std::size_t>(i)] = AddLabel(AddPanel(daily, ("Claimed" + std::to_string(i + 1)).c_str(), false), "Label", 20);
  }
  board.clearCaption = AddLabel(*missions.parts.claimButtons[kDailyClearButton], "Label", 20);
  board.clockCaption = AddLabel(daily, "ClockCaption", 20);
  board.nextDay = AddLabel(daily, "NextDay", 20);
  GameObject* menu = canvas.root->FindChild("Menu");
  // Either lookup can come back null. The badge then gets a free object at the top of the scene,
  // so that board.badge is set either way.
  GameObject* button = menu != nullptr ? menu->FindChild("Daily") : nullptr;
  GameObject& badge = button != nullptr ? button->AddChild("Badge") : scene.CreateObject("DailyBadge");
  // Takes no presses, so that one on the badge still reaches the button under it.
  badge.Add<Image>("badge").raycastTarget = false;
  badge.SetActive(false);
  board.badge = &badge;
}

// Every widget, template and link that a component of the scene names must be set.
void RequireWired(const Scene& scene) {
  // All the gaps are collected before throwing and joined as "a, b", so one run names everything
  // that is unset. It is a logic_error because the cause lies in the code that builds the scene,
  // not in the player's data.
  const auto unwired = scene.Unwired();
  if (unwired.empty()) return;
  std::string names;
  for (const auto& name : unwired) names += (names.empty() ? "" : ", ") + name;
  throw std::logic_error("the game scene leaves unset what its components need: " + names);
}

}  // namespace

// Builds in order of need: saved state, texts, templates, canvas, shell, skills, ads, store, field
// and rows. Where two parts need each other, the one made first is completed by hand later, as the
// save file menu is with the confirmation and the offers with the feedback. Before moving a step,
// check what it takes from the steps above it.
void BuildGameScene(Scene& scene, const GameData& game, bool checkWiring) {
  // The saved state wakes first and the texts second, so that every other wake
  // and start finds the away time and the current language ready.
  auto& data = scene.CreateObject("DataController").Add<DataController>(scene.engine(), game.tuning.rules);
  scene.CreateObject("AutoBackup").Add<AutoBackup>();
  auto& texts = scene.CreateObject("LocalManage").Add<GameTexts>(data, game.texts);

  auto& cameraObject = scene.CreateObject("Main Camera");
  // The field lies at z 0 and 1, and the camera 10 units in front of z 0.
  cameraObject.localPosition = {0, 0, -10};
  auto& camera = cameraObject.Add<Camera>();
  cameraObject.Add<CameraResolution>();
  const Sounds sounds = AddSounds(scene);
  const EffectTemplates effects = DefineEffectTemplates(scene.templates(), data, game);
  const FieldTemplates field = DefineFieldTemplates(scene.templates(), data);
  const Canvas canvas = BuildCanvas(scene);

  // Shared by the builders from here to the Captions component, which takes the collected captions
  // out of it.
  ShellWidgets widgets;
  const Shell shell = BuildShell(scene, data, texts, sounds, effects, canvas, widgets);
  // The menu puts its button into the confirmation panel, and the Confirmation needs that button.
  // So the menu is built first and gets its pointer to the Confirmation afterwards.
  SaveFileMenu& saveFileMenu = BuildSaveFileMenu(scene, game, data, texts, widgets);
  Confirmation& confirmation =
      AddConfirmation(shell.panels.object(), data, texts, sounds, widgets, shell.panels, *saveFileMenu.confirmLoadButton);
  saveFileMenu.confirmation = &confirmation;

  // Follows the shell, whose reward panel provides two of the five offers and receives what the
  // random box gives.
  SkillPanel& skills = BuildSkillPage(scene, sounds, canvas, shell.rewardOffers, data, texts, shell.reward);
  BuildAdsAndCloud(scene, game, data, sounds, shell, confirmation, skills);
  BuildGemStore(scene, game, data, canvas);
  // FirstStart joins the object that holds the GameTexts. It takes the manual panel under the name
  // `shell`, so it has to wait for BuildShell().
  texts.object().Add<FirstStart>(
      data, FirstStartParts{.languagePanel = *canvas.languagePanel, .poster = *canvas.poster, .shell = shell.manual});

  const FieldParents parents = BuildFieldParents(scene);
  FieldController& fieldController =
      BuildField(scene, sounds, canvas, effects, field, parents, game.tuning, data, texts, shell.panels, widgets,
                 camera);
  // The feedback is made with the field, after the offers and the reward panel, so both of them
  // are completed here. The reward panel also gets the offers, which did not exist when it was
  // built.
  skills.parts.offers.feedback = &fieldController.parts.feedback;
  shell.reward.Connect({.offers = skills.parts.offers, .feedback = fieldController.parts.feedback});
  // Must follow BuildField(), which adds the captions of the daily buttons. The list is moved out,
  // so no caption may be added to `widgets` after this.
  shell.panels.object().Add<Captions>(CaptionsParts{
      .captions = std::move(widgets.captions),
      .cloudCaption = *widgets.cloudCaption,
      .panels = shell.panels,
      .settings = shell.settings,
      .texts = texts,
  });
  // The field has to exist by now, as each building and character row keeps a pointer to its
  // stages.
  BuildShopRows({sounds, canvas, effects, field, parents, game.tuning, data, texts, fieldController});
  BuildSaveNotice(canvas, texts);
  AddPlayerControls(scene, texts, shell.settings);
  // Takes the stages and the skills as well as the prices from the settings, so it comes after
  // both are built.
  AddPriceTags(scene, data, texts, fieldController.parts.stages, skills, game.services.prices);
  BuildMissionBoard(scene, canvas, data, texts, fieldController.parts.missions);
  // Comes last, when the links above have been made; earlier it would report pointers that are
  // merely waiting for a later step. With checkWiring false, a gap goes unreported here.
  if (checkWiring) RequireWired(scene);
}

}  // namespace cavetap
