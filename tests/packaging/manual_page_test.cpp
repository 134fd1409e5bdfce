// The manual page documents every command and option the program's usage
// names: a command added without its page shows up here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "test_support.h"

namespace cavetap {
namespace {

std::string ManualPage() {
  std::ifstream in(std::filesystem::path(CAVETAP_SOURCE_DIR) / "packaging" / "cavetap.6.in");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// How a word is written in roff: every hyphen escaped.
std::string Roff(const std::string& word) { return std::regex_replace(word, std::regex("-"), "\\-"); }

TEST(ManualPage, DocumentsEveryCommandAndOptionOfTheUsage) {
  const std::string page = ManualPage();
  ASSERT_FALSE(page.empty());
  const auto help = testing::RunCommand(std::string(CAVETAP_BINARY) + " --help");
  ASSERT_EQ(help.status, 0);
  std::set<std::string> words;
  std::istringstream lines(help.output);
  const std::regex command(R"(^\s*(usage:)?\s*cavetap ([a-z][a-z-]*))"), option(R"(--[a-z][a-z-]*)");
  for (std::string line; std::getline(lines, line);) {
    std::smatch found;
    if (std::regex_search(line, found, command)) words.insert(found[2]);
    for (auto at = std::sregex_iterator(line.begin(), line.end(), option); at != std::sregex_iterator(); ++at) {
      words.insert(at->str());
    }
  }
  ASSERT_GT(words.size(), 20u) << help.output;  // the usage was read
  for (const std::string& word : words) EXPECT_NE(page.find(Roff(word)), std::string::npos) << word;
}

}  // namespace
}  // namespace cavetap
