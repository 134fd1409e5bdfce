#include "scene/game_scene.h"

#include <string>

#include "ads/admob_banner.h"
#include "ads/admob_reward.h"
#include "ads/iap_value_manager.h"
#include "cloud/google_play_service_manager.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "field/instate_manager.h"
#include "field/stages.h"
#include "lang/camera_resolution.h"
#include "lang/destro.h"
#include "lang/intro_script.h"
#include "lang/local_manage.h"
#include "lang/unlock_anim.h"
#include "producers/buildbutton.h"
#include "producers/lockunit.h"
#include "producers/unitbutton.h"
#include "scene/game_data.h"
#include "services/purchase_service.h"
#include "skills/skill_manager.h"
#include "state/data_controller.h"
#include "toolkit/animator.h"
#include "toolkit/button.h"
#include "toolkit/canvas_group.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/purchase_button.h"
#include "toolkit/slider.h"
#include "ui/interface.h"

namespace cavetap {
namespace {

// How long the small effects stay before they remove themselves.
constexpr float kTapEffectSeconds = 0.6f;
constexpr float kCelebrationSeconds = 2.0f;

// Where things stand on the field, in world units (the camera sees 10.8 x 19.2).
Vec3 CharacterPlace(int indexOnStage) {
  const int column = indexOnStage % 5;
  const int row = indexOnStage / 5;
  return {-4.0f + 2.0f * static_cast<float>(column) + (row % 2 == 0 ? 0.0f : 0.5f),
          4.5f - 1.7f * static_cast<float>(row), 0};
}
Vec3 BuildingPlace(int indexOnStage) { return {-4.0f + 2.0f * static_cast<float>(indexOnStage), -6.5f, 0}; }

// The sounds the scene plays. Each kind of component has sources of its own,
// so that what was heard tells who played it.
struct Sounds {
  AudioSource* tap;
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
  auto sound = [&](const char* name, const char* clip) { return &parent.AddChild(name).Add<AudioSource>(clip); };
  return {sound("Tap", "chain"),          sound("StageChange", "stage"),     sound("Click", "bong"),
          sound("NewCoin", "newcoin"),    sound("Pop", "pop"),               sound("Nope", "nope"),
          sound("BuildBuy", "buy"),       sound("BuildFirstBuy", "firstbuy"), sound("BuildNope", "nope"),
          sound("UnitBuy", "buy"),        sound("UnitFirstBuy", "firstbuy"),  sound("UnitNope", "nope"),
          sound("Page", "page"),          sound("Unlock", "bong"),           sound("LockNope", "nope"),
          sound("SkillTap", "skillclick"), sound("SkillTime", "skilltime"), sound("SkillBong", "bong"),
          sound("SkillNope", "nope"),     sound("SkillCoin", "newcoin"),     sound("ShellNope", "nope"),
          sound("ShellCoin", "newcoin")};
}

Label* AddLabel(GameObject& parent, const char* name, float fontSize = 30) {
  auto& label = parent.AddChild(name).Add<Label>();
  label.fontSize = fontSize;
  return &label;
}

// A control with its picture.
GameObject& AddButton(GameObject& parent, const std::string& name, const std::string& sprite) {
  GameObject& button = parent.AddChild(name);
  button.Add<Button>();
  button.Add<Image>(sprite);
  return button;
}

GameObject& AddPanel(GameObject& parent, const char* name, bool shown) {
  GameObject& panel = parent.AddChild(name);
  panel.SetActive(shown);
  return panel;
}

// The templates of what stands on the field: characters, buildings and scenery.
struct FieldTemplates {
  std::array<const Template*, kCharacterCount> characters{};
  std::array<const Template*, kBuildingCount> buildings{};
  std::array<std::array<const Template*, 2>, kStageCount> scenery{};
};

FieldTemplates DefineFieldTemplates(TemplateLibrary& templates) {
  FieldTemplates field;
  for (int stage = 0; stage < kStageCount; ++stage) {
    for (int k = kFirstCharacter[stage]; k < kFirstCharacter[stage + 1]; ++k) {
      const Vec3 place = CharacterPlace(k - kFirstCharacter[stage]);
      field.characters[k] = &templates.Define("Character[" + std::to_string(k) + "]", [k, place](GameObject& root) {
        root.localPosition = place;
        root.Add<Image>("character_" + std::to_string(k));
      });
    }
    for (int j = 0; j < kBuildingsPerStage; ++j) {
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
            root.localPosition = {0, part == 0 ? 0.0f : -8.5f, 1};
            root.Add<Image>(sprite);
          });
    }
  }
  return field;
}

}  // namespace

void BuildGameScene(Scene& scene, const GameData& game) {
  Engine& engine = scene.engine();
  const Tuning& tuning = game.tuning;

  // The saved state wakes first and the texts second, so that every other wake
  // and start finds the away time and the current language ready.
  auto& data = scene.CreateObject("DataController").Add<DataController>(engine);
  auto& texts = scene.CreateObject("LocalManage").Add<LocalManage>(data, game.texts);

  auto& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.localPosition = {0, 0, -10};
  auto& camera = cameraObject.Add<Camera>();
  cameraObject.Add<CameraResolution>();
  const Sounds sounds = AddSounds(scene);

  // Templates.
  TemplateLibrary& templates = scene.templates();
  const Template& tapEffect = templates.Define("TapEffect", [](GameObject& root) {
    root.Add<Image>("tap_effect");
    root.Add<Destro>(kTapEffectSeconds);
  });
  const Template& celebration = templates.Define("Celebration", [](GameObject& root) {
    root.Add<Image>("celebration");
    root.Add<Destro>(kCelebrationSeconds);
  });
  const Template& marker = templates.Define("Marker", [](GameObject& root) { root.Add<Image>("marker"); });
  // The celebration of an unlocked cave: the new stage's picture in its colours, closed by its button.
  const Template& unlockCelebration = templates.Define("UnlockCelebration", [&data](GameObject& root) {
    auto& panel = root.Add<UnlockAnim>(data);
    for (int stage = 0; stage < kStageCount; ++stage) panel.map[stage] = "map" + std::to_string(stage + 1);
    panel.shines = &root.AddChild("Shine").Add<Image>("unlock_shine");
    panel.lines = &root.AddChild("Rays").Add<Image>("unlock_rays");
    panel.mains = &root.AddChild("Stage").Add<Image>("map1");
    root.AddChild("Close").Add<Button>();
  });
  // The intro: three pages, paged forth and back, faded out at the end.
  const Template& intro = templates.Define("Intro", [&data, &game](GameObject& root) {
    auto& pages = root.Add<IntroScript>(data, game.texts);
    pages.thisCan = &root.Add<CanvasGroup>();
    pages.exportTx = &root.AddChild("Page").Add<Label>();
    pages.btNext = &root.AddChild("Next");
    pages.btBack = &root.AddChild("Back");
    pages.startbt = &root.AddChild("Start");
    for (GameObject* button : {pages.btNext, pages.btBack, pages.startbt}) button->Add<Button>();
    pages.bong = &root.AddChild("Click").Add<AudioSource>("bong");
  });
  const FieldTemplates field = DefineFieldTemplates(templates);

  // The interface.
  GameObject& canvas = scene.CreateObject("Canvas");
  GameObject& poster = AddPanel(canvas, "MainPoster", false);
  GameObject& languagePanel = AddPanel(canvas, "LoadingLang", false);
  Label* statusText = AddLabel(canvas.AddChild("StatusPanel"), "Totals", 24);
  Label* stageLabel = AddLabel(canvas, "StageInfo");
  GameObject& stagePanel = AddPanel(canvas, "StagePanel", false);
  stagePanel.Add<Image>("stage_panel");
  GameObject& foundGem = AddPanel(canvas, "FoundGem", false);
  foundGem.Add<Image>("found_gem");

  GameObject& arrows = canvas.AddChild("TutorialArrows");
  std::array<GameObject*, 6> arrow{};
  for (int i = 0; i < 6; ++i) arrow[i] = &AddPanel(arrows, ("Arrow" + std::to_string(i)).c_str(), false);

  GameObject& dailyPanel = canvas.AddChild("DailyPanel");
  dailyPanel.Add<Animator>();
  GameObject& buildPanel = canvas.AddChild("BuildPanel");
  buildPanel.Add<Animator>();
  GameObject& cavePage = AddPanel(buildPanel, "CavePage", true);
  GameObject& characterPage = AddPanel(buildPanel, "CharacterPage", false);
  GameObject& skillPage = AddPanel(buildPanel, "SkillPage", false);
  GameObject& shopPanel = canvas.AddChild("ShopPanel");
  shopPanel.Add<Animator>();

  GameObject& detailPanel = canvas.AddChild("DetailPanel");
  detailPanel.Add<Animator>();
  Label* detailName = AddLabel(detailPanel, "ChaName");
  Label* detailInfo = AddLabel(detailPanel, "ChaInfo", 20);
  auto& detailShine = detailPanel.AddChild("Shine").Add<Image>("shine");
  GameObject& figureHolder = detailPanel.AddChild("FigureHolder");
  figureHolder.Add<Animator>();

  GameObject& exitPanel = AddPanel(canvas, "ExitPanel", false);
  GameObject& unlockParent = canvas.AddChild("UnlockParent");
  GameObject& introParent = canvas.AddChild("IntroParent");

  auto& shell = scene.CreateObject("InterfaceManager").Add<Interface>(data);
  shell.exitpn = &exitPanel;
  shell.bong = sounds.click;
  shell.nopesd = sounds.shellNope;
  shell.newcoinsd = sounds.shellCoin;
  shell.InstatParent = &introParent;
  shell.InstatIntro = &intro;
  shell.localManage = &texts;
  shell.findGem = &foundGem;

  // The build panel, its tabs, the shop, the daily missions and the statistics.
  shell.createpn = &buildPanel;
  shell.cavepn = &cavePage;
  shell.unitpn = &characterPage;
  shell.skillpn = &skillPage;
  GameObject& tabs = buildPanel.AddChild("Tabs");
  shell.button1 = AddButton(tabs, "Caves", "tab").Get<Image>();
  shell.button2 = AddButton(tabs, "Characters", "tab").Get<Image>();
  shell.button3 = AddButton(tabs, "Skills", "tab").Get<Image>();
  shell.createCave = AddLabel(shell.button1->object(), "Label", 22);
  shell.createCharac = AddLabel(shell.button2->object(), "Label", 22);
  shell.createSkill = AddLabel(shell.button3->object(), "Label", 22);
  shell.shoppn = &shopPanel;
  shell.dailypn = &dailyPanel;
  shell.dailyTx = AddLabel(dailyPanel, "Title", 30);
  GameObject& statistics = canvas.AddChild("Statistics");
  statistics.Add<Animator>();
  shell.countpn = &statistics;
  shell.counterTx = AddLabel(statistics, "Counts", 22);
  shell.countTx = AddLabel(statistics, "Title", 26);
  GameObject& statisticsTab = statistics.AddChild("Tab");
  statisticsTab.Add<Animator>();
  shell.countbutton = &statisticsTab;
  shell.exitpn = &exitPanel;
  shell.exCancelTx = AddLabel(AddButton(exitPanel, "Cancel", "button_cancel"), "Label", 24);
  shell.exExitTx = AddLabel(AddButton(exitPanel, "Quit", "button_quit"), "Label", 24);
  shell.exExitqutTx = AddLabel(exitPanel, "Question", 26);
  shell.expanel = &detailPanel;
  shell.expanelParent = &figureHolder;
  shell.interfacehide = &canvas.Add<CanvasGroup>();

  // The menu buttons and the shop's captions.
  GameObject& menu = canvas.AddChild("Menu");
  shell.createbtTx = AddLabel(AddButton(menu, "Build", "button_build"), "Label", 24);
  shell.shopbtTx = AddLabel(AddButton(menu, "Shop", "button_shop"), "Label", 24);
  shell.spSpopTx = AddLabel(shopPanel, "Title", 30);
  shell.spWatchTx = AddLabel(shopPanel, "Watch", 20);
  for (int i = 0; i < 4; ++i) shell.spBuyTx[i] = AddLabel(shopPanel, ("Buy" + std::to_string(i + 1)).c_str(), 20);
  GameObject& exchange = shopPanel.AddChild("Exchange");
  for (int i = 0; i < 2; ++i) shell.spExTx[i] = AddLabel(exchange, ("Exchange" + std::to_string(i + 1)).c_str(), 20);
  for (int i = 0; i < 3; ++i) shell.spClickTx[i] = AddLabel(exchange, ("Worth" + std::to_string(i + 1)).c_str(), 18);

  // The guided tutorial's arrows and their texts.
  for (int i = 0; i < 6; ++i) {
    shell.startbutton[i] = arrow[i];
    shell.tutoTxs[i] = AddLabel(*arrow[i], "Label", 22);
  }

  // The manual.
  GameObject& manual = AddPanel(canvas, "Manual", false);
  shell.manualPanel = &manual;
  Label** manualTexts[] = {&shell.totalgem, &shell.settingCounter, &shell.unlockCave, &shell.dragTx,
                           &shell.createSCS, &shell.shopMenu,      &shell.dailyMenu,  &shell.hideShow};
  for (int i = 0; i < 8; ++i) *manualTexts[i] = AddLabel(manual, ("Text" + std::to_string(i + 1)).c_str(), 20);

  // Settings: music, volumes (decibels, -80 silent to 0 full), languages, save, load, reset.
  GameObject& settings = AddPanel(canvas, "Settings", false);
  shell.settingpn = &settings;
  GameObject& music = scene.CreateObject("Music");
  shell.loopbgm1 = &music.AddChild("Track1").Add<AudioSource>("bgm1");
  shell.loopbgm2 = &music.AddChild("Track2").Add<AudioSource>("bgm2");
  shell.loopbgm1->loop = shell.loopbgm2->loop = true;
  shell.audiomixer = &engine.mixer();
  auto slider = [&](const char* name, void (Interface::*change)(float)) {
    auto& control = settings.AddChild(name).Add<Slider>();
    control.minValue = -80;
    control.maxValue = 0;
    control.onValueChanged = [&shell, change](float value) { (shell.*change)(value); };
    return &control;
  };
  shell.soundvalue1 = slider("MusicVolume", &Interface::SetBGMvolume);
  shell.soundvalue2 = slider("EffectsVolume", &Interface::SetFXvolume);
  shell.seBgmTx = AddLabel(shell.soundvalue1->object(), "Label", 22);
  shell.seFxTx = AddLabel(shell.soundvalue2->object(), "Label", 22);
  shell.seSaveTx = AddLabel(AddButton(settings, "Save", "button_save"), "Label", 22);
  shell.seLoadTx = AddLabel(AddButton(settings, "Load", "button_load"), "Label", 22);
  shell.seResetTx = AddLabel(AddButton(settings, "Reset", "button_reset"), "Label", 22);
  shell.seMenualTx = AddLabel(AddButton(settings, "Manual", "button_manual"), "Label", 22);
  GameObject& confirmation = canvas.AddChild("Confirmation");
  confirmation.Add<Animator>();
  shell.warningpn = &confirmation;
  shell.qustionText = AddLabel(confirmation, "Question", 26);
  shell.warningText = AddLabel(confirmation, "Warning", 20);
  shell.cancelSettingtx = AddLabel(AddButton(confirmation, "Cancel", "button_cancel"), "Label", 22);
  shell.resetBT = &AddButton(confirmation, "ResetButton", "button_reset");
  shell.saveBT = &AddButton(confirmation, "SaveButton", "button_save");
  shell.loadBT = &AddButton(confirmation, "LoadButton", "button_load");
  shell.resettx = AddLabel(*shell.resetBT, "Label", 22);
  shell.savetx = AddLabel(*shell.saveBT, "Label", 22);
  shell.loadtx = AddLabel(*shell.loadBT, "Label", 22);
  GameObject& cloudCaption = canvas.AddChild("CloudCaption");
  cloudCaption.Add<Label>().fontSize = 22;
  shell.cloudloadsaveTx = &cloudCaption;
  GameObject& notYet = AddPanel(canvas, "NotYetPanel", false);
  shell.notyetTx = AddLabel(notYet, "Label", 22);
  GameObject& saved = AddPanel(canvas, "SavedPanel", false);
  shell.savedcTx = AddLabel(saved, "Label", 22);

  // The reward panel.
  GameObject& rewardPanel = AddPanel(canvas, "RewardPanel", false);
  shell.getGempanel = &rewardPanel;
  shell.startpanelTitle = AddLabel(rewardPanel, "Title", 28);
  shell.startpanelInfo = AddLabel(rewardPanel, "Amount", 40);
  shell.greengem = &rewardPanel.AddChild("GoldIcon");
  shell.redgem = &rewardPanel.AddChild("GemIcon");
  shell.startBt1 = &AddButton(rewardPanel, "Take", "button_take");
  GameObject& doubleOffer = AddButton(rewardPanel, "WatchForDouble", "button_video");
  shell.startBt2 = &doubleOffer;
  shell.startAd = AddLabel(doubleOffer, "Label", 22);
  GameObject& foundOffer = AddButton(rewardPanel, "WatchForGem", "button_video");
  shell.findBt = &foundOffer;
  shell.findAd = AddLabel(foundOffer, "Label", 22);
  shell.okBt = &AddButton(rewardPanel, "Ok", "button_ok");
  shell.startcloseBt = &AddButton(rewardPanel, "Close", "button_close");

  // The skill panel, the shop's video offers and every cool-down.
  auto& skills = skillPage.Add<SkillManager>(data);
  shell.skillManger = &skills;
  skills.loacalmanage = &texts;
  skills.interfases = &shell;
  skills.skillClicksd = sounds.skillTap;
  skills.skillTimesd = sounds.skillTime;
  skills.bongsd = sounds.skillBong;
  skills.nopesd = sounds.skillNope;
  skills.newcoinsd = sounds.skillCoin;
  skills.instParent = &canvas.AddChild("SkillEffects");
  skills.instSecFx = &templates.Define("TimeSkillEffect", [](GameObject& root) {
    root.Add<Image>("skill_time_fx");
    root.Add<Destro>(4.0f);
  });
  skills.instClickFx = &templates.Define("TapSkillEffect", [](GameObject& root) {
    root.Add<Image>("skill_tap_fx");
    root.Add<Destro>(4.0f);
  });
  // A skill's row: its use button (the critical skill has none, it is passive), text and purchase cover.
  auto skillRow = [&](const char* name, GameObject** use, GameObject*& cover, Label*& coverText, Label*& info) {
    GameObject& row = skillPage.AddChild(name);
    if (use != nullptr) *use = &AddButton(row, "Use", "button_skill");
    info = AddLabel(row, "Info", 20);
    cover = &row.AddChild("Cover");
    coverText = AddLabel(*cover, "Info", 20);
  };
  skillRow("TimeSkill", &skills.skillTime, skills.purchase1pn, skills.purInfoTx1, skills.skilltimeInfo);
  skillRow("TapSkill", &skills.skillClick, skills.purchase2pn, skills.purInfoTx2, skills.skillclickInfo);
  skillRow("CriticalSkill", nullptr, skills.purchase3pn, skills.purInfoTx3, skills.skillCriInfo);
  skills.timeTimeTx = AddLabel(*skills.skillTime, "Countdown", 24);
  skills.timeClickTx = AddLabel(*skills.skillClick, "Countdown", 24);
  skills.upTime = AddLabel(*skills.skillTime->parent(), "Upgrade", 18);
  skills.upClick = AddLabel(*skills.skillClick->parent(), "Upgrade", 18);

  // The five video offers, each under a canvas group that the ad cool-down fades.
  auto offer = [&](GameObject& parent, const char* name) -> CanvasGroup& {
    return parent.AddChild(name).Add<CanvasGroup>();
  };
  CanvasGroup& rechargeOffer = offer(skillPage, "RechargeOffer");
  skills.rechaCan = &rechargeOffer;
  skills.skillRecharge = &AddButton(rechargeOffer.object(), "Recharge", "button_recharge");
  skills.timeRechargeTx = AddLabel(*skills.skillRecharge, "Countdown", 24);
  CanvasGroup& boxOffer = offer(skillPage, "BoxOffer");
  skills.skillCan = &boxOffer;
  skills.skillFree = &AddButton(boxOffer.object(), "RandomBox", "button_box");
  skills.timeFreeTx = AddLabel(*skills.skillFree, "Countdown", 24);
  skills.skillFreeInfo = AddLabel(boxOffer.object(), "Info", 20);
  skills.rateClickTx = AddLabel(boxOffer.object(), "Rate", 20);
  skills.freeWatchAd = AddLabel(boxOffer.object(), "Watch", 20);
  CanvasGroup& shopOffer = offer(shopPanel, "ShopOffer");
  skills.shopCan = &shopOffer;
  skills.shopGet = &AddButton(shopOffer.object(), "GoldBonus", "button_shop");
  skills.shopGetTx = AddLabel(*skills.shopGet, "Label", 24);
  skills.watchAdTx = AddLabel(shopOffer.object(), "Watch", 20);
  skills.startCan = &doubleOffer.Add<CanvasGroup>();
  skills.findCan = &foundOffer.Add<CanvasGroup>();
  skills.getx2dark = &AddPanel(doubleOffer, "Dark", false);
  skills.getFinddark = &AddPanel(foundOffer, "Dark", false);
  GameObject* countdownHolders[] = {&rechargeOffer.object(), &doubleOffer, &boxOffer.object(), &shopOffer.object(),
                                    &foundOffer};
  for (int i = 0; i < 5; ++i) {
    GameObject& holder = AddPanel(*countdownHolders[i], ("AdCountdown" + std::to_string(i + 1)).c_str(), false);
    holder.Add<Label>().fontSize = 22;
    skills.timeTx[i] = &holder;
  }

  // Rewarded videos and the banner.
  GameObject& adsObject = scene.CreateObject("Ads");
  const ServiceSettings& services = game.services;
  auto& videos = adsObject.Add<AdmobReward>(data, engine.ads(), services.rewardedAdUnit, services.testDevice);
  videos.interfacess = &shell;
  videos.skillss = &skills;
  shell.admobbanner = &adsObject.Add<AdmobBanner>(engine.ads(), services.bannerAdUnit, services.testDevice);

  // The cloud save, behind the confirmation panel's save and load buttons.
  auto& cloud = scene.CreateObject("GooglePlayServiceManager").Add<GooglePlayServiceManager>(data, engine.cloud());
  cloud.interfacess = &shell;
  cloud.admobbn = shell.admobbanner;
  cloud.notyetPn = &notYet;
  cloud.savedPn = &saved;
  for (std::size_t b = 0; b < cloud.levelLimits.buildingLevels.size(); ++b) {
    cloud.levelLimits.buildingLevels[b] = tuning.buildings.at(b).levelLimit;
  }
  for (std::size_t k = 0; k < cloud.levelLimits.characterLevels.size(); ++k) {
    cloud.levelLimits.characterLevels[k] = tuning.characters.at(k).levelLimit;
  }

  // The gem packs: the store's own purchase buttons, and the message of a failed purchase.
  auto& store = shopPanel.Add<IAPvalueManager>(data);
  GameObject& failure = AddPanel(shopPanel, "PurchaseFailed", false);
  failure.Add<Label>().fontSize = 24;
  store.textss = &failure;
  store.failtx = game.texts["failtx"];
  struct Pack {
    const char* name;
    const char* label;  // the text table of its label
    void (IAPvalueManager::*complete)();
  };
  const Pack packs[] = {{"Red03", "red3", &IAPvalueManager::Red03Complete},
                        {"Red8", "red8", &IAPvalueManager::Red8Complete},
                        {"Red38", "red38", &IAPvalueManager::Red38Complete},
                        {"Red71", "red71", &IAPvalueManager::Red71Complete}};
  const std::int32_t stored = data.Unusystems;
  const int language = stored >= 0 && stored < kLanguageCount ? stored : 0;
  for (const auto& [pack, label, complete] : packs) {
    const std::string* product = engine.purchases().ProductId(pack);
    GameObject& button = AddButton(shopPanel, pack, std::string("pack_") + pack);
    AddLabel(button, "Label", 22)->text = game.texts[label][language];
    if (product == nullptr) continue;
    auto& buy = button.Add<PurchaseButton>(engine.purchases(), *product);
    buy.onPurchaseComplete = [&store, complete = complete] { (store.*complete)(); };
    buy.onPurchaseFailed = [&store] { store.PurchaseFail(); };
  }

  texts.loadingLang = &languagePanel;
  texts.Mainposter = &poster;
  texts.interfaces = &shell;

  // The play field.
  GameObject& fieldRoot = scene.CreateObject("Field");
  GameObject& figures = fieldRoot.AddChild("Figures");
  GameObject& particles = fieldRoot.AddChild("Particles");
  particles.localPosition = {0, 2, 0};

  auto& instate = scene.CreateObject("InstateManager").Add<InstateManager>(data);
  instate.interfaces = &shell;
  instate.loacalmanage = &texts;
  instate.camerapos = &camera;
  instate.gemprefab = &tapEffect;
  instate.chainsd = sounds.tap;
  instate.stagesd = sounds.stage;
  instate.newcoinsd = sounds.newCoin;
  instate.popsd = sounds.pop;
  instate.nopesd = sounds.nope;
  instate.particleInst = &celebration;
  instate.particleParent = &particles;
  instate.totalTx = statusText;
  for (int i = 0; i < 7; ++i) instate.rewtx[i] = AddLabel(dailyPanel, ("Row" + std::to_string(i)).c_str(), 25);
  for (int i = 0; i < 6; ++i) instate.bt[i] = &AddButton(dailyPanel, "Claim" + std::to_string(i + 1), "button_claim");
  for (int i = 0; i < 5; ++i) shell.dailyBt[i] = AddLabel(*instate.bt[i], "Label", 20);
  instate.startgem = &foundGem;
  instate.instateParent = &figures;
  instate.secPrefab = &marker;
  instate.stageInfo = stageLabel;
  instate.stagepanel = &stagePanel;
  instate.caveTitle = AddLabel(stagePanel, "CaveTitle", 55);
  instate.caveReq = AddLabel(stagePanel, "CaveReq", 35);
  instate.stageCostTx = AddLabel(stagePanel, "StageCost", 40);
  instate.caveCost = tuning.caveCost;
  instate.instateUnlockPn = &unlockCelebration;
  instate.instateUnlockParent = &unlockParent;
  // The cave unlock moves the tutorial from its first arrow to its second.
  instate.startbutton0 = arrow[1];
  instate.startbutton1 = arrow[0];
  for (int stage = 0; stage < kStageCount; ++stage) {
    instate.stagebt[stage] = &AddPanel(stagePanel, ("UnlockButton" + std::to_string(stage + 1)).c_str(), false);
    for (int k = kFirstCharacter[stage]; k < kFirstCharacter[stage + 1]; ++k) {
      instate.characters[stage].push_back(field.characters[k]);
    }
    instate.building[stage] = {field.scenery[stage][0], field.scenery[stage][1]};
    for (int j = 0; j < kBuildingsPerStage; ++j) {
      instate.building[stage].push_back(field.buildings[stage * kBuildingsPerStage + j]);
    }
  }

  // The shop rows.
  for (int b = 0; b < kBuildingCount; ++b) {
    GameObject& rowObject = cavePage.AddChild("Building" + std::to_string(b));
    auto& row = rowObject.Add<Buildbutton>(data, b);
    const BuildingTuning& tune = tuning.buildings[b];
    row.instateManager = &instate;
    row.localManage = &texts;
    row.buySd = sounds.buildBuy;
    row.nopeSd = sounds.buildNope;
    row.firstbuySd = sounds.buildFirstBuy;
    row.countMap = b / kBuildingsPerStage;
    row.thumnail = &rowObject.AddChild("Picture").Add<Image>("building_" + std::to_string(b));
    row.button = &rowObject.AddChild("Buy");
    row.buttontx = AddLabel(*row.button, "Label", 60);
    row.infotx = AddLabel(rowObject, "Info", 23);
    row.instBuild = field.buildings[b];
    row.instateParent = &figures;
    row.startPerclick = tune.startPerclick;
    row.startCost = tune.startCost;
    row.levelLimit = tune.levelLimit;
    row.startbutton = arrow[3];
    row.startbutton1 = arrow[4];
  }

  std::array<Unitbutton*, kCharacterCount> units{};
  for (int k = 0; k < kCharacterCount; ++k) {
    GameObject& rowObject = characterPage.AddChild("Character" + std::to_string(k));
    auto& row = rowObject.Add<Unitbutton>(data, k);
    units[k] = &row;
    const CharacterTuning& tune = tuning.characters[k];
    // Each character asks for the one before it; the first asks it of itself, at level 0.
    row.precharacter = k == 0 ? &row : units[k - 1];
    row.instateManager = &instate;
    row.localManage = &texts;
    row.buySd = sounds.unitBuy;
    row.nopeSd = sounds.unitNope;
    row.firstbuySd = sounds.unitFirstBuy;
    row.pagesd = sounds.page;
    row.expanel = &detailPanel;
    row.expanelParent = &figureHolder;
    row.chaname = detailName;
    row.chainfo = detailInfo;
    row.shineR = &detailShine;
    row.instCharacter = field.characters[k];
    row.secPrefab = &marker;
    row.instateParent = &figures;
    row.countMap = StageOfCharacter(k);
    row.thumnails = &rowObject.AddChild("Picture").Add<Image>("character_" + std::to_string(k));
    row.button = &rowObject.AddChild("Buy");
    row.buttontx = AddLabel(*row.button, "Label", 60);
    row.infotx = AddLabel(rowObject, "Info", 23);
    row.detail = AddLabel(rowObject.AddChild("Detail"), "Label", 20);
    row.startPerclick = tune.startPerclick;
    row.startCost = tune.startCost;
    row.needlevel = tune.needlevel;
    row.buildLimitNumb = tune.buildLimitNumb;
    row.hidden = tune.hidden;
    row.levelLimit = tune.levelLimit;
    row.startbutton = arrow[5];
  }

  GameObject& eventPage = characterPage.AddChild("EventCharacters");
  for (const EventCharacterTuning& tune : tuning.eventCharacters) {
    GameObject& rowObject = eventPage.AddChild(tune.monsName);
    rowObject.AddChild("Picture").Add<Image>("event_" + tune.monsName);
    auto& lock = rowObject.Add<Lockunit>(data, tune.monsName);
    lock.localmanager = &texts;
    lock.selfs = &rowObject.AddChild("Cover");
    lock.redlockText = AddLabel(*lock.selfs, "Price", 25);
    lock.infotx = AddLabel(*lock.selfs, "Milestone", 20);
    lock.warinningTx = AddLabel(*lock.selfs, "Warning", 18);
    lock.uiselect = tune.uiselect;
    lock.clicklimit = tune.clicklimit;
    lock.adslimit = tune.adslimit;
    lock.resetlimit = tune.resetlimit;
    lock.boxlimit = tune.boxlimit;
    lock.redGemLimit = tune.redGemLimit;
    lock.bongsd = sounds.unlock;
    lock.nopesd = sounds.lockNope;
  }
}

}  // namespace cavetap
