// GameTexts: the game's texts in the current language. At wake it copies the
// current language's entry of every text table into that table's current-text
// field, which is all that other components read when they write a label. It
// also runs the first start: silent until a language is chosen, the language
// panel, and the start of the first intro once one is.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "lang/first_start_shell.h"
#include "lang/languages.h"
#include "lang/plural_rules.h"

namespace cavetap {

class DataController;
class GameObject;
class TextTables;

class GameTexts : public Component {
 public:
  GameTexts(DataController& data, const TextTables& tables) : data_(data), tables_(tables) {}

  // Set when the scene is assembled.
  GameObject* loadingLang = nullptr;  // the first-start language panel
  GameObject* Mainposter = nullptr;   // the title poster
  FirstStartShell* shell = nullptr;

  // The current texts, one per table.
  // The status panel and the daily missions.
  std::string persecFN, perclickFN, randomFN, playtimesFN, watchsFN, clickqsFN, playqsFN;
  std::string resetqsFN, boxqsFN, watchqsFN, clearqsFN, clearsFN, clicktxssFN, rechargesFN;
  // Stages and caves.
  std::string caveFN, needsFN, huLgFN, deLgFN, foLgFN, waLgFN, stLgFN, ncLgFN, heLgFN, skLgFN;
  std::string abLgFN;
  // Shop rows.
  std::string structureFN, costFN, viewdetailFN, warningHiddenFn, random2sFN;
  // Skills and timers.
  std::string getsFN, raninfosFN, rechargeskillFN, skillsecFfn, skillclickFfn, skillcriticalFfn;
  std::string skillcriticalBfn;
  // The count words shown after a number ("5 times"), each in its plural forms.
  CountWord timessFN, btclickFN;
  // Panels, the manual and rewards.
  std::string dailyMFN, totalgemFn, settingCounterFn, unlockCaveFn, dragTxFn, createSCSFn;
  std::string shopMenuFn, hideShowFn, startqFN, findgemaFN;
  // Settings and labels.
  std::string createsFN, skillFN, shopFN, characterFN, buysFN, quitsFN, quitqsFN, nowstsFN;
  std::string saveqstFN, savewnFN, loadqstFN, loadwnFN, cancelsFN, savessFN, loadssFN, menualsFN, introReplayFN;
  std::string exchangesFN, bgmsdFN, fxsdFN, datawnFN, dataqstFN, resetgameFN, tutoTx1Fn, tutoTx2Fn;
  std::string tutoTx3Fn, tutoTx4Fn, tutoTx5Fn, tutoTx6Fn, cloudsaveloadFn, notYetLocalFn;
  std::string savedLocalFn;
  std::string unsavedFN;  // the notice on the field while progress cannot be saved
  // The welcome-back summary, the number style and the save file.
  std::string awayTimeFN, awayMinutesFN, awayWorthFN, numbersFN, numbersFullFN, numbersShortFN, fileSaveFN, fileLoadFN;
  std::string fileLoadQuestionFN, fileLoadWarningFN, fileSavedFN, fileMissingFN, fileDamagedFN, fileNotWrittenFN;
  std::string hotkeysFN;  // the window's keys, in the manual

  // Character names and descriptions: monF[k] and minfoF[k] belong to character k.
  std::array<std::string, kCharacterCount> monF;
  std::array<std::string, kCharacterCount> minfoF;

  // The current language's entry of a table that no field copies (one of
  // kLookedUpTexts), or empty for a table there is not.
  std::string Text(std::string_view table) const;
  static const std::array<const char*, 5> kLookedUpTexts;

  // The stage name of stage index 0..8 (huLgFN ... abLgFN), or nullptr for any other.
  const std::string* StageName(int stageIndex) const;

  // `value` in "N0", its digits grouped as the current language groups them.
  std::string N0(std::int64_t value) const { return FormatN0(value, kDigitGroupings[language_]); }
  // A gold amount as the player chose to see them (`NumberStyle`): in full, as
  // N0 does, or short ("1.23M", with the language's decimal mark).
  std::string Gold(std::int64_t value) const;

  // Fills every current text from the tables in the current language.
  void FillTexts();


  // Places the first intro and removes the language panel.
  void FirstIntro();

  // The language index in force: `Unusystems` (LanguageChoice), or English for a stored index outside 0..9.
  int LanguageIndex() const;

  // Every table this component copies, by name.
  struct TableField {
    const char* table;
    const char* fieldName;
    std::string GameTexts::*field;
  };
  static const std::array<TableField, 95> kTables;
  struct CountWordField {
    const char* table;
    const char* fieldName;
    CountWord GameTexts::*field;
  };
  static const std::array<CountWordField, 2> kCountWords;
  // The names of every per-language text the game needs, and of its count words.
  static std::vector<std::string> NeededTextNames();
  static std::vector<std::string> NeededCountWordNames();

  void Wake() override;
  void Start() override;
  void Expose(Inspector& inspector) override;

 private:
  void ChooseFirstLanguage(int language);
  Task IntroCoru();

  DataController& data_;
  const TextTables& tables_;
  int language_ = 0;  // of the current texts
};

// `value` in "N0" as the language of `texts` groups digits, or as English does without them.
inline std::string FormatN0(std::int64_t value, const GameTexts* texts) {
  return texts != nullptr ? texts->N0(value) : FormatN0(value);
}

// A gold amount as `texts` shows gold, or in English "N0" without them.
inline std::string FormatGold(std::int64_t value, const GameTexts* texts) {
  return texts != nullptr ? texts->Gold(value) : FormatN0(value);
}

}  // namespace cavetap
