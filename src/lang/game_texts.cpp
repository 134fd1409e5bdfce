/*
 * Turns the stored language choice into a set of ready strings. FillTexts checks the choice, keeps
 * it as the language in force and copies that language's entry of each table it knows into arrays
 * indexed by id or character. Lookup and the number formatting work from the same kept index, so
 * they change together with the copied texts and not at the moment a choice is stored. A new
 * choice therefore takes effect at the next FillTexts, which Wake runs and the console can call.
 * The number style, by contrast, is read afresh on each call.
 */
#include "lang/game_texts.h"

#include "engine/engine.h"
#include "engine/inspector.h"
#include "lang/text_tables.h"
#include "state/data_controller.h"

namespace cavetap {

// Each row carries its own id, and FillTexts and Expose go by that id, not by row position. The
// length follows from the last TextId, 95 now: a surplus row does not compile, while a missing one
// leaves a row of null names that the loops would still walk over. A new text therefore needs its
// enumerator and its row together, and kTextIdCount must keep naming the last enumerator.
const std::array<GameTexts::TableField, kTextIdCount> GameTexts::kTables = {{
    {"persec", "persecFN", TextId::PerSecond},
    {"perclick", "perclickFN", TextId::PerTap},
    {"random", "randomFN", TextId::RandomBox},
    {"playtimes", "playtimesFN", TextId::PlayTime},
    {"watchs", "watchsFN", TextId::WatchVideo},
    {"clickqs", "clickqsFN", TextId::TapsMission},
    {"playqs", "playqsFN", TextId::PlayMission},
    {"resetqs", "resetqsFN", TextId::RechargesMission},
    {"boxqs", "boxqsFN", TextId::BoxesMission},
    {"watchqs", "watchqsFN", TextId::VideosMission},
    {"clearqs", "clearqsFN", TextId::ClearMission},
    {"clears", "clearsFN", TextId::DailyClear},
    {"clicktxss", "clicktxssFN", TextId::Taps},
    {"recharges", "rechargesFN", TextId::Recharges},
    {"cave", "caveFN", TextId::Cave},
    {"needs", "needsFN", TextId::Requires},
    {"huLg", "huLgFN", TextId::Stage1},
    {"deLg", "deLgFN", TextId::Stage2},
    {"foLg", "foLgFN", TextId::Stage3},
    {"waLg", "waLgFN", TextId::Stage4},
    {"stLg", "stLgFN", TextId::Stage5},
    {"ncLg", "ncLgFN", TextId::Stage6},
    {"heLg", "heLgFN", TextId::Stage7},
    {"skLg", "skLgFN", TextId::Stage8},
    {"abLg", "abLgFN", TextId::Stage9},
    {"structure", "structureFN", TextId::Building},
    {"cost", "costFN", TextId::Cost},
    {"viewdetail", "viewdetailFN", TextId::Detail},
    {"warningHidden", "warningHiddenFn", TextId::EventCharacterWarning},
    {"random2s", "random2sFN", TextId::RandomBoxes},
    {"gets", "getsFN", TextId::GetGold},
    {"raninfos", "raninfosFN", TextId::RandomBoxInfo},
    {"rechargeskill", "rechargeskillFN", TextId::Recharge},
    {"skillsecF", "skillsecFfn", TextId::TimeSkillInfo},
    {"skillclickF", "skillclickFfn", TextId::TapSkillInfo},
    {"skillcriticalF", "skillcriticalFfn", TextId::CriticalChance},
    {"skillcriticalB", "skillcriticalBfn", TextId::CriticalBonus},
    {"dailyM", "dailyMFN", TextId::DailyMissions},
    {"totalgem", "totalgemFn", TextId::ManualStatus},
    {"settingCounter", "settingCounterFn", TextId::ManualSettings},
    {"unlockCave", "unlockCaveFn", TextId::ManualUnlockCave},
    {"dragTx", "dragTxFn", TextId::ManualSwipe},
    {"createSCS", "createSCSFn", TextId::ManualBuild},
    {"shopMenu", "shopMenuFn", TextId::ManualShop},
    {"hideShow", "hideShowFn", TextId::ManualHideShow},
    {"startq", "startqFN", TextId::WelcomeBack},
    {"findgema", "findgemaFN", TextId::FoundGem},
    {"creates", "createsFN", TextId::Build},
    {"skill", "skillFN", TextId::Skills},
    {"shop", "shopFN", TextId::Shop},
    {"character", "characterFN", TextId::Characters},
    {"buys", "buysFN", TextId::Buy},
    {"quits", "quitsFN", TextId::Quit},
    {"quitqs", "quitqsFN", TextId::QuitQuestion},
    {"nowsts", "nowstsFN", TextId::Stats},
    {"saveqst", "saveqstFN", TextId::CloudSaveQuestion},
    {"savewn", "savewnFN", TextId::CloudSaveWarning},
    {"loadqst", "loadqstFN", TextId::CloudLoadQuestion},
    {"loadwn", "loadwnFN", TextId::CloudLoadWarning},
    {"cancels", "cancelsFN", TextId::Cancel},
    {"savess", "savessFN", TextId::Save},
    {"loadss", "loadssFN", TextId::Load},
    {"menuals", "menualsFN", TextId::Manual},
    {"introReplay", "introReplayFN", TextId::Intro},
    {"exchanges", "exchangesFN", TextId::Exchange},
    {"bgmsd", "bgmsdFN", TextId::Music},
    {"fxsd", "fxsdFN", TextId::SoundEffects},
    {"datawn", "datawnFN", TextId::ResetWarning},
    {"dataqst", "dataqstFN", TextId::ResetQuestion},
    {"resetgame", "resetgameFN", TextId::ResetGame},
    {"tutoTx1", "tutoTx1Fn", TextId::Tutorial1},
    {"tutoTx2", "tutoTx2Fn", TextId::Tutorial2},
    {"tutoTx3", "tutoTx3Fn", TextId::Tutorial3},
    {"tutoTx4", "tutoTx4Fn", TextId::Tutorial4},
    {"tutoTx5", "tutoTx5Fn", TextId::Tutorial5},
    {"tutoTx6", "tutoTx6Fn", TextId::Tutorial6},
    {"cloudsaveload", "cloudsaveloadFn", TextId::CloudSaveLoad},
    {"notYetLocal", "notYetLocalFn", TextId::CloudNotYet},
    {"savedLocal", "savedLocalFn", TextId::CloudSaved},
    {"unsaved", "unsavedFN", TextId::Unsaved},
    {"awayTime", "awayTimeFN", TextId::AwayHours},
    {"awayMinutes", "awayMinutesFN", TextId::AwayMinutes},
    {"awayWorth", "awayWorthFN", TextId::AwayWorth},
    {"numbers", "numbersFN", TextId::Numbers},
    {"numbersFull", "numbersFullFN", TextId::NumbersFull},
    {"numbersShort", "numbersShortFN", TextId::NumbersShort},
    {"fileSave", "fileSaveFN", TextId::FileSave},
    {"fileLoad", "fileLoadFN", TextId::FileLoad},
    {"fileLoadQuestion", "fileLoadQuestionFN", TextId::FileLoadQuestion},
    {"fileLoadWarning", "fileLoadWarningFN", TextId::FileLoadWarning},
    {"fileSaved", "fileSavedFN", TextId::FileSaved},
    {"fileMissing", "fileMissingFN", TextId::FileMissing},
    {"fileDamaged", "fileDamagedFN", TextId::FileDamaged},
    {"fileNotWritten", "fileNotWrittenFN", TextId::FileNotWritten},
    {"hotkeys", "hotkeysFN", TextId::Hotkeys},
}};

const std::array<GameTexts::CountWordField, kCountWordIdCount> GameTexts::kCountWords = {{
    {"timess", "timessFN", CountWordId::Times},
    {"btclick", "btclickFN", CountWordId::TimesAlone},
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

// Reads the table at the moment of the call, unlike Get, which returns the copy. The Has test
// comes first so that an unknown name gives an empty string; before the first FillTexts the entry
// is that of index 0, English.
std::string GameTexts::Lookup(std::string_view table) const {
  if (!tables_.Has(table)) return {};
  return tables_[table][static_cast<std::size_t>(language_)];
}

// Gives 95 + 188 + 188 + 8 + 5 = 484 names. FillTexts reads its tables without asking Has, so a
// table it copies belongs in this list.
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

// Relies on Stage1 to Stage9 standing side by side in TextId. Stage1 is 16, so stage index 3 reads
// entry 19, Stage4. The pointer leads to the member string itself, so after a refill it shows the
// new language.
const std::string* GameTexts::StageName(int stageIndex) const {
  if (stageIndex < 0 || stageIndex >= 9) return nullptr;
  return &texts_[static_cast<std::size_t>(TextId::Stage1) + static_cast<std::size_t>(stageIndex)];
}

// Style 1 shortens; every other value gives the full number.
std::string GameTexts::Gold(std::int64_t value) const { return data_.NumberStyle == 1 ? Short(value) : N0(value); }

std::string GameTexts::Short(std::int64_t value) const {
  return FormatShort(value, kDigitGroupings[language_].decimalMark);
}

// Packs language and style into one number from 0 to 19: French, index 3, gives 6 in full and 7
// short. Two languages that group digits alike still give different numbers, so a change means the
// text may differ, not that it must.
int GameTexts::NumberFormat() const { return language_ * 2 + (data_.NumberStyle == 1 ? 1 : 0); }

// Falls back without correcting the stored choice, so each call with, say, 10 or -1 logs the
// warning again.
int GameTexts::LanguageIndex() const {
  const int language = data_.LanguageChoice;
  if (language >= 0 && language < kLanguageCount) return language;
  engine().log().Warning("The saved language index " + std::to_string(language) +
                         " is not one of the ten languages; English is shown.");
  return 0;
}

// Assigns into the existing strings, so references handed out by Get stay valid and read the new
// text; labels already written are not touched here.
void GameTexts::FillTexts() {
  const int language = LanguageIndex();
  // Set from the checked index, so it stays within 0..9 and can index kDigitGroupings without
  // another test.
  language_ = language;
  for (const TableField& table : kTables) texts_[static_cast<std::size_t>(table.id)] = tables_[table.table][language];
  for (const CountWordField& word : kCountWords) {
    countWords_[static_cast<std::size_t>(word.id)] = tables_.Counts(word.table)[language];
  }
  // Slots count from 0 and tables from 1: names_[0] comes from mon1 and names_[187] from mon188.
  for (std::size_t k = 0; k < names_.size(); ++k) {
    names_[k] = tables_["mon" + std::to_string(k + 1)][language];
    infos_[k] = tables_["minfo" + std::to_string(k + 1)][language];
  }
}

void GameTexts::Wake() { FillTexts(); }

void GameTexts::Expose(Inspector& inspector) {
  auto target = inspector.Expose("LocalManage", *this);
  for (const TableField& table : kTables) target.Field(table.fieldName, texts_[static_cast<std::size_t>(table.id)]);
  for (const CountWordField& word : kCountWords) {
    CountWord& forms = countWords_[static_cast<std::size_t>(word.id)];
    for (int category = 0; category < kPluralCategoryCount; ++category) {
      target.Field(std::string(word.fieldName) + "." + std::string(kPluralCategoryNames[category]),
                   forms.forms[category]);
    }
  }
  for (std::size_t k = 0; k < names_.size(); ++k) {
    target.Field("monF[" + std::to_string(k) + "]", names_[k]).Field("minfoF[" + std::to_string(k) + "]", infos_[k]);
  }
  // Lets the console refill the texts after the stored choice changes, with no scene reload.
  target.Call("LocalFuntion", [this] { FillTexts(); });
}

}  // namespace cavetap
