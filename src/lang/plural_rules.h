// Plural forms of count words ("1 time", "2 times", "5 раз"): the categories
// of whole numbers by the common (CLDR) cardinal rules of the game's ten
// languages, which forms each language needs, and a count word that picks its
// form by the number shown before it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace cavetap {

enum class PluralCategory { One, Few, Many, Other };

inline constexpr int kPluralCategoryCount = 4;

// The names of the categories in the language files, by PluralCategory.
inline constexpr std::array<std::string_view, kPluralCategoryCount> kPluralCategoryNames = {"one", "few", "many",
                                                                                           "other"};

std::optional<PluralCategory> PluralCategoryNamed(std::string_view name);

// The category `count` falls into in `language` (a language index); a
// negative count as its magnitude does.
PluralCategory PluralCategoryOf(int language, std::int64_t count);

// The categories whole numbers fall into in `language`, in the order above:
// the forms each of its count words must have.
std::span<const PluralCategory> PluralCategoriesOf(int language);

// A word shown after a count, in one language: its forms by category, of
// which the categories the language never uses stay empty.
struct CountWord {
  using Forms = std::array<std::string, kPluralCategoryCount>;

  int language = 0;
  Forms forms;

  // The form `count` takes.
  const std::string& For(std::int64_t count) const {
    return forms[static_cast<int>(PluralCategoryOf(language, count))];
  }
};

}  // namespace cavetap
