// The console's names of the skill page and of the field, and of the shell and
// the first start, each with its kind, against the lists in tests/golden/
// (console_names.txt, console_names_shell.txt). Console scripts, the
// layout's bindings and the tests were written against these names, whatever
// the classes behind them are called or how they are split: a name that goes
// or changes its kind fails here. After a deliberate change, record the list
// again with CAVETAP_RECORD_GOLDEN=1 build/cavetap_tests --gtest_filter='ConsoleNames*'.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include <gtest/gtest.h>

#include "engine/inspector.h"
#include "test_support.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;

const char* KindOf(const Inspector::Member& member) {
  static constexpr const char* kKinds[] = {"field", "label", "image", "object", "sound",
                                           "template", "operation", "property", "link"};
  static_assert(std::size(kKinds) == std::variant_size_v<Inspector::Member>);
  return kKinds[member.index()];
}

std::set<std::string> Lines(std::istream& in) {
  std::set<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.insert(line);
  }
  return lines;
}

// Every console name under the targets, with its kind, against the golden file
// of that name.
void ExpectTheRecordedNames(std::initializer_list<std::string_view> targets, const char* goldenName) {
  ConsoleDriver game{testing::GameAt("2026-03-01T12:00:00"), testing::Data()};
  testing::Script(game, "frames 1");
  const Inspector& inspector = game.engine().scene().inspector();
  std::ostringstream listed;
  for (const std::string& name : inspector.Names()) {
    for (const std::string_view target : targets) {
      if (name.starts_with(std::string(target) + ".")) listed << name << ' ' << KindOf(*inspector.Find(name)) << '\n';
    }
  }
  const fs::path golden = fs::path(CAVETAP_SOURCE_DIR) / "tests" / "golden" / goldenName;
  if (std::getenv("CAVETAP_RECORD_GOLDEN") != nullptr) {
    std::ofstream(golden) << listed.str();
    GTEST_SKIP() << "recorded " << golden;
  }
  std::ifstream file(golden);
  ASSERT_TRUE(file) << "no " << golden;
  std::istringstream now(listed.str());
  const std::set<std::string> expected = Lines(file), actual = Lines(now);
  for (const std::string& line : expected) EXPECT_TRUE(actual.contains(line)) << "gone or changed: " << line;
  for (const std::string& line : actual) EXPECT_TRUE(expected.contains(line)) << "new: " << line;
}

TEST(ConsoleNames, TheSkillPageAndTheFieldKeepEveryNameAndItsKind) {
  ExpectTheRecordedNames({"SkillManager", "InstateManager"}, "console_names.txt");
}

// The shell's seven parts and the first start, each exposed under one old name.
TEST(ConsoleNames, TheShellAndTheFirstStartKeepEveryNameAndItsKind) {
  ExpectTheRecordedNames({"Interface", "LocalManage"}, "console_names_shell.txt");
}

}  // namespace
}  // namespace cavetap
