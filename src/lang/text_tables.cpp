/*
 * Loads one JSON file per language, merges them into tables keyed by the names English has, and
 * reports what is wrong. Loading fills each gap with a fallback text at once and keeps a note of
 * it, so lookups need no fallback of their own. Problems() later turns those notes into lines for
 * the names the game needs, and compares markup only where an entry has no note. Setting an entry
 * by hand drops its note, because the note described the text it replaces.
 */
#include "lang/text_tables.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/digest.h"
#include "engine/text_file.h"

namespace cavetap {
namespace {

// A count word's forms as a language file gives them: category name to text.
using GivenForms = std::map<std::string, std::string>;

// What one language file holds.
struct LanguageFile {
  std::map<std::string, std::string> texts;
  std::map<std::string, GivenForms> countWords;
};

// An object of texts, as a count word's forms; nothing for any other value.
std::optional<GivenForms> FormsOf(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  GivenForms forms;
  for (const auto& [category, text] : value.items()) {
    // One form that is not a text rejects the whole object, so the caller reports the entry
    // instead of keeping half a word.
    if (!text.is_string()) return std::nullopt;
    forms.emplace(category, text.get<std::string>());
  }
  return forms;
}

// The texts of one language file; `problem` tells what is wrong with it.
LanguageFile ReadLanguage(const std::filesystem::path& file, std::string& problem, Digest* bytes) {
  LanguageFile read;
  const auto content = ReadTextFile(file, problem);
  if (!content) return read;
  // Added before parsing, so a file with broken JSON still changes the digest.
  if (bytes != nullptr) bytes->Add(*content);
  // The last argument turns exceptions off; malformed text comes back as a discarded value, tested
  // next.
  const nlohmann::json json = nlohmann::json::parse(*content, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    problem = "is not a JSON object of texts";
    return read;
  }
  for (const auto& [name, value] : json.items()) {
    if (value.is_string()) {
      read.texts.emplace(name, value.get<std::string>());
    } else if (auto forms = FormsOf(value)) {
      read.countWords.emplace(name, std::move(*forms));
    } else {
      // Reading goes on, so the file's good entries are kept. `problem` holds a single line, which
      // names the last such value.
      problem = "holds a value that is not a text (" + name + ")";
    }
  }
  return read;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string listed;
  for (const std::string& name : names) listed += (listed.empty() ? "" : ", ") + name;
  return listed;
}

// The count word of `language` from the forms its file gives, noting the forms
// its plural rule needs and it lacks, and those the rule never picks. A form it
// lacks shows its "other" form or its first given one, else `english`.
CountWord FormsFor(int language, const GivenForms& given, const std::string& english,
                   std::vector<std::string>& notes) {
  CountWord word{language, {}};
  const auto categories = PluralCategoriesOf(language);
  std::vector<std::string> lacking, unused;
  for (PluralCategory category : categories) {
    const auto found = given.find(std::string(kPluralCategoryNames[static_cast<int>(category)]));
    // An empty form counts as lacking, just like an absent one.
    if (found != given.end() && !found->second.empty()) {
      word.forms[static_cast<int>(category)] = found->second;
    } else {
      lacking.emplace_back(kPluralCategoryNames[static_cast<int>(category)]);
    }
  }
  // Every rule has an "other" form, even where whole numbers never take it.
  for (const auto& [name, text] : given) {
    const auto category = PluralCategoryNamed(name);
    // "other" is accepted even from Russian, whose rule never picks it, because it serves as the
    // fallback below. A name that is no category at all counts as unused.
    const bool used = category && (*category == PluralCategory::Other || std::find(categories.begin(), categories.end(), *category) !=
                                                                              categories.end());
    if (!used) unused.push_back(name);
  }
  std::string fallback = english;
  if (const auto other = given.find("other"); other != given.end() && !other->second.empty()) {
    fallback = other->second;
  } else if (lacking.size() < categories.size()) {
    for (PluralCategory category : categories) {
      if (!word.forms[static_cast<int>(category)].empty()) {
        fallback = word.forms[static_cast<int>(category)];
        break;
      }
    }
  }
  for (PluralCategory category : categories) {
    // The lacking forms were noted above, before this fills them; afterwards a filled form looks
    // like a given one.
    if (word.forms[static_cast<int>(category)].empty()) word.forms[static_cast<int>(category)] = fallback;
  }
  const std::string code(kLanguageCodes[language]);
  if (!lacking.empty()) {
    notes.push_back((lacking.size() == 1 ? "lacks the form " : "lacks the forms ") + Listed(lacking));
  }
  if (!unused.empty()) {
    notes.push_back((unused.size() == 1 ? "has the form " : "has the forms ") + Listed(unused) + " that " + code +
                    " never uses");
  }
  return word;
}

// The rich-text tags of a text, in order: "<b>", "</b>", "<size=23>", ...
std::vector<std::string_view> Tags(std::string_view text) {
  std::vector<std::string_view> tags;
  // The views point into `text`, which must outlive them. The search resumes one character after
  // each "<", so "a<b<c>" yields "<b<c>" and then "<c>".
  for (std::size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1)) {
    const std::size_t close = text.find('>', open);
    if (close == std::string_view::npos) break;
    tags.push_back(text.substr(open, close - open + 1));
  }
  return tags;
}

std::string Joined(const std::vector<std::string_view>& tags) {
  std::string joined;
  for (std::string_view tag : tags) joined += tag;
  return joined.empty() ? "none" : joined;
}

// A line when `text` is marked up otherwise than `english`.
std::optional<std::string> MarkupProblem(std::string_view text, std::string_view english) {
  const auto tags = Tags(text), englishTags = Tags(english);
  // Order and exact spelling both count: the same tags in another order, or another size value,
  // are a difference.
  if (tags == englishTags) return std::nullopt;
  return "has the markup " + Joined(tags) + " where English has " + Joined(englishTags);
}

}  // namespace

TextTables TextTables::Load(const std::filesystem::path& folder, Digest* read) {
  TextTables tables;
  std::array<LanguageFile, kLanguageCount> languages;
  for (int language = 0; language < kLanguageCount; ++language) {
    const auto file = folder / (std::string(kLanguageCodes[language]) + ".json");
    std::string problem;
    // The name goes in even when the file cannot be read, so an absent file still leaves its trace
    // in the digest.
    if (read != nullptr) read->Add(file.filename().string());
    languages[language] = ReadLanguage(file, problem, read);
    if (!problem.empty()) tables.fileProblems_.push_back(file.string() + " " + problem);
    // Language 0 is English. Its problem is kept apart as well, since every other language falls
    // back to it.
    if (!problem.empty() && language == 0) tables.englishProblem_ = tables.fileProblems_.back();
  }
  // English names every table; the others fill them in.
  for (const auto& [name, english] : languages[0].texts) {
    // Only English names get a table; a name found solely in another language's file is dropped
    // without a note.
    Table& table = tables.tables_[name];
    for (int language = 0; language < kLanguageCount; ++language) {
      const auto found = languages[language].texts.find(name);
      if (found != languages[language].texts.end() && !found->second.empty()) {
        table[language] = found->second;
        continue;
      }
      table[language] = english;
      // Asked in this order because an empty text is present in `texts`, and a name found among
      // the count words is there in the wrong shape, not missing.
      tables.notes_[language][name].push_back(found != languages[language].texts.end() ? "is empty"
                                              : languages[language].countWords.contains(name)
                                                  ? "has plural forms where English has one text"
                                                  : "is missing");
    }
  }
  for (const auto& [name, englishForms] : languages[0].countWords) {
    CountTable& table = tables.counts_[name];
    // English has nothing to fall back to, so the fallback passed is empty. The note list is
    // created here even if nothing is added, which is why Problems() also tests for an empty list.
    table[0] = FormsFor(0, englishForms, std::string(), tables.notes_[0][name]);
    // English needs the Other category, so this form is filled whenever the file gives a usable
    // "one" or "other".
    const std::string& english = table[0].forms[static_cast<int>(PluralCategory::Other)];
    for (int language = 1; language < kLanguageCount; ++language) {
      std::vector<std::string>& notes = tables.notes_[language][name];
      const auto found = languages[language].countWords.find(name);
      if (found != languages[language].countWords.end()) {
        table[language] = FormsFor(language, found->second, english, notes);
        continue;
      }
      // With no forms given, FormsFor would note each one as lacking; that list is thrown away
      // because the single note below covers them all.
      std::vector<std::string> ignored;
      table[language] = FormsFor(language, {}, english, ignored);
      notes.push_back(languages[language].texts.contains(name) ? "has one text where English has plural forms"
                                                               : "is missing");
    }
  }
  return tables;
}

const TextTables::Table& TextTables::operator[](std::string_view name) const {
  // Returned by reference, so the empty table must outlive the call; all unknown names share it.
  static const Table kNone{};
  const auto found = tables_.find(name);
  return found == tables_.end() ? kNone : found->second;
}

const TextTables::CountTable& TextTables::Counts(std::string_view name) const {
  static const CountTable kNone{};
  const auto found = counts_.find(name);
  return found == counts_.end() ? kNone : found->second;
}

void TextTables::Set(std::string_view name, int language, std::string text) {
  auto found = tables_.find(name);
  // A new name starts with empty entries in the other languages, which Problems() then reports as
  // empty.
  if (found == tables_.end()) found = tables_.emplace(std::string(name), Table{}).first;
  found->second[language] = std::move(text);
  notes_[language].erase(std::string(name));
}

void TextTables::SetForms(std::string_view name, int language, CountWord::Forms forms) {
  auto found = counts_.find(name);
  if (found == counts_.end()) found = counts_.emplace(std::string(name), CountTable{}).first;
  // The language is stored beside the forms because CountWord::For picks the form by it.
  found->second[language] = CountWord{language, std::move(forms)};
  notes_[language].erase(std::string(name));
}

std::vector<std::string> TextTables::Problems(const std::vector<std::string>& neededNames,
                                              const std::vector<std::string>& neededCountWords) const {
  std::vector<std::string> problems = fileProblems_;
  for (int language = 0; language < kLanguageCount; ++language) {
    const std::string code(kLanguageCodes[language]);
    auto noted = [&](const std::string& name) {
      const auto notes = notes_[language].find(name);
      // True tells the caller to skip its own checks, as a noted entry may be showing fallback
      // text.
      if (notes == notes_[language].end() || notes->second.empty()) return false;
      for (const std::string& note : notes->second) problems.push_back(code + ": " + name + " " + note);
      return true;
    };
    for (const std::string& name : neededNames) {
      if (!tables_.contains(name)) {
        // A name absent from English has no table in any language, so it is reported once rather
        // than ten times.
        if (language == 0) {
          const char* why = counts_.contains(name) ? " has plural forms where the game needs one text" : " is missing";
          problems.push_back(code + ": " + name + why);
        }
        continue;
      }
      const Table& table = tables_.find(name)->second;
      if (noted(name)) continue;
      // Load() notes every empty text, so an empty entry without a note comes from Set().
      if (table[language].empty()) {
        problems.push_back(code + ": " + name + " is empty");
      } else if (const auto markup = MarkupProblem(table[language], table[0])) {
        // A label's markup must match the English one, or the text renders wrong.
        problems.push_back(code + ": " + name + " " + *markup);
      }
    }
    for (const std::string& name : neededCountWords) {
      if (!counts_.contains(name)) {
        if (language == 0) {
          const char* why = tables_.contains(name) ? " is one text where the game needs plural forms" : " is missing";
          problems.push_back(code + ": " + name + why);
        }
        continue;
      }
      if (noted(name)) continue;
      const CountTable& table = counts_.find(name)->second;
      // English's "other" form is the yardstick for every form, its own "one" included.
      const std::string& english = table[0].forms[static_cast<int>(PluralCategory::Other)];
      for (PluralCategory category : PluralCategoriesOf(language)) {
        const std::string& form = table[language].forms[static_cast<int>(category)];
        if (const auto markup = MarkupProblem(form, english)) {
          problems.push_back(code + ": " + name + " (" + std::string(kPluralCategoryNames[static_cast<int>(category)]) +
                             ") " + *markup);
        }
      }
    }
  }
  return problems;
}

std::string FillIn(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string filled;
  filled.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    bool replaced = false;
    for (const auto& [place, value] : values) {
      // An empty place would match everywhere without moving `at`, and the loop would never end.
      // Where two places match, the first listed wins.
      if (!place.empty() && text.substr(at, place.size()) == place) {
        // `at` moves past the place in `text`, so an inserted value is not searched again: a value
        // that itself reads "{gold}" stays as it is.
        filled += value;
        at += place.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) filled += text[at++];
  }
  return filled;
}

}  // namespace cavetap
