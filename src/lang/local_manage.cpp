/*
 * Holds the current language's texts as named members and also steers the first start.
 * LocalFuntion copies one language's entries out of the tables and keeps the index that Text and
 * Gold use afterwards, so a changed choice shows only after it runs again. FirstlangsChecks
 * carries the first start across a scene reload: at 1 the game is muted and the language panel
 * shown, a choice stores 3 and reloads, and at 3 the intro is placed and the sound raised. With
 * other values the panel is simply removed.
 */
#include "lang/local_manage.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "lang/text_tables.h"
#include "state/data_controller.h"

namespace cavetap {

// Each row ties a table name and a console name to a string member, so LocalFuntion and Expose
// both walk this one list. The length 95 is written out: a row beyond it does not compile, and a
// length above the rows leaves empty ones whose null member pointers the loops would use. Add the
// member, the row and the new length together.
const std::array<LocalManage::TableField, 95> LocalManage::kTables = {{
    {"persec", "persecFN", &LocalManage::persecFN},
    {"perclick", "perclickFN", &LocalManage::perclickFN},
    {"random", "randomFN", &LocalManage::randomFN},
    {"playtimes", "playtimesFN", &LocalManage::playtimesFN},
    {"watchs", "watchsFN", &LocalManage::watchsFN},
    {"clickqs", "clickqsFN", &LocalManage::clickqsFN},
    {"playqs", "playqsFN", &LocalManage::playqsFN},
    {"resetqs", "resetqsFN", &LocalManage::resetqsFN},
    {"boxqs", "boxqsFN", &LocalManage::boxqsFN},
    {"watchqs", "watchqsFN", &LocalManage::watchqsFN},
    {"clearqs", "clearqsFN", &LocalManage::clearqsFN},
    {"clears", "clearsFN", &LocalManage::clearsFN},
    {"clicktxss", "clicktxssFN", &LocalManage::clicktxssFN},
    {"recharges", "rechargesFN", &LocalManage::rechargesFN},
    {"cave", "caveFN", &LocalManage::caveFN},
    {"needs", "needsFN", &LocalManage::needsFN},
    {"huLg", "huLgFN", &LocalManage::huLgFN},
    {"deLg", "deLgFN", &LocalManage::deLgFN},
    {"foLg", "foLgFN", &LocalManage::foLgFN},
    {"waLg", "waLgFN", &LocalManage::waLgFN},
    {"stLg", "stLgFN", &LocalManage::stLgFN},
    {"ncLg", "ncLgFN", &LocalManage::ncLgFN},
    {"heLg", "heLgFN", &LocalManage::heLgFN},
    {"skLg", "skLgFN", &LocalManage::skLgFN},
    {"abLg", "abLgFN", &LocalManage::abLgFN},
    {"structure", "structureFN", &LocalManage::structureFN},
    {"cost", "costFN", &LocalManage::costFN},
    {"viewdetail", "viewdetailFN", &LocalManage::viewdetailFN},
    {"warningHidden", "warningHiddenFn", &LocalManage::warningHiddenFn},
    {"random2s", "random2sFN", &LocalManage::random2sFN},
    {"gets", "getsFN", &LocalManage::getsFN},
    {"raninfos", "raninfosFN", &LocalManage::raninfosFN},
    {"rechargeskill", "rechargeskillFN", &LocalManage::rechargeskillFN},
    {"skillsecF", "skillsecFfn", &LocalManage::skillsecFfn},
    {"skillclickF", "skillclickFfn", &LocalManage::skillclickFfn},
    {"skillcriticalF", "skillcriticalFfn", &LocalManage::skillcriticalFfn},
    {"skillcriticalB", "skillcriticalBfn", &LocalManage::skillcriticalBfn},
    {"dailyM", "dailyMFN", &LocalManage::dailyMFN},
    {"totalgem", "totalgemFn", &LocalManage::totalgemFn},
    {"settingCounter", "settingCounterFn", &LocalManage::settingCounterFn},
    {"unlockCave", "unlockCaveFn", &LocalManage::unlockCaveFn},
    {"dragTx", "dragTxFn", &LocalManage::dragTxFn},
    {"createSCS", "createSCSFn", &LocalManage::createSCSFn},
    {"shopMenu", "shopMenuFn", &LocalManage::shopMenuFn},
    {"hideShow", "hideShowFn", &LocalManage::hideShowFn},
    {"startq", "startqFN", &LocalManage::startqFN},
    {"findgema", "findgemaFN", &LocalManage::findgemaFN},
    {"creates", "createsFN", &LocalManage::createsFN},
    {"skill", "skillFN", &LocalManage::skillFN},
    {"shop", "shopFN", &LocalManage::shopFN},
    {"character", "characterFN", &LocalManage::characterFN},
    {"buys", "buysFN", &LocalManage::buysFN},
    {"quits", "quitsFN", &LocalManage::quitsFN},
    {"quitqs", "quitqsFN", &LocalManage::quitqsFN},
    {"nowsts", "nowstsFN", &LocalManage::nowstsFN},
    {"saveqst", "saveqstFN", &LocalManage::saveqstFN},
    {"savewn", "savewnFN", &LocalManage::savewnFN},
    {"loadqst", "loadqstFN", &LocalManage::loadqstFN},
    {"loadwn", "loadwnFN", &LocalManage::loadwnFN},
    {"cancels", "cancelsFN", &LocalManage::cancelsFN},
    {"savess", "savessFN", &LocalManage::savessFN},
    {"loadss", "loadssFN", &LocalManage::loadssFN},
    {"menuals", "menualsFN", &LocalManage::menualsFN},
    {"introReplay", "introReplayFN", &LocalManage::introReplayFN},
    {"exchanges", "exchangesFN", &LocalManage::exchangesFN},
    {"bgmsd", "bgmsdFN", &LocalManage::bgmsdFN},
    {"fxsd", "fxsdFN", &LocalManage::fxsdFN},
    {"datawn", "datawnFN", &LocalManage::datawnFN},
    {"dataqst", "dataqstFN", &LocalManage::dataqstFN},
    {"resetgame", "resetgameFN", &LocalManage::resetgameFN},
    {"tutoTx1", "tutoTx1Fn", &LocalManage::tutoTx1Fn},
    {"tutoTx2", "tutoTx2Fn", &LocalManage::tutoTx2Fn},
    {"tutoTx3", "tutoTx3Fn", &LocalManage::tutoTx3Fn},
    {"tutoTx4", "tutoTx4Fn", &LocalManage::tutoTx4Fn},
    {"tutoTx5", "tutoTx5Fn", &LocalManage::tutoTx5Fn},
    {"tutoTx6", "tutoTx6Fn", &LocalManage::tutoTx6Fn},
    {"cloudsaveload", "cloudsaveloadFn", &LocalManage::cloudsaveloadFn},
    {"notYetLocal", "notYetLocalFn", &LocalManage::notYetLocalFn},
    {"savedLocal", "savedLocalFn", &LocalManage::savedLocalFn},
    {"unsaved", "unsavedFN", &LocalManage::unsavedFN},
    {"awayTime", "awayTimeFN", &LocalManage::awayTimeFN},
    {"awayMinutes", "awayMinutesFN", &LocalManage::awayMinutesFN},
    {"awayWorth", "awayWorthFN", &LocalManage::awayWorthFN},
    {"numbers", "numbersFN", &LocalManage::numbersFN},
    {"numbersFull", "numbersFullFN", &LocalManage::numbersFullFN},
    {"numbersShort", "numbersShortFN", &LocalManage::numbersShortFN},
    {"fileSave", "fileSaveFN", &LocalManage::fileSaveFN},
    {"fileLoad", "fileLoadFN", &LocalManage::fileLoadFN},
    {"fileLoadQuestion", "fileLoadQuestionFN", &LocalManage::fileLoadQuestionFN},
    {"fileLoadWarning", "fileLoadWarningFN", &LocalManage::fileLoadWarningFN},
    {"fileSaved", "fileSavedFN", &LocalManage::fileSavedFN},
    {"fileMissing", "fileMissingFN", &LocalManage::fileMissingFN},
    {"fileDamaged", "fileDamagedFN", &LocalManage::fileDamagedFN},
    {"fileNotWritten", "fileNotWrittenFN", &LocalManage::fileNotWrittenFN},
    {"hotkeys", "hotkeysFN", &LocalManage::hotkeysFN},
}};

// The same scheme for count words, whose members hold a set of plural forms and whose tables are
// read through Counts.
const std::array<LocalManage::CountWordField, 2> LocalManage::kCountWords = {{
    {"timess", "timessFN", &LocalManage::timessFN},
    {"btclick", "btclickFN", &LocalManage::btclickFN},
}};

std::vector<std::string> LocalManage::NeededCountWordNames() {
  std::vector<std::string> names;
  for (const CountWordField& word : kCountWords) names.emplace_back(word.table);
  return names;
}

// Texts that show the rules around their own texts: a free price, a claimed
// mission, the time to the next day's missions and its clock, the gems of the daily clear.
const std::array<const char*, 5> LocalManage::kLookedUpTexts = {"priceFree", "missionClaimed", "missionClock",
                                                                 "clockNow", "gemsWord"};

// Looks the text up on each call in the language last filled; the Has test turns an unknown name
// into an empty string.
std::string LocalManage::Text(std::string_view table) const {
  if (!tables_.Has(table)) return {};
  return tables_[table][static_cast<std::size_t>(language_)];
}

// Gives 95 + 188 + 188 + 8 + 5 = 484 names. LocalFuntion reads its tables without asking Has, so a
// table it copies belongs in this list.
std::vector<std::string> LocalManage::NeededTextNames() {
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

// The order of the list ties a stage index to its name: 0 gives huLgFN, 3 gives waLgFN, and -1 or
// 9 gives nullptr. The list is local but its pointers lead to members, so the result holds while
// this component lives and shows the new text after a refill.
const std::string* LocalManage::StageName(int stageIndex) const {
  const std::array<const std::string*, 9> names = {&huLgFN, &deLgFN, &foLgFN, &waLgFN, &stLgFN,
                                                   &ncLgFN, &heLgFN, &skLgFN, &abLgFN};
  return stageIndex >= 0 && stageIndex < 9 ? names[stageIndex] : nullptr;
}

// Style 1 gives the short form with the language's decimal mark, a comma in French for instance;
// every other value gives the full number.
std::string LocalManage::Gold(std::int64_t value) const {
  if (data_.NumberStyle == 1) return FormatShort(value, kDigitGroupings[language_].decimalMark);
  return N0(value);
}

// An index outside 0..9, such as 10, is read as English but not corrected in the stored data, so
// the warning returns on each call.
int LocalManage::LanguageIndex() const {
  const int language = data_.LanguageChoice;
  if (language >= 0 && language < kLanguageCount) return language;
  engine().log().Warning("The saved language index " + std::to_string(language) +
                         " is not one of the ten languages; English is shown.");
  return 0;
}

// Checks the choice once and uses that result throughout, so the texts all come from one language
// and a bad index logs a single warning per fill.
void LocalManage::LocalFuntion() {
  const int language = LanguageIndex();
  language_ = language;
  for (const TableField& table : kTables) this->*table.field = tables_[table.table][language];
  for (const CountWordField& word : kCountWords) this->*word.field = tables_.Counts(word.table)[language];
  // Members count from 0 and tables from 1: monF[0] is mon1, monF[187] is mon188.
  for (int k = 0; k < kCharacterCount; ++k) {
    monF[k] = tables_["mon" + std::to_string(k + 1)][language];
    minfoF[k] = tables_["minfo" + std::to_string(k + 1)][language];
  }
}

void LocalManage::Wake() {
  LocalFuntion();
  if (Mainposter != nullptr) Mainposter->SetActive(true);
  // Nothing is heard on the first start until the intro begins.
  if (data_.FirstlangsChecks == 1) engine().audio().SetVolume(0);
}

// State 3 returns before the panel is dealt with, as FirstIntro removes it once the intro is
// placed. State 1 keeps the panel for the choice; with any other value no choice is pending, so
// the panel goes.
void LocalManage::Start() {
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
    // Cleared so that a later FirstIntro, which the console can call, does not touch the removed
    // object.
    loadingLang = nullptr;
  }
}

Task LocalManage::IntroCoru() {
  // Straight from the language choice to the intro: the field is never seen half made in between.
  FirstIntro();
  // The volume muted at state 1 comes back 0.6 s after the intro is placed.
  co_await WaitSeconds(0.6);
  engine().audio().SetVolume(1);
}

// Places the intro before taking the panel away, so that one replaces the other. A null shell or
// panel is skipped; after the first call the panel is null, so a second call only asks the shell
// again.
void LocalManage::FirstIntro() {
  if (shell != nullptr) shell->IntroButton();
  if (loadingLang != nullptr) {
    // Hidden first, so it is out of sight whenever Destroy takes effect.
    loadingLang->SetActive(false);
    scene().Destroy(*loadingLang);
    loadingLang = nullptr;
  }
}

// Both values must be stored before LoadScene, since in the reloaded scene LocalFuntion reads the
// language and Start looks for 3. Choosing German, for example, stores 5 and 3.
void LocalManage::ChooseFirstLanguage(int language) {
  data_.LanguageChoice = language;
  data_.FirstlangsChecks = 3;
  engine().LoadScene(0);
}

void LocalManage::Expose(Inspector& inspector) {
  auto target = inspector.Expose("LocalManage", *this);
  target.Link("interfaces", shell);
  for (const TableField& table : kTables) target.Field(table.fieldName, this->*table.field);
  for (const CountWordField& word : kCountWords) {
    // Each plural form gets an entry of its own, named by field, point and category.
    for (int category = 0; category < kPluralCategoryCount; ++category) {
      target.Field(std::string(word.fieldName) + "." + std::string(kPluralCategoryNames[category]),
                   (this->*word.field).forms[category]);
    }
  }
  for (int k = 0; k < kCharacterCount; ++k) {
    target.Field("monF[" + std::to_string(k) + "]", monF[k]).Field("minfoF[" + std::to_string(k) + "]", minfoF[k]);
  }
  target.Widget("loadingLang", loadingLang).Widget("Mainposter", Mainposter);
  target.Call("LocalFuntion", [this] { LocalFuntion(); })
      .Call("FirstIntro", [this] { FirstIntro(); });
  // The first start's language choices: store the index, mark the intro due, reload.
  for (int language = 0; language < kLanguageCount; ++language) {
    // The index is captured by value, so each entry keeps its own; a reference would outlive the
    // loop variable.
    target.Call(kLanguageOperations[language], [this, language] { ChooseFirstLanguage(language); });
  }
}

}  // namespace cavetap
