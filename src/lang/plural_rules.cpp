/*
 * Sorts whole numbers into plural categories by one rule per language. The category of a count and
 * the list of categories a language needs both switch on that same rule, so they must change
 * together. A category returned for a count but absent from the list would get no text, since
 * count words are filled from the list.
 */
#include "lang/plural_rules.h"

#include <algorithm>

#include "lang/languages.h"

namespace cavetap {
namespace {

enum class Rule {
  OtherOnly,     // every number alike: Korean, Japanese, Chinese, Indonesian
  OneOther,      // 1, and the rest: English, Spanish, German
  ZeroOneOther,  // 0 and 1, and the rest: French, Brazilian Portuguese
  Russian,       // 1, 21, 101; 2-4, 22-24; 0, 5-20, 25-30, 111
};

// Indexed by language. An entry left out would still compile and silently become OtherOnly, the
// enum's zero value.
constexpr std::array<Rule, kLanguageCount> kRules = {Rule::OneOther,     Rule::OtherOnly, Rule::OtherOnly,
                                                     Rule::ZeroOneOther, Rule::OneOther,  Rule::OneOther,
                                                     Rule::ZeroOneOther, Rule::Russian,   Rule::OtherOnly,
                                                     Rule::OtherOnly};

using enum PluralCategory;
constexpr PluralCategory kOtherOnly[] = {Other};
constexpr PluralCategory kOneOther[] = {One, Other};
constexpr PluralCategory kOneFewMany[] = {One, Few, Many};

Rule RuleOf(int language) { return language >= 0 && language < kLanguageCount ? kRules[language] : Rule::OneOther; }

}  // namespace

std::optional<PluralCategory> PluralCategoryNamed(std::string_view name) {
  const auto found = std::find(kPluralCategoryNames.begin(), kPluralCategoryNames.end(), name);
  if (found == kPluralCategoryNames.end()) return std::nullopt;
  // The position found is the enum value, so the names must keep the enumerators' order.
  return static_cast<PluralCategory>(found - kPluralCategoryNames.begin());
}

PluralCategory PluralCategoryOf(int language, std::int64_t count) {
  // Negated as unsigned because the smallest int64 has no positive counterpart: -3 gives 3, and
  // -2^63 gives 2^63.
  const std::uint64_t n = count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
  switch (RuleOf(language)) {
    case Rule::OtherOnly: return Other;
    case Rule::OneOther: return n == 1 ? One : Other;
    case Rule::ZeroOneOther: return n <= 1 ? One : Other;
    case Rule::Russian: {
      const std::uint64_t last = n % 10, lastTwo = n % 100;
      // 21 is One, but 11 and 111 fall through to Many, as 12 to 14 do below.
      if (last == 1 && lastTwo != 11) return One;
      if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return Few;
      return Many;
    }
  }
  return Other;
}

std::span<const PluralCategory> PluralCategoriesOf(int language) {
  switch (RuleOf(language)) {
    case Rule::OtherOnly: return kOtherOnly;
    case Rule::OneOther:
    case Rule::ZeroOneOther: return kOneOther;
    case Rule::Russian: return kOneFewMany;
  }
  return kOneOther;
}

}  // namespace cavetap
