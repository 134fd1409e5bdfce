// TextTables: every text the player reads, as tables of ten entries, one per
// language index. They are read from one JSON file per language under
// data/lang/: table name to text, or, for a count word shown after a number,
// table name to its plural forms ({"one": " time", "other": " times"}).
// English is the reference: an entry that is missing or empty in another
// language shows the English text meanwhile, and Problems() lists it.
#pragma once

#include <array>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lang/languages.h"
#include "lang/plural_rules.h"

namespace cavetap {

class Digest;

class TextTables {
 public:
  using Table = std::array<std::string, kLanguageCount>;
  // A count word: per language, the forms its plural categories need.
  using CountTable = std::array<CountWord, kLanguageCount>;

  // Reads every language's file from `folder`. A file that is missing or not
  // valid JSON is listed in Problems() and its language falls back to English.
  // The bytes read are added to `read`, when given.
  static TextTables Load(const std::filesystem::path& folder, Digest* read = nullptr);

  // The table of that name; every entry empty when there is none.
  const Table& operator[](std::string_view name) const;
  bool Has(std::string_view name) const { return tables_.contains(name); }

  // The count word of that name; every form empty when there is none. A form
  // a language lacks shows another of its forms, or the English one.
  const CountTable& Counts(std::string_view name) const;
  bool HasCounts(std::string_view name) const { return counts_.contains(name); }

  // The names the game needs but English lacks, every entry missing or empty
  // in another language, every markup that differs from the English and every
  // count word short of the forms its language needs, one line each
  // ("ko: mon12 is missing", "ru: timess lacks the form few").
  std::vector<std::string> Problems(const std::vector<std::string>& neededNames,
                                    const std::vector<std::string>& neededCountWords = {}) const;

  // What is wrong with the English file (missing, not valid JSON, ...), or
  // nothing: every other language falls back to it, so without it there are no texts.
  const std::optional<std::string>& englishProblem() const { return englishProblem_; }

  // Set one entry; for tests and tools.
  void Set(std::string_view name, int language, std::string text);
  void SetForms(std::string_view name, int language, CountWord::Forms forms);

 private:
  std::map<std::string, Table, std::less<>> tables_;
  std::map<std::string, CountTable, std::less<>> counts_;
  // Per language, what is wrong with an entry as read: why it fell back to
  // English, or which forms of a count word are short or surplus.
  std::array<std::map<std::string, std::vector<std::string>, std::less<>>, kLanguageCount> notes_;
  std::vector<std::string> fileProblems_;
  std::optional<std::string> englishProblem_;
};

// `text` with each of its places ("{gold}") taken by its value; a place the
// text does not have is left out, so each language orders them as it needs.
std::string FillIn(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string>> values);

}  // namespace cavetap
