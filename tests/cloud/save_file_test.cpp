/*
 * Checks the text form of a saved game in both directions: SaveFileText puts a first line with
 * version, length and checksum before a record, and ReadSaveFile returns either a CloudRecord or a
 * SaveFileError. SomeRecord supplies one valid record, and many of the bad files are made by
 * damaging the good text built from it. The last test asks for the default path of the file and
 * steers the answer through environment variables, which Environment puts back at the end of its
 * scope.
 */
#include "cloud/save_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace cavetap {
namespace {

// A record of a modest game: 40 gems, 123456 gold, 2 caves, the rest as a new game has it.
std::string SomeRecord() {
  std::string record = "40|123456|12|80|0|0|0|0|0|2|0|0|15|0|0|0|0|0|0|2|1";
  // The literal holds 21 fields, so filling starts at the 22nd and includes the last one. With 505
  // fields that adds 484 zeros.
  for (std::size_t field = 22; field <= kCloudRecordFields; ++field) record += "|0";
  return record;
}

TEST(SaveFile, CarriesTheRecordBehindALineWithItsFormatVersionLengthAndChecksum) {
  const std::string record = SomeRecord();
  const std::string text = SaveFileText(record);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "cavetap-save 1 length=" + std::to_string(record.size()) + " crc32=" + [&] {
              // Eight hex digits and the closing zero byte; %08x keeps leading zeros, so the
              // checksum has one width.
              char hex[9];
              std::snprintf(hex, sizeof hex, "%08x", Crc32(record));
              return std::string(hex);
            }());
  const auto read = ReadSaveFile(text, CloudRecordLimits{});
  // The streamed message is evaluated only on failure, when the variant does hold a SaveFileError;
  // on success this std::get would throw.
  ASSERT_TRUE(std::holds_alternative<CloudRecord>(read)) << std::get<SaveFileError>(read).message;
  EXPECT_EQ(std::get<CloudRecord>(read).fields[1], 123456);
  EXPECT_EQ(std::get<CloudRecord>(read).fields[9], 2);
  // Line ends a text editor or another system may leave are taken as they are.
  std::string crlf = text;
  crlf.insert(crlf.find('\n'), "\r");
  // The last character is the newline that ends the text, so the second line end becomes CRLF too.
  crlf.insert(crlf.size() - 1, "\r");
  EXPECT_TRUE(std::holds_alternative<CloudRecord>(ReadSaveFile(crlf, CloudRecordLimits{})));
  EXPECT_TRUE(std::holds_alternative<CloudRecord>(ReadSaveFile(text.substr(0, text.size() - 1), CloudRecordLimits{})));
}

TEST(SaveFile, Crc32IsTheStandardOne) {
  EXPECT_EQ(Crc32(""), 0u);
  EXPECT_EQ(Crc32("123456789"), 0xcbf43926u);
}

TEST(SaveFile, EachKindOfBadFileIsRefusedWithItsOwnMessage) {
  const std::string record = SomeRecord();
  const std::string good = SaveFileText(record);
  const std::size_t body = good.find('\n') + 1;
  std::string oneByte = good;
  oneByte[body + 3] = oneByte[body + 3] == '3' ? '4' : '3';  // "123456" becomes "124456"
  std::string swapped = good;                                // same length, same digits, other order
  // "40|" becomes "04|": the length in the first line still fits, so the checksum has to notice.
  std::swap(swapped[body], swapped[body + 1]);
  std::string otherVersion = good;
  otherVersion.replace(otherVersion.find(" 1 "), 3, " 2 ");
  std::string binary(600, '\0');
  // 37 is odd, so 256 steps in a row give every byte value once, zero included.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37 + 11);
  // A record whose checksum fits but whose fields do not: someone rewrote the first line too.
  const std::string shortRecord = record.substr(0, record.rfind('|'));

  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  // The expected messages also fix the order of the checks: a zero byte inside the record is
  // reported as binary data and not as a wrong checksum, and a file cut to "cavetap-" counts as
  // cut short, not as another kind of file.
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"binary", binary, "the file is not text: it holds binary data, not a saved game"},
      {"nul inside", good.substr(0, body) + std::string(1, '\0') + good.substr(body + 1),
       "the file is not text: it holds binary data, not a saved game"},
      {"another kind of file", "name,gold\nme,12\n", "this is not a cavetap save file: it does not begin with \"cavetap-save\""},
      {"a bare record", record + "\n", "this is not a cavetap save file: it does not begin with \"cavetap-save\""},
      {"another version", otherVersion,
       "the file was saved in version 2 of the save format; this game reads version 1"},
      {"cut inside the first line", good.substr(0, 8), "the file is cut short: the saved game is missing"},
      {"cut after the first line", good.substr(0, body), "the file is cut short: it holds 0 of the " +
                                                             std::to_string(record.size()) + " bytes of the saved game"},
      {"cut in the record", good.substr(0, body + 100),
       "the file is cut short: it holds 100 of the " + std::to_string(record.size()) + " bytes of the saved game"},
      {"one changed byte", oneByte, "the file was changed or damaged after it was saved: its checksum does not match"},
      {"two bytes swapped", swapped, "the file was changed or damaged after it was saved: its checksum does not match"},
      {"something added", good + "7", "the file was changed or damaged after it was saved: its checksum does not match"},
      {"a damaged first line", "cavetap-save 1 length=12 crc=0\n" + record,
       "the first line of the file is damaged: it should read \"cavetap-save 1 length=N crc32=XXXXXXXX\""},
      {"a version that is not a number", "cavetap-save one\n" + record,
       "the first line of the file is damaged: the version is not a number"},
      {"a valid checksum over a bad record", SaveFileText(shortRecord),
       "the saved game in the file is not valid: the record has 504 fields instead of 505"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = ReadSaveFile(c.bytes, CloudRecordLimits{});
    ASSERT_TRUE(std::holds_alternative<SaveFileError>(read));
    EXPECT_EQ(std::get<SaveFileError>(read).message, c.message);
  }
}

// Sets an environment variable for the life of the object, then puts it back.
class Environment {
 public:
  Environment(const char* name, const char* value) : name_(name) {
    // Copied before setenv or unsetenv can invalidate the pointer. An empty optional means the
    // variable was not set, which differs from set to an empty text.
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~Environment() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Used again in the destructor, so the name must outlive the object, as the string literals
  // passed here do.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(SaveFile, LivesInTheUsersDocumentsFolder) {
  const std::filesystem::path home = ::testing::TempDir() + "cavetap-home-" + std::to_string(::getpid());
  std::filesystem::create_directories(home / ".config");
  Environment homeVariable("HOME", home.c_str());
  // Unset, so that the settings are looked for in .config under the HOME set above.
  Environment config("XDG_CONFIG_HOME", nullptr);
  {
    Environment documents("XDG_DOCUMENTS_DIR", "/srv/papers");
    EXPECT_EQ(DefaultSaveFilePath(), "/srv/papers/cavetap-save.txt");
  }
  Environment documents("XDG_DOCUMENTS_DIR", nullptr);
  EXPECT_EQ(DefaultSaveFilePath(), home / "Documents" / "cavetap-save.txt");
  // The temporary stream closes at the end of the statement, so the file is complete for the next
  // call. That call answers differently from the one before, so the result must not be cached.
  std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                      << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                      << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  EXPECT_EQ(DefaultSaveFilePath(), home / "Dokumente" / "cavetap-save.txt");
  std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace cavetap
