#include "lang/game_texts.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "lang/text_tables.h"
#include "state/data_controller.h"

namespace cavetap {

const std::array<GameTexts::TableField, 95> GameTexts::kTables = {{
    {"persec", "persecFN", &GameTexts::persecFN},
    {"perclick", "perclickFN", &GameTexts::perclickFN},
    {"random", "randomFN", &GameTexts::randomFN},
    {"playtimes", "playtimesFN", &GameTexts::playtimesFN},
    {"watchs", "watchsFN", &GameTexts::watchsFN},
    {"clickqs", "clickqsFN", &GameTexts::clickqsFN},
    {"playqs", "playqsFN", &GameTexts::playqsFN},
    {"resetqs", "resetqsFN", &GameTexts::resetqsFN},
    {"boxqs", "boxqsFN", &GameTexts::boxqsFN},
    {"watchqs", "watchqsFN", &GameTexts::watchqsFN},
    {"clearqs", "clearqsFN", &GameTexts::clearqsFN},
    {"clears", "clearsFN", &GameTexts::clearsFN},
    {"clicktxss", "clicktxssFN", &GameTexts::clicktxssFN},
    {"recharges", "rechargesFN", &GameTexts::rechargesFN},
    {"cave", "caveFN", &GameTexts::caveFN},
    {"needs", "needsFN", &GameTexts::needsFN},
    {"huLg", "huLgFN", &GameTexts::huLgFN},
    {"deLg", "deLgFN", &GameTexts::deLgFN},
    {"foLg", "foLgFN", &GameTexts::foLgFN},
    {"waLg", "waLgFN", &GameTexts::waLgFN},
    {"stLg", "stLgFN", &GameTexts::stLgFN},
    {"ncLg", "ncLgFN", &GameTexts::ncLgFN},
    {"heLg", "heLgFN", &GameTexts::heLgFN},
    {"skLg", "skLgFN", &GameTexts::skLgFN},
    {"abLg", "abLgFN", &GameTexts::abLgFN},
    {"structure", "structureFN", &GameTexts::structureFN},
    {"cost", "costFN", &GameTexts::costFN},
    {"viewdetail", "viewdetailFN", &GameTexts::viewdetailFN},
    {"warningHidden", "warningHiddenFn", &GameTexts::warningHiddenFn},
    {"random2s", "random2sFN", &GameTexts::random2sFN},
    {"gets", "getsFN", &GameTexts::getsFN},
    {"raninfos", "raninfosFN", &GameTexts::raninfosFN},
    {"rechargeskill", "rechargeskillFN", &GameTexts::rechargeskillFN},
    {"skillsecF", "skillsecFfn", &GameTexts::skillsecFfn},
    {"skillclickF", "skillclickFfn", &GameTexts::skillclickFfn},
    {"skillcriticalF", "skillcriticalFfn", &GameTexts::skillcriticalFfn},
    {"skillcriticalB", "skillcriticalBfn", &GameTexts::skillcriticalBfn},
    {"dailyM", "dailyMFN", &GameTexts::dailyMFN},
    {"totalgem", "totalgemFn", &GameTexts::totalgemFn},
    {"settingCounter", "settingCounterFn", &GameTexts::settingCounterFn},
    {"unlockCave", "unlockCaveFn", &GameTexts::unlockCaveFn},
    {"dragTx", "dragTxFn", &GameTexts::dragTxFn},
    {"createSCS", "createSCSFn", &GameTexts::createSCSFn},
    {"shopMenu", "shopMenuFn", &GameTexts::shopMenuFn},
    {"hideShow", "hideShowFn", &GameTexts::hideShowFn},
    {"startq", "startqFN", &GameTexts::startqFN},
    {"findgema", "findgemaFN", &GameTexts::findgemaFN},
    {"creates", "createsFN", &GameTexts::createsFN},
    {"skill", "skillFN", &GameTexts::skillFN},
    {"shop", "shopFN", &GameTexts::shopFN},
    {"character", "characterFN", &GameTexts::characterFN},
    {"buys", "buysFN", &GameTexts::buysFN},
    {"quits", "quitsFN", &GameTexts::quitsFN},
    {"quitqs", "quitqsFN", &GameTexts::quitqsFN},
    {"nowsts", "nowstsFN", &GameTexts::nowstsFN},
    {"saveqst", "saveqstFN", &GameTexts::saveqstFN},
    {"savewn", "savewnFN", &GameTexts::savewnFN},
    {"loadqst", "loadqstFN", &GameTexts::loadqstFN},
    {"loadwn", "loadwnFN", &GameTexts::loadwnFN},
    {"cancels", "cancelsFN", &GameTexts::cancelsFN},
    {"savess", "savessFN", &GameTexts::savessFN},
    {"loadss", "loadssFN", &GameTexts::loadssFN},
    {"menuals", "menualsFN", &GameTexts::menualsFN},
    {"introReplay", "introReplayFN", &GameTexts::introReplayFN},
    {"exchanges", "exchangesFN", &GameTexts::exchangesFN},
    {"bgmsd", "bgmsdFN", &GameTexts::bgmsdFN},
    {"fxsd", "fxsdFN", &GameTexts::fxsdFN},
    {"datawn", "datawnFN", &GameTexts::datawnFN},
    {"dataqst", "dataqstFN", &GameTexts::dataqstFN},
    {"resetgame", "resetgameFN", &GameTexts::resetgameFN},
    {"tutoTx1", "tutoTx1Fn", &GameTexts::tutoTx1Fn},
    {"tutoTx2", "tutoTx2Fn", &GameTexts::tutoTx2Fn},
    {"tutoTx3", "tutoTx3Fn", &GameTexts::tutoTx3Fn},
    {"tutoTx4", "tutoTx4Fn", &GameTexts::tutoTx4Fn},
    {"tutoTx5", "tutoTx5Fn", &GameTexts::tutoTx5Fn},
    {"tutoTx6", "tutoTx6Fn", &GameTexts::tutoTx6Fn},
    {"cloudsaveload", "cloudsaveloadFn", &GameTexts::cloudsaveloadFn},
    {"notYetLocal", "notYetLocalFn", &GameTexts::notYetLocalFn},
    {"savedLocal", "savedLocalFn", &GameTexts::savedLocalFn},
    {"unsaved", "unsavedFN", &GameTexts::unsavedFN},
    {"awayTime", "awayTimeFN", &GameTexts::awayTimeFN},
    {"awayMinutes", "awayMinutesFN", &GameTexts::awayMinutesFN},
    {"awayWorth", "awayWorthFN", &GameTexts::awayWorthFN},
    {"numbers", "numbersFN", &GameTexts::numbersFN},
    {"numbersFull", "numbersFullFN", &GameTexts::numbersFullFN},
    {"numbersShort", "numbersShortFN", &GameTexts::numbersShortFN},
    {"fileSave", "fileSaveFN", &GameTexts::fileSaveFN},
    {"fileLoad", "fileLoadFN", &GameTexts::fileLoadFN},
    {"fileLoadQuestion", "fileLoadQuestionFN", &GameTexts::fileLoadQuestionFN},
    {"fileLoadWarning", "fileLoadWarningFN", &GameTexts::fileLoadWarningFN},
    {"fileSaved", "fileSavedFN", &GameTexts::fileSavedFN},
    {"fileMissing", "fileMissingFN", &GameTexts::fileMissingFN},
    {"fileDamaged", "fileDamagedFN", &GameTexts::fileDamagedFN},
    {"fileNotWritten", "fileNotWrittenFN", &GameTexts::fileNotWrittenFN},
    {"hotkeys", "hotkeysFN", &GameTexts::hotkeysFN},
}};

const std::array<GameTexts::CountWordField, 2> GameTexts::kCountWords = {{
    {"timess", "timessFN", &GameTexts::timessFN},
    {"btclick", "btclickFN", &GameTexts::btclickFN},
}};

std::vector<std::string> GameTexts::NeededCountWordNames() {
  std::vector<std::string> names;
  for (const CountWordField& word : kCountWords) names.emplace_back(word.table);
  return names;
}

// Texts that show the rules around their own texts: a free price, a claimed
// mission, the time to the next day's missions and its clock, the gems of the daily clear.
const std::array<const char*, 5> GameTexts::kLookedUpTexts = {"priceFree", "missionClaimed", "missionClock",
                                                                 "clockNow", "gemsWord"};

std::string GameTexts::Text(std::string_view table) const {
  if (!tables_.Has(table)) return {};
  return tables_[table][static_cast<std::size_t>(language_)];
}

std::vector<std::string> GameTexts::NeededTextNames() {
  std::vector<std::string> names;
  for (const TableField& table : kTables) names.emplace_back(table.table);
  for (int k = 1; k <= kCharacterCount; ++k) names.push_back("mon" + std::to_string(k));
  for (int k = 1; k <= kCharacterCount; ++k) names.push_back("minfo" + std::to_string(k));
  for (const char* other : {"explain0", "explain1", "explain2", "failtx", "red3", "red8", "red38", "red71"}) {
    names.emplace_back(other);
  }
  for (const char* other : kLookedUpTexts) names.emplace_back(other);
  return names;
}

const std::string* GameTexts::StageName(int stageIndex) const {
  const std::array<const std::string*, 9> names = {&huLgFN, &deLgFN, &foLgFN, &waLgFN, &stLgFN,
                                                   &ncLgFN, &heLgFN, &skLgFN, &abLgFN};
  return stageIndex >= 0 && stageIndex < 9 ? names[stageIndex] : nullptr;
}

std::string GameTexts::Gold(std::int64_t value) const {
  if (data_.NumberStyle == 1) return FormatShort(value, kDigitGroupings[language_].decimalMark);
  return N0(value);
}

int GameTexts::LanguageIndex() const {
  const int language = data_.LanguageChoice;
  if (language >= 0 && language < kLanguageCount) return language;
  engine().log().Warning("The saved language index " + std::to_string(language) +
                         " is not one of the ten languages; English is shown.");
  return 0;
}

void GameTexts::FillTexts() {
  const int language = LanguageIndex();
  language_ = language;
  for (const TableField& table : kTables) this->*table.field = tables_[table.table][language];
  for (const CountWordField& word : kCountWords) this->*word.field = tables_.Counts(word.table)[language];
  for (int k = 0; k < kCharacterCount; ++k) {
    monF[k] = tables_["mon" + std::to_string(k + 1)][language];
    minfoF[k] = tables_["minfo" + std::to_string(k + 1)][language];
  }
}

void GameTexts::Wake() {
  FillTexts();
  if (Mainposter != nullptr) Mainposter->SetActive(true);
  // Nothing is heard on the first start until the intro begins.
  if (data_.FirstlangsChecks == 1) engine().audio().SetVolume(0);
}

void GameTexts::Start() {
  const int state = data_.FirstlangsChecks;
  if (state == 3) {
    StartSequence(IntroCoru());
    return;
  }
  if (Mainposter != nullptr) Mainposter->SetActive(true);
  if (state == 1) {
    if (loadingLang != nullptr) loadingLang->SetActive(true);
  } else if (loadingLang != nullptr) {
    scene().Destroy(*loadingLang);
    loadingLang = nullptr;
  }
}

Task GameTexts::IntroCoru() {
  // Straight from the language choice to the intro: the field is never seen half made in between.
  FirstIntro();
  co_await WaitSeconds(0.6);
  engine().audio().SetVolume(1);
}

void GameTexts::FirstIntro() {
  if (shell != nullptr) shell->PlayIntro();
  if (loadingLang != nullptr) {
    loadingLang->SetActive(false);
    scene().Destroy(*loadingLang);
    loadingLang = nullptr;
  }
}

void GameTexts::ChooseFirstLanguage(int language) {
  data_.LanguageChoice = language;
  data_.FirstlangsChecks = 3;
  engine().LoadScene(0);
}

void GameTexts::Expose(Inspector& inspector) {
  auto target = inspector.Expose("LocalManage", *this);
  target.Link("interfaces", shell);
  for (const TableField& table : kTables) target.Field(table.fieldName, this->*table.field);
  for (const CountWordField& word : kCountWords) {
    for (int category = 0; category < kPluralCategoryCount; ++category) {
      target.Field(std::string(word.fieldName) + "." + std::string(kPluralCategoryNames[category]),
                   (this->*word.field).forms[category]);
    }
  }
  for (int k = 0; k < kCharacterCount; ++k) {
    target.Field("monF[" + std::to_string(k) + "]", monF[k]).Field("minfoF[" + std::to_string(k) + "]", minfoF[k]);
  }
  target.Widget("loadingLang", loadingLang).Widget("Mainposter", Mainposter);
  target.Call("LocalFuntion", [this] { FillTexts(); })
      .Call("FirstIntro", [this] { FirstIntro(); });
  // The first start's language choices: store the index, mark the intro due, reload.
  for (int language = 0; language < kLanguageCount; ++language) {
    target.Call(kLanguageOperations[language], [this, language] { ChooseFirstLanguage(language); });
  }
}

}  // namespace cavetap
