/*
 * Checks the text record that carries a game's progress: 505 fields joined by '|', 21 from
 * properties of the data controller and 484 from rows of the key-value store. The tests build a
 * record from a small scene, split it, change a field, join it again and hand it to
 * ParseCloudRecord, which yields a CloudRecord or a CloudRecordError. Applying takes the parsed
 * CloudRecord, so a refused text gets no further. Field numbers count from 1 here and in the error
 * messages, while the split vectors count from 0.
 */
#include "cloud/cloud_record.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "state/data_controller.h"
#include "scene_parts.h"

namespace cavetap {
namespace {

// Keeps empty fields, so there is one entry more than there are separators: "a||b" gives three,
// and an empty record gives one.
std::vector<std::string> Split(const std::string& record) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = record.find('|', at);
    fields.push_back(record.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) return fields;
    at = end + 1;
  }
}

// Inverse of Split: separators go only between fields, so an untouched record comes back character
// for character. Nothing is escaped, so a field that held '|' would count as two.
std::string Join(const std::vector<std::string>& fields) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += '|';
    record += fields[i];
  }
  return record;
}

// The 21 values of fields 1..21, by property name, in record order.
const char* const kHeadNames[] = {
    "Gem",          "Gold",       "GoldPerClick",      "GetGoldPerSec2",     "LevelUpClick",          "AdsCounter",
    "RandomBox",    "ClickCounter", "ResetCounter",    "GroundLevel",        "BuildLevelData",        "CharacterNumbData",
    "SkillUp1",     "SkillUp2",   "Criticalclick",     "PurchaseSkilltime",  "PurchaseSkillclick",    "PurchaseSkillcritical",
    "Unusystems",   "FirstlangsChecks", "Tutorialcheck",
};

// Every row key in record order: fields 22..505.
std::vector<std::string> RowKeys() {
  // Buildings and characters have two keys each, event characters only a flag. With 45 buildings
  // and 188 characters that is 90 + 376 keys, and the event flags bring it to 484. Index i here is
  // field 22 + i.
  std::vector<std::string> keys;
  for (int n = 0; n < kCloudRecordBuildings; ++n) {
    keys.push_back(BuildingKeyPrefix(n) + "_level");
    keys.push_back(BuildingKeyPrefix(n) + "_isPurchased");
  }
  for (int n = 0; n < kCloudRecordCharacters; ++n) {
    keys.push_back(std::to_string(n) + "_level");
    keys.push_back(std::to_string(n) + "_isPurchased");
  }
  for (const char* name : kEventCharacterNames) keys.push_back(std::string(name) + "_isPurchased");
  return keys;
}

class CloudRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback sets `data` while the scene is built, so the helpers below work only once SetUp
    // has run.
    engine = testing::MakeEngine(
        [this](Scene& scene) { data = &testing::AddData(scene); });
    engine->Launch();
  }

  KeyValueStore& store() { return engine->store(); }
  std::string Get(const char* property) { return data->FindProperty(property)->Text(); }
  void Set(const char* property, const std::string& value) {
    // A nullopt means the text was taken. A failed ASSERT leaves this helper but not the test that
    // called it.
    ASSERT_EQ(data->FindProperty(property)->SetFromText(value), std::nullopt) << property;
  }
  // Parses and applies `record`, which must be a good one.
  void Load(const std::string& record) {
    auto parsed = ParseCloudRecord(record);
    // The streamed message is evaluated only on failure; on a good record that std::get would
    // throw.
    ASSERT_TRUE(std::holds_alternative<CloudRecord>(parsed)) << std::get<CloudRecordError>(parsed).message;
    ApplyCloudRecord(*data, std::get<CloudRecord>(parsed));
  }

  std::unique_ptr<Engine> engine;
  DataController* data = nullptr;
};

TEST_F(CloudRecordTest, AnEmptyStoreGivesTheDefaultsAndZeroRows) {
  const std::string record = BuildCloudRecord(*data);
  const auto fields = Split(record);
  ASSERT_EQ(fields.size(), 505u);
  const std::vector<std::string> head(fields.begin(), fields.begin() + 21);
  EXPECT_EQ(head, (std::vector<std::string>{"500", "15000", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "15", "0",
                                            "0", "0", "0", "0", "0", "1", "1"}));
  // 505 fields less the head's 21 leave 484 rows, and a key that is absent from the store is
  // written as 0.
  EXPECT_EQ(std::vector<std::string>(fields.begin() + 21, fields.end()), std::vector<std::string>(484, "0"));
  EXPECT_EQ(record.rfind("500|15000|1|0|", 0), 0u);
  EXPECT_EQ(record.back(), '0') << "no separator or line end after the last field";
  EXPECT_FALSE(store().HasKey("gem")) << "building the record writes nothing";
}

TEST_F(CloudRecordTest, EveryValueHasItsField) {
  // A distinct value for each head field; the 64-bit ones beyond 32 bits.
  for (std::size_t i = 0; i < 21; ++i) {
    // Zero-based indexes of Gold, GoldPerClick, GetGoldPerSec2 and ClickCounter. Gold becomes
    // 5000000001, which 32 bits cannot hold, and Gem becomes -100. The negative values also show
    // that building a record does not apply the ranges that parsing does.
    const bool wide = i == 1 || i == 2 || i == 3 || i == 7;
    Set(kHeadNames[i], wide ? std::to_string(5'000'000'000LL + static_cast<long long>(i)) : std::to_string(-100 - static_cast<int>(i)));
  }
  const auto keys = RowKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) store().SetInt(keys[i], static_cast<std::int32_t>(i + 1));
  const auto fields = Split(BuildCloudRecord(*data));
  ASSERT_EQ(fields.size(), 505u);
  for (std::size_t i = 0; i < 21; ++i) EXPECT_EQ(fields[i], Get(kHeadNames[i])) << "field " << i + 1;
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(fields[21 + i], std::to_string(i + 1)) << keys[i];

  // The layout at a few fixed points, by field number.
  const std::pair<int, const char*> anchors[] = {
      {22, "00build_level"}, {28, "33build_level"},   {29, "33build_isPurchased"}, {111, "4444build_isPurchased"},
      {112, "0_level"},      {118, "3_level"},        {487, "187_isPurchased"},    {488, "Moo_isPurchased"},
      {505, "Judge_isPurchased"},
  };
  // RowKeys is built by loops, so a few keys are pinned by hand. Field 28 is keys[6], the level of
  // building 3, whose prefix writes the number twice: 33build.
  for (const auto& [field, key] : anchors) EXPECT_EQ(keys[static_cast<std::size_t>(field - 22)], key);
}

TEST_F(CloudRecordTest, FieldsAreReadAsSignedDecimalsOfTheirWidth) {
  struct Case {
    int field;
    const char* text;
    const char* property;  // or a store key when it has no property
    const char* reads;
  };
  // Blanks or a tab around the digits and a leading plus are accepted, and the value reads back in
  // plain form: " +7 " becomes 7. The largest value of each width must survive unchanged.
  const Case cases[] = {
      {2, "123456789012345", "Gold", "123456789012345"},
      {3, "+9223372036854775807", "GoldPerClick", "9223372036854775807"},
      {8, "9223372036854775807", "ClickCounter", "9223372036854775807"},
      {1, " +7 ", "Gem", "7"},
      {13, "2147483647", "SkillUp1", "2147483647"},
      {21, "0", "Tutorialcheck", "0"},
      {28, "2147483647", "33build_level", "2147483647"},
      {487, "1", "187_isPurchased", "1"},
      {505, "\t1", "Judge_isPurchased", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    auto fields = Split(BuildCloudRecord(*data));
    fields[static_cast<std::size_t>(c.field - 1)] = c.text;
    Load(Join(fields));
    // Rows have no property on the controller, so they are read from the store. The default of -1
    // matches no expected value and so exposes a key that was not written.
    if (data->FindProperty(c.property) != nullptr) {
      EXPECT_EQ(Get(c.property), c.reads);
    } else {
      EXPECT_EQ(std::to_string(store().GetInt(c.property, -1)), c.reads);
    }
  }
}

TEST_F(CloudRecordTest, FieldsAfterTheLastAreIgnored) {
  auto fields = Split(BuildCloudRecord(*data));
  fields[0] = "42";
  // With 507 fields, neither addition a number, the load succeeds only if parsing stops after
  // field 505.
  fields.push_back("not a number");
  fields.push_back("");
  Load(Join(fields));
  EXPECT_EQ(data->Gem, 42);
}

TEST_F(CloudRecordTest, AShortRecordOrABadFieldIsRefusedWithItsReason) {
  using Fields = std::vector<std::string>;
  struct Case {
    const char* what;
    std::size_t field;  // the bad one; 0: fields are missing
    std::string text;
    const char* says;
    void (*damage)(Fields&) = nullptr;  // else field `field` becomes `text`
  };
  // Too few fields are reported as field 0 with an empty text, since no single field is at fault.
  // The two overflow cases lie one above the largest signed value of their width.
  const Case cases[] = {
      {"504 fields", 0, "", "has 504 fields instead of 505", [](Fields& f) { f.pop_back(); }},
      {"no text at all", 0, "", "has 1 fields instead of 505", [](Fields& f) { f = {""}; }},
      {"a word", 7, "abc", "field 7 is \"abc\", not a 32-bit whole number"},
      {"past 32 bits", 1, "2147483648", "field 1 is \"2147483648\", not a 32-bit whole number"},
      {"past 64 bits", 2, "9223372036854775808", "field 2 is \"9223372036854775808\", not a 64-bit whole number"},
      {"a fraction in a row", 22, "1.5", "field 22 is \"1.5\", not a 32-bit"},
      {"an empty last field", 505, "", "field 505 is \"\", not a 32-bit"},
      {"hexadecimal", 300, "0x10", "field 300 is \"0x10\""},
      {"group separators", 3, "1,000", "field 3 is \"1,000\", not a 64-bit"},
      {"a lone sign", 4, "-", "field 4 is \"-\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fields fields = Split(BuildCloudRecord(*data));
    // Cases with field 0 must bring a `damage` function, because field - 1 would wrap around on
    // the unsigned index.
    if (c.damage != nullptr) {
      c.damage(fields);
    } else {
      fields[c.field - 1] = c.text;
    }
    const auto parsed = ParseCloudRecord(Join(fields));
    ASSERT_TRUE(std::holds_alternative<CloudRecordError>(parsed));
    const auto& error = std::get<CloudRecordError>(parsed);
    EXPECT_EQ(error.field, c.field);
    EXPECT_EQ(error.text, c.text);
    EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
  }
}

TEST_F(CloudRecordTest, AFieldOutsideWhatTheGameCanReachIsRefused) {
  CloudRecordLimits limits;
  // Level limits are set per row. Index 0 bounds field 22. Characters start at field 112, after 90
  // building fields, so the level of character 3 is field 112 + 6 = 118.
  limits.buildingLevels[0] = 1500;
  limits.characterLevels[3] = 10;
  struct Case {
    std::size_t field;
    const char* text;
    const char* says;
  };
  // Each text is a valid number of its field's width, so only the range check can refuse it. Both
  // ends of a range are allowed, and FirstlangsChecks starts at 1, not 0.
  const Case cases[] = {
      {1, "-1", "field 1 (Gem) is -1, outside 0..2147483647"},
      {2, "-5", "field 2 (Gold) is -5, outside 0..9223372036854775807"},
      {3, "-1", "field 3 (GoldPerClick) is -1"},
      {8, "-9223372036854775808", "field 8 (ClickCounter)"},
      {10, "10", "field 10 (GroundLevel) is 10, outside 0..9"},
      {11, "46", "field 11 (BuildLevelData) is 46, outside 0..45"},
      {15, "101", "field 15 (Criticalclick) is 101, outside 0..100"},
      {16, "2", "field 16 (PurchaseSkilltime) is 2, outside 0..1"},
      {19, "10", "field 19 (Unusystems) is 10, outside 0..9"},
      {20, "0", "field 20 (FirstlangsChecks) is 0, outside 1..3"},
      {20, "4", "field 20 (FirstlangsChecks) is 4"},
      {22, "-99", "field 22 (00build_level) is -99, outside 0..1500"},
      {22, "1501", "field 22 (00build_level) is 1501"},
      {23, "2", "field 23 (00build_isPurchased) is 2, outside 0..1"},
      {118, "11", "field 118 (3_level) is 11, outside 0..10"},
      {488, "-1", "field 488 (Moo_isPurchased) is -1, outside 0..1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    auto fields = Split(BuildCloudRecord(*data));
    fields[c.field - 1] = c.text;
    const auto parsed = ParseCloudRecord(Join(fields), limits);
    ASSERT_TRUE(std::holds_alternative<CloudRecordError>(parsed));
    const auto& error = std::get<CloudRecordError>(parsed);
    EXPECT_EQ(error.field, c.field);
    EXPECT_EQ(error.text, c.text);
    EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
  }
  // The edges themselves are fine.
  auto fields = Split(BuildCloudRecord(*data));
  for (const auto& [field, text] : {std::pair{10, "9"}, {11, "45"}, {15, "100"}, {19, "9"}, {20, "3"}, {22, "1500"},
                                    {118, "10"}, {488, "1"}}) {
    fields[static_cast<std::size_t>(field - 1)] = text;
  }
  EXPECT_TRUE(std::holds_alternative<CloudRecord>(ParseCloudRecord(Join(fields), limits)));
}

TEST_F(CloudRecordTest, ALongBadFieldIsQuotedShort) {
  auto fields = Split(BuildCloudRecord(*data));
  // Index 9 is field 10. The error keeps the complete text, while its message quotes only part of
  // it.
  fields[9] = std::string(5000, 'x');
  const auto error = std::get<CloudRecordError>(ParseCloudRecord(Join(fields)));
  EXPECT_EQ(error.field, 10u);
  EXPECT_EQ(error.text.size(), 5000u);
  EXPECT_LT(error.message.size(), 200u) << error.message;
}

TEST_F(CloudRecordTest, ARoundTripKeepsEveryCarriedValue) {
  Set("Gold", "123456789012345");
  Set("Gem", "3");
  Set("ClickCounter", "77");
  Set("Tutorialcheck", "0");
  const auto keys = RowKeys();
  // Rows alternate between never saved and saved; a bought building keeps its level.
  const std::size_t rowFields = 2 * (45 + 188);  // then come the event characters' flags
  // A step of 4 keys saves every other row: building 0, not building 1, then building 2 with level
  // 4. From index 466 on the keys are flags, so 1 is stored, as the index itself would lie outside
  // 0..1.
  for (std::size_t i = 0; i < keys.size(); i += 4) {
    store().SetInt(keys[i], i < rowFields ? static_cast<std::int32_t>(i) : 1);
    store().SetInt(keys[i + 1], 1);
  }
  std::vector<std::string> head;
  for (const char* name : kHeadNames) head.push_back(Get(name));
  std::map<std::string, std::int32_t> rows;
  for (const std::string& key : keys) rows[key] = store().GetInt(key, 0);
  const std::string record = BuildCloudRecord(*data);

  // The local game moves on, then the record comes back.
  engine->store().DeleteAll();
  Set("Gold", "1");
  // The record holds level 0 for this building, so the load must overwrite the 99 even though the
  // recorded value is zero.
  store().SetInt("00build_level", 99);
  Load(record);

  for (std::size_t i = 0; i < 21; ++i) EXPECT_EQ(Get(kHeadNames[i]), head[i]) << kHeadNames[i];
  for (const std::string& key : keys) {
    ASSERT_TRUE(store().HasKey(key)) << "every row key exists after a load: " << key;
    EXPECT_EQ(store().GetInt(key, -1), rows[key]) << key;
  }
  // A building never saved reads level 0 now, where its row would have read 1.
  EXPECT_EQ(store().GetInt("11build_level", 1), 0);
  EXPECT_EQ(data->LoadProducer("11build", 1).level, 0);
  EXPECT_EQ(BuildCloudRecord(*data), record);
}

TEST_F(CloudRecordTest, ALoadKeepsTheLocalValuesAndZeroesTheTimeAway) {
  const std::pair<const char*, const char*> local[] = {
      {"TimeControl", "12.5"}, {"ResettimeControl", "3"}, {"TimeDays", "5"},  {"Click24hour", "40"},
      {"BgmKind", "2"},        {"SoundBGM", "0.25"},      {"SoundFx", "0.5"}, {"Stagemode", "3"},
      {"Adnumb", "4"},         {"TutoArrow", "2"},
  };
  for (const auto& [name, value] : local) Set(name, value);
  store().SetInt("_isClick", 1);
  store().SetText("Time", "5249000000000000000");
  Set("SaveTimeAfter", "999");
  const std::string record = BuildCloudRecord(*data);
  // Changed after the record was built: if the record carried TimeControl, the load would bring
  // back 12.5 in place of 20.
  Set("TimeControl", "20");

  Load(record);
  EXPECT_EQ(data->SecondsAway, 0);
  EXPECT_EQ(Get("TimeControl"), "20");
  for (const auto& [name, value] : local) {
    if (std::string_view(name) == "TimeControl") continue;
    EXPECT_EQ(Get(name), value) << name;
  }
  EXPECT_EQ(store().GetInt("_isClick", 0), 1);
  EXPECT_EQ(store().GetText("Time", ""), "5249000000000000000");
}

}  // namespace
}  // namespace cavetap
