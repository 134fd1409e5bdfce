// The ten languages of the game, by language index, and the size of the
// character roster whose names and descriptions every language carries.
#pragma once

#include <array>
#include <string_view>

namespace cavetap {

inline constexpr int kLanguageCount = 10;

// English, Korean, Japanese, French, Spanish, German, Portuguese, Russian,
// Traditional Chinese, Indonesian: the file names under data/lang/.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes = {
    "en", "ko", "ja", "fr", "es", "de", "pt", "ru", "zh-Hant", "id"};

inline constexpr int kCharacterCount = 188;

}  // namespace cavetap
