/*
 * Checks when a layout mark counts as held, when none can be made, and what writing one leaves on
 * disk. A mark is built from two numbers and a program's stamp; Keep writes it to a path and
 * HeldBy compares that path with the mark's own text. The main test puts one path through a series
 * of states and asks the same mark about each, while the others cover refused inputs, stamps and
 * failed writes.
 */
#include "view/layout_mark.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "art/art_test_support.h"
#include "engine/text_file.h"

namespace cavetap {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kLayout = 0x1234, kData = 0x5678;
const std::string kProgram = "size=10 modified=1.000000001 changed=1.000000001 file=1:2";

// Dereferences without a check, so the arguments must be ones For accepts: zero data gives no
// mark, and this would then be undefined behaviour.
LayoutMark Mark(std::uint64_t layout = kLayout, std::uint64_t data = kData, const std::string& program = kProgram) {
  return *LayoutMark::For(layout, data, program);
}

// The mark is trusted only when the file holds exactly the mark of this
// layout, this data and this program; anything else is no mark.
TEST(LayoutMark, IsHeldOnlyByAWholeMarkOfTheSameLayoutDataAndProgram) {
  testing::TempFolder temp;
  const fs::path file = temp.path() / "cache" / "layout-checked";
  const std::string kept = Mark().text();
  struct Case {
    const char* what;
    std::function<void()> make;
    bool held;
  };
  // The order matters, as all cases share one path. The first Keep makes the "cache" folder, which
  // the plain streams after it need because they create no folders. "a folder" stays last, since
  // no file could be written over it.
  const Case cases[] = {
      {"kept", [&] { ASSERT_EQ(Mark().Keep(file), std::nullopt); }, true},
      {"missing", [&] { fs::remove(file); }, false},
      {"empty", [&] { std::ofstream(file, std::ios::trunc); }, false},
      {"cut short", [&] { std::ofstream(file, std::ios::trunc) << kept.substr(0, kept.size() - 1); }, false},
      {"a byte changed",
       [&] {
         std::string damaged = kept;
         // Flips one bit and keeps the length, so a check of the size alone would miss it.
         damaged[damaged.size() / 2] ^= 0x20;
         std::ofstream(file, std::ios::trunc) << damaged;
       },
       false},
      {"more after it", [&] { std::ofstream(file, std::ios::trunc) << kept << "x"; }, false},
      {"another layout's", [&] { ASSERT_EQ(Mark(kLayout + 1).Keep(file), std::nullopt); }, false},
      {"another data's", [&] { ASSERT_EQ(Mark(kLayout, kData ^ 0x100).Keep(file), std::nullopt); }, false},
      {"another program's",
       [&] { ASSERT_EQ(Mark(kLayout, kData, "size=10 modified=1.000000002 changed=1.000000002 file=1:2").Keep(file),
                       std::nullopt); },
       false},
      {"a folder", [&] { fs::remove(file); fs::create_directory(file); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    EXPECT_EQ(Mark().HeldBy(file), c.held);
  }
}

TEST(LayoutMark, NoneIsMadeForAProgramOrDataThatCannotBeToldApart) {
  EXPECT_FALSE(LayoutMark::For(kLayout, kData, std::nullopt));
  EXPECT_FALSE(LayoutMark::For(kLayout, 0, kProgram)) << "data that was not read from files";
  EXPECT_NE(Mark().text().find(kProgram), std::string::npos);
  EXPECT_TRUE(LayoutMark::RunningProgram()) << "the tests' own program, from /proc/self/exe";
}

// A program file's stamp changes when the file does: a new modification time
// is a new build, whatever its size.
TEST(LayoutMark, AProgramsStampFollowsItsFile) {
  testing::TempFolder temp;
  const fs::path program = temp.path() / "cavetap";
  EXPECT_FALSE(LayoutMark::ProgramStamp(program)) << "no file";
  std::ofstream(program) << "a build";
  const auto stamp = LayoutMark::ProgramStamp(program);
  ASSERT_TRUE(stamp);
  // An untouched file gives an equal stamp twice, so the difference below comes from the new
  // times.
  EXPECT_EQ(LayoutMark::ProgramStamp(program), stamp);
  // Access and modification times, as seconds and nanoseconds. The seven bytes of content stay as
  // they were.
  const timespec times[2] = {{1'700'000'000, 5}, {1'700'000'000, 5}};
  ASSERT_EQ(::utimensat(AT_FDCWD, program.c_str(), times, 0), 0);
  EXPECT_NE(LayoutMark::ProgramStamp(program), stamp);
}

// A mark that cannot be written says why and leaves nothing behind.
TEST(LayoutMark, AMarkThatCannotBeKeptSaysWhy) {
  testing::TempFolder temp;
  std::ofstream(temp.path() / "file") << "not a folder";
  // "file" is a regular file, so no folder can be made there, whatever rights the tests run with.
  const auto problem = Mark().Keep(temp.path() / "file" / "layout-checked");
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find("file"), std::string::npos) << *problem;
  ASSERT_EQ(Mark().Keep(temp.path() / "kept" / "layout-checked"), std::nullopt);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(temp.path())) ++files;
  // Counts "file", "kept" and "kept/layout-checked"; a temporary file left beside the mark would
  // make it four.
  EXPECT_EQ(files, 3u) << "the file, the folder made and the mark, and no part of a write";
  EXPECT_EQ(ReadTextFile(temp.path() / "kept" / "layout-checked"), Mark().text());
}

}  // namespace
}  // namespace cavetap
