// TextTables: every text the player reads, as tables of ten entries, one per
// language index. They are read from one flat JSON file per language under
// data/lang/ (table name to text). English is the reference: an entry that is
// missing or empty in another language shows the English text meanwhile, and
// Problems() lists it.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "lang/languages.h"

namespace cavetap {

class TextTables {
 public:
  using Table = std::array<std::string, kLanguageCount>;

  // Reads every language's file from `folder`. A file that is missing or not
  // valid JSON is listed in Problems() and its language falls back to English.
  static TextTables Load(const std::filesystem::path& folder);

  // The table of that name; every entry empty when there is none.
  const Table& operator[](std::string_view name) const;
  bool Has(std::string_view name) const { return tables_.contains(name); }

  // The names the game needs but English lacks, and every entry missing or
  // empty in another language, one line each ("ko: mon12 is missing").
  std::vector<std::string> Problems(const std::vector<std::string>& neededNames) const;

  // Sets one entry; for tests and tools.
  void Set(std::string_view name, int language, std::string text);

 private:
  std::map<std::string, Table, std::less<>> tables_;
  // Per language, the names that fell back to English, and why.
  std::array<std::map<std::string, std::string, std::less<>>, kLanguageCount> fallbacks_;
  std::vector<std::string> fileProblems_;
};

}  // namespace cavetap
