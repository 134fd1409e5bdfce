// The package's menu entry and software-centre metadata speak every language
// the game does: a language added to the game without them shows up here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "lang/languages.h"

namespace cavetap {
namespace {

const std::filesystem::path kPackaging = std::filesystem::path(CAVETAP_SOURCE_DIR) / "packaging";

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The desktop's locale for each of the game's language codes.
std::string DesktopLocale(std::string_view code) { return code == "zh-Hant" ? "zh_TW" : std::string(code); }

// KEY or KEY[LOCALE] -> value, from the [Desktop Entry] group.
std::map<std::string, std::string> Entries(const std::string& text) {
  std::map<std::string, std::string> entries;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals != std::string::npos && !line.starts_with('#')) entries[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return entries;
}

TEST(MenuEntry, NamesAndDescribesTheGameInEachOfItsLanguages) {
  const auto entries = Entries(Read(kPackaging / "cavetap.desktop"));
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.at("Icon"), "cavetap");
  EXPECT_NE(entries.at("Categories").find("Game;"), std::string::npos);
  for (std::string_view code : kLanguageCodes) {
    if (code == "en") continue;
    SCOPED_TRACE(std::string(code));
    const std::string locale = DesktopLocale(code);
    for (const char* key : {"Name", "GenericName", "Comment", "Keywords"}) {
      const auto found = entries.find(std::string(key) + "[" + locale + "]");
      ASSERT_NE(found, entries.end()) << key;
      EXPECT_FALSE(found->second.empty()) << key;
    }
    // The name is the game's own; what it is and what you do is said in the language.
    EXPECT_NE(entries.at("Comment[" + locale + "]"), entries.at("Comment"));
    EXPECT_NE(entries.at("GenericName[" + locale + "]"), entries.at("GenericName"));
  }
}

TEST(MenuEntry, TheMetadataSummarisesTheGameInEachOfItsLanguages) {
  const std::string metainfo = Read(kPackaging / "org.cavetap.cavetap.metainfo.xml.in");
  ASSERT_FALSE(metainfo.empty());
  for (std::string_view code : kLanguageCodes) {
    if (code == "en") continue;
    SCOPED_TRACE(std::string(code));
    EXPECT_NE(metainfo.find("<summary xml:lang=\"" + DesktopLocale(code) + "\">"), std::string::npos);
  }
  EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">cavetap.desktop</launchable>"), std::string::npos);
}

}  // namespace
}  // namespace cavetap
