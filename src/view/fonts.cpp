#include "view/fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

namespace cavetap {
namespace {

constexpr const char* kDebianFontFolder = "/usr/share/fonts/opentype/noto";
constexpr const char* kRegularFile = "NotoSansCJK-Regular.ttc";
constexpr const char* kBoldFile = "NotoSansCJK-Bold.ttc";

// The faces' places inside the collection: JP, KR, SC, TC, HK, then the mono faces.
long FaceIndex(FontFace face) {
  switch (face) {
    case FontFace::Korean: return 1;
    case FontFace::TraditionalChinese: return 3;
    case FontFace::Japanese:
    case FontFace::Default: return 0;
  }
  return 0;
}

}  // namespace

FontFace FaceForLanguage(int language) {
  switch (language) {
    case 1: return FontFace::Korean;
    case 2: return FontFace::Japanese;
    case 8: return FontFace::TraditionalChinese;
    default: return FontFace::Default;
  }
}

std::optional<FontFace> FaceForCode(std::string_view code) {
  if (code == "ko") return FontFace::Korean;
  if (code == "ja") return FontFace::Japanese;
  if (code == "zh-Hant") return FontFace::TraditionalChinese;
  if (code == "en" || code == "fr" || code == "es" || code == "de" || code == "pt" || code == "ru" || code == "id") {
    return FontFace::Default;
  }
  return std::nullopt;
}

std::optional<FontBook> FontBook::Open(std::string& error) {
  const char* override = std::getenv("CAVETAP_FONT_DIR");
  const std::filesystem::path folder = override != nullptr && *override != '\0' ? override : kDebianFontFolder;
  const auto regular = folder / kRegularFile;
  const auto bold = folder / kBoldFile;
  std::error_code ignored;
  for (const auto& file : {regular, bold}) {
    if (!std::filesystem::is_regular_file(file, ignored)) {
      error = "the font " + file.string() + " is missing (install the Debian package fonts-noto-cjk)";
      return std::nullopt;
    }
  }
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    error = std::string("the font library cannot start: ") + TTF_GetError();
    return std::nullopt;
  }
  return FontBook(regular, bold);
}

FontBook::FontBook(std::filesystem::path regular, std::filesystem::path bold)
    : regular_(std::move(regular)), bold_(std::move(bold)) {}

FontBook::FontBook(FontBook&& other) noexcept
    : regular_(std::move(other.regular_)), bold_(std::move(other.bold_)), fonts_(std::move(other.fonts_)) {
  other.fonts_.clear();
}

FontBook::~FontBook() {
  for (auto& [key, open] : fonts_) {
    if (open.font != nullptr) TTF_CloseFont(open.font);
  }
}

TTF_Font* FontBook::Get(FontFace face, bool bold, int pixels) {
  if (pixels < 1) pixels = 1;
  const auto key = std::make_pair(face, bold);
  if (const auto found = fonts_.find(key); found != fonts_.end()) {
    OpenFont& open = found->second;
    open.used = ++gets_;
    if (open.font != nullptr && open.pixels != pixels) {
      // Set as an opening at that size sets it; the glyphs cached at the old size go.
      if (TTF_SetFontSize(open.font, pixels) != 0) {
        TTF_CloseFont(open.font);
        fonts_.erase(found);
        return Get(face, bold, pixels);
      }
      open.pixels = pixels;
    }
    return open.font;
  }
  TTF_Font* font = TTF_OpenFontIndex((bold ? bold_ : regular_).c_str(), pixels, FaceIndex(face));
  if (font != nullptr) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[key] = {font, pixels, ++gets_};
  return font;
}

void FontBook::Trim(std::size_t keep) {
  while (fonts_.size() > keep) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                   [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
    if (oldest->second.font != nullptr) TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
}

}  // namespace cavetap
