/*
 * Checks which plural form a number takes in a language, both as a bare category and through the
 * shipped count words. Languages are passed by index, in the same order as the expected forms of
 * the last test. The category checks cover the rule itself, and the count word checks show that
 * the shipped texts follow it.
 */
#include "lang/plural_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "test_support.h"

namespace cavetap {
namespace {

constexpr int kEnglish = 0, kFrench = 3, kPortuguese = 6, kRussian = 7;

// The shipped count word `name` in `language`, after `count`.
std::string Shown(const char* name, int language, std::int64_t count) {
  // No space is added here: the count word brings its own, so 2 and " times" give "2 times".
  return std::to_string(count) + testing::Data().texts.Counts(name)[language].For(count);
}

TEST(PluralRules, ShippedCountWordsTakeTheFormOfTheirNumberInRussianAndEnglish) {
  struct Case {
    std::int64_t count;
    const char* russian;
    const char* english;
  };
  const Case cases[] = {
      {0, "0 раз", "0 times"},     {1, "1 раз", "1 time"},       {2, "2 раза", "2 times"},
      {5, "5 раз", "5 times"},     {11, "11 раз", "11 times"},   {21, "21 раз", "21 times"},
      {22, "22 раза", "22 times"}, {25, "25 раз", "25 times"},   {101, "101 раз", "101 times"},
      {111, "111 раз", "111 times"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown("timess", kRussian, c.count), c.russian);
    EXPECT_EQ(Shown("timess", kEnglish, c.count), c.english);
  }
}

TEST(PluralRules, RussianTellsOneFewAndManyByTheLastTwoDigits) {
  using enum PluralCategory;
  // The last two digits decide: 1012 ends in 12 and is Many, 1024 ends in 24 and is Few. The sign
  // does not count, so -3 is Few like 3. INT64_MIN ends in 08 and has no positive counterpart in
  // 64 bits, so simply negating it would overflow.
  const std::pair<std::int64_t, PluralCategory> cases[] = {
      {0, Many},   {1, One},     {2, Few},    {4, Few},  {5, Many},         {11, Many},        {12, Many},
      {14, Many},  {21, One},    {22, Few},   {25, Many}, {101, One},       {111, Many},       {112, Many},
      {1001, One}, {1012, Many}, {1024, Few}, {-3, Few},  {INT64_MIN, Many}, {INT64_MAX, Many},
  };
  for (const auto& [count, category] : cases) EXPECT_EQ(PluralCategoryOf(kRussian, count), category) << count;
}

TEST(PluralRules, FrenchAndPortugueseCountZeroAsOneEnglishDoesNot) {
  using enum PluralCategory;
  for (int language : {kFrench, kPortuguese}) {
    EXPECT_EQ(PluralCategoryOf(language, 0), One) << language;
    EXPECT_EQ(PluralCategoryOf(language, 1), One) << language;
    EXPECT_EQ(PluralCategoryOf(language, 2), Other) << language;
  }
  EXPECT_EQ(PluralCategoryOf(kEnglish, 0), Other);
  EXPECT_EQ(Shown("timess", kPortuguese, 0), "0 vez");
  EXPECT_EQ(Shown("timess", kPortuguese, 2), "2 vezes");
}

TEST(PluralRules, EachLanguageNeedsTheFormsOfItsRule) {
  using enum PluralCategory;
  using Forms = std::vector<PluralCategory>;
  // Indexed by language; Russian, at 7, is the one with three forms.
  const Forms expected[] = {{One, Other}, {Other},     {Other},     {One, Other}, {One, Other},
                            {One, Other}, {One, Other}, {One, Few, Many}, {Other},  {Other}};
  for (int language = 0; language < 10; ++language) {
    const auto needed = PluralCategoriesOf(language);
    EXPECT_EQ(Forms(needed.begin(), needed.end()), expected[language]) << language;
    // Whatever a number, it falls into one of the forms its language has.
    for (std::int64_t count : {0, 1, 2, 3, 5, 11, 21, 22, 101, 1000000}) {
      // A category outside the needed list would ask for a form the language is not required to
      // have.
      EXPECT_NE(std::find(needed.begin(), needed.end(), PluralCategoryOf(language, count)), needed.end()) << language << " " << count;
    }
  }
  EXPECT_EQ(PluralCategoryNamed("few"), Few);
  // Names match by exact case, and an unknown one gives no category instead of a default.
  EXPECT_EQ(PluralCategoryNamed("Few"), std::nullopt);
  EXPECT_EQ(PluralCategoryNamed("two"), std::nullopt);
}

}  // namespace
}  // namespace cavetap
