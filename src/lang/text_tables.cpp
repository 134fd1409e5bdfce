#include "lang/text_tables.h"

#include <nlohmann/json.hpp>

#include "engine/text_file.h"

namespace cavetap {
namespace {

// The texts of one language file, or an error message.
std::map<std::string, std::string> ReadLanguage(const std::filesystem::path& file, std::string& problem) {
  std::map<std::string, std::string> texts;
  const auto content = ReadTextFile(file);
  if (!content) {
    problem = "cannot be read";
    return texts;
  }
  const nlohmann::json json = nlohmann::json::parse(*content, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    problem = "is not a JSON object of texts";
    return texts;
  }
  for (const auto& [name, value] : json.items()) {
    if (value.is_string()) {
      texts.emplace(name, value.get<std::string>());
    } else {
      problem = "holds a value that is not a text (" + name + ")";
    }
  }
  return texts;
}

// The rich-text tags of a text, in order: "<b>", "</b>", "<size=23>", ...
std::vector<std::string_view> Tags(std::string_view text) {
  std::vector<std::string_view> tags;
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

}  // namespace

TextTables TextTables::Load(const std::filesystem::path& folder) {
  TextTables tables;
  std::array<std::map<std::string, std::string>, kLanguageCount> languages;
  for (int language = 0; language < kLanguageCount; ++language) {
    const auto file = folder / (std::string(kLanguageCodes[language]) + ".json");
    std::string problem;
    languages[language] = ReadLanguage(file, problem);
    if (!problem.empty()) tables.fileProblems_.push_back(file.string() + " " + problem);
  }
  // English names every table; the others fill them in.
  for (const auto& [name, english] : languages[0]) {
    Table& table = tables.tables_[name];
    for (int language = 0; language < kLanguageCount; ++language) {
      const auto found = languages[language].find(name);
      if (found != languages[language].end() && !found->second.empty()) {
        table[language] = found->second;
      } else {
        table[language] = english;
        tables.fallbacks_[language][name] = found == languages[language].end() ? "is missing" : "is empty";
      }
    }
  }
  return tables;
}

const TextTables::Table& TextTables::operator[](std::string_view name) const {
  static const Table kNone{};
  const auto found = tables_.find(name);
  return found == tables_.end() ? kNone : found->second;
}

void TextTables::Set(std::string_view name, int language, std::string text) {
  auto found = tables_.find(name);
  if (found == tables_.end()) found = tables_.emplace(std::string(name), Table{}).first;
  found->second[language] = std::move(text);
  fallbacks_[language].erase(std::string(name));
}

std::vector<std::string> TextTables::Problems(const std::vector<std::string>& neededNames) const {
  std::vector<std::string> problems = fileProblems_;
  for (int language = 0; language < kLanguageCount; ++language) {
    const std::string code(kLanguageCodes[language]);
    for (const std::string& name : neededNames) {
      if (!tables_.contains(name)) {
        if (language == 0) problems.push_back(code + ": " + name + " is missing");
        continue;
      }
      const Table& table = tables_.find(name)->second;
      const auto fallback = fallbacks_[language].find(name);
      if (fallback != fallbacks_[language].end()) {
        problems.push_back(code + ": " + name + " " + fallback->second);
      } else if (table[language].empty()) {
        problems.push_back(code + ": " + name + " is empty");
      } else if (const auto tags = Tags(table[language]), english = Tags(table[0]); tags != english) {
        // A label's markup must match the English one, or the text renders wrong.
        problems.push_back(code + ": " + name + " has the markup " + Joined(tags) + " where English has " +
                           Joined(english));
      }
    }
  }
  return problems;
}

}  // namespace cavetap
