// The ten languages of the game, by language index, how each groups the digits
// of numbers, and the size of the character roster whose names and
// descriptions every language carries.
#pragma once

#include <array>
#include <string_view>

#include "engine/decimal.h"

namespace cavetap {

inline constexpr int kLanguageCount = 10;

// English, Korean, Japanese, French, Spanish, German, Portuguese, Russian,
// Traditional Chinese, Indonesian: the file names under data/lang/.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes = {
    "en", "ko", "ja", "fr", "es", "de", "pt", "ru", "zh-Hant", "id"};

// The digit grouping of numbers shown in "N0", by language index: a no-break
// space in French and Russian; a point in Spanish (which keeps four-digit
// numbers whole, "2500"), German, Portuguese and Indonesian; a comma elsewhere.
// Those that group with a space or a point write decimals after a comma.
inline constexpr std::array<DigitGrouping, kLanguageCount> kDigitGroupings = {{
    {","}, {","}, {","}, {"\u00A0", 1, ","}, {".", 2, ","}, {".", 1, ","}, {".", 1, ","}, {"\u00A0", 1, ","},
    {","}, {".", 1, ","}}};

// The controls that choose a language, by language index, as the first start's
// panel and the settings' language list both call them.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageOperations = {
    "LanguageEn", "LanguageKr", "LanguageJp", "LanguageFr", "LanguageEs",
    "LanguageDe", "LanguagePo", "LanguageRu", "LanguageCht", "LanguageId"};

inline constexpr int kCharacterCount = 188;

}  // namespace cavetap
