// GameTexts: the game's texts in the current language. At wake it copies the
// current language's entry of every text table it knows into its own current
// text, which is all that other components read when they write a label.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "lang/languages.h"
#include "lang/plural_rules.h"

namespace cavetap {

class DataController;
class TextTables;

// The current texts, one per table, in the order of GameTexts::kTables.
enum class TextId : std::uint8_t {
  PerSecond,
  PerTap,
  RandomBox,
  PlayTime,
  WatchVideo,
  TapsMission,
  PlayMission,
  RechargesMission,
  BoxesMission,
  VideosMission,
  ClearMission,
  DailyClear,
  Taps,
  Recharges,
  Cave,
  Requires,
  Stage1,
  Stage2,
  Stage3,
  Stage4,
  Stage5,
  Stage6,
  Stage7,
  Stage8,
  Stage9,
  Building,
  Cost,
  Detail,
  EventCharacterWarning,
  RandomBoxes,
  GetGold,
  RandomBoxInfo,
  Recharge,
  TimeSkillInfo,
  TapSkillInfo,
  CriticalChance,
  CriticalBonus,
  DailyMissions,
  ManualStatus,
  ManualSettings,
  ManualUnlockCave,
  ManualSwipe,
  ManualBuild,
  ManualShop,
  ManualHideShow,
  WelcomeBack,
  FoundGem,
  Build,
  Skills,
  Shop,
  Characters,
  Buy,
  Quit,
  QuitQuestion,
  Stats,
  CloudSaveQuestion,
  CloudSaveWarning,
  CloudLoadQuestion,
  CloudLoadWarning,
  Cancel,
  Save,
  Load,
  Manual,
  Intro,
  Exchange,
  Music,
  SoundEffects,
  ResetWarning,
  ResetQuestion,
  ResetGame,
  Tutorial1,
  Tutorial2,
  Tutorial3,
  Tutorial4,
  Tutorial5,
  Tutorial6,
  CloudSaveLoad,
  CloudNotYet,
  CloudSaved,
  Unsaved,
  AwayHours,
  AwayMinutes,
  AwayWorth,
  Numbers,
  NumbersFull,
  NumbersShort,
  FileSave,
  FileLoad,
  FileLoadQuestion,
  FileLoadWarning,
  FileSaved,
  FileMissing,
  FileDamaged,
  FileNotWritten,
  Hotkeys
};
inline constexpr std::size_t kTextIdCount = static_cast<std::size_t>(TextId::Hotkeys) + 1;

// The count words shown after a number ("5 times"), each in its plural forms.
enum class CountWordId : std::uint8_t {
  Times,      // after a number on the same line (" times")
  TimesAlone  // on a line of its own under a number ("times")
};
inline constexpr std::size_t kCountWordIdCount = 2;

class GameTexts : public Component {
 public:
  GameTexts(DataController& data, const TextTables& tables) : data_(data), tables_(tables) {}

  const std::string& Get(TextId id) const { return texts_[static_cast<std::size_t>(id)]; }
  const CountWord& Get(CountWordId id) const { return countWords_[static_cast<std::size_t>(id)]; }
  // The name and the description of character k (0-based).
  const std::string& CharacterName(int k) const { return names_[static_cast<std::size_t>(k)]; }
  const std::string& CharacterInfo(int k) const { return infos_[static_cast<std::size_t>(k)]; }

  // The current language's entry of a table that is not copied (one of
  // kLookedUpTexts), or empty for a table there is not.
  std::string Lookup(std::string_view table) const;
  static const std::array<const char*, 5> kLookedUpTexts;

  // The stage name of stage index 0..8 (Stage1 ... Stage9), or nullptr for any other.
  const std::string* StageName(int stageIndex) const;

  // `value` in "N0", its digits grouped as the current language groups them.
  std::string N0(std::int64_t value) const { return FormatN0(value, kDigitGroupings[language_]); }
  // A gold amount as the player chose to see them (`NumberStyle`): in full, as
  // N0 does, or short ("1.23M", with the language's decimal mark).
  std::string Gold(std::int64_t value) const;
  // How numbers are written now (the language's digit grouping and decimal
  // mark, and the player's number style): while it holds, N0 and Gold give
  // the same number the same text.
  int NumberFormat() const;
  // `value` short whatever the style ("1.23M", with the language's decimal mark).
  std::string Short(std::int64_t value) const;

  // Fills every current text from the tables in the current language.
  void FillTexts();

  // The language index in force: `Unusystems` (LanguageChoice), or English for a stored index outside 0..9.
  int LanguageIndex() const;

  // Every table copied into a current text, with the name the console reads it by.
  struct TableField {
    const char* table;
    const char* fieldName;
    TextId id;
  };
  static const std::array<TableField, kTextIdCount> kTables;
  struct CountWordField {
    const char* table;
    const char* fieldName;
    CountWordId id;
  };
  static const std::array<CountWordField, kCountWordIdCount> kCountWords;
  // The names of every per-language text the game needs, and of its count words.
  static std::vector<std::string> NeededTextNames();
  static std::vector<std::string> NeededCountWordNames();

  void Wake() override;
  void Expose(Inspector& inspector) override;

 private:
  DataController& data_;
  const TextTables& tables_;
  int language_ = 0;  // of the current texts
  std::array<std::string, kTextIdCount> texts_;
  std::array<CountWord, kCountWordIdCount> countWords_;
  std::array<std::string, kCharacterCount> names_;
  std::array<std::string, kCharacterCount> infos_;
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
