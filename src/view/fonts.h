// FontBook: the game's fonts, Noto Sans CJK from Debian's fonts-noto-cjk. One
// collection file holds every face; the face is picked per language so that
// Han characters take the forms their readers expect (Japanese, Korean,
// Traditional Chinese), and the Latin and Cyrillic languages use the default
// face. Fonts open lazily at each pixel size asked for; Trim closes all but
// the few used last, so a language's faces stay open only while it is shown.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <cstdint>

#include "view/view_constants.h"

typedef struct _TTF_Font TTF_Font;

namespace cavetap {

enum class FontFace { Default, Japanese, Korean, TraditionalChinese };

// The face for a language index (0 English ... 9 Indonesian).
FontFace FaceForLanguage(int language);
// The face for a language code of data/lang ("ko", "zh-Hant", ...).
std::optional<FontFace> FaceForCode(std::string_view code);

class FontBook {
 public:
  // Finds the regular and bold collections (through $CAVETAP_FONT_DIR, else
  // Debian's place); nothing, with a message naming the package, if missing.
  static std::optional<FontBook> Open(std::string& error);
  FontBook(FontBook&& other) noexcept;
  FontBook& operator=(FontBook&&) = delete;
  FontBook(const FontBook&) = delete;
  ~FontBook();

  // The font at a pixel size (at least 1); null only if the file went away.
  TTF_Font* Get(FontFace face, bool bold, int pixels);
  std::size_t openCount() const { return fonts_.size(); }
  // Closes the fonts used longest ago beyond the `keep` used last. Fonts got
  // before the call may be closed by it: call it between drawings only.
  void Trim(std::size_t keep = kFontsKept);

 private:
  FontBook(std::filesystem::path regular, std::filesystem::path bold);

  std::filesystem::path regular_;
  std::filesystem::path bold_;
  struct OpenFont {
    TTF_Font* font = nullptr;
    std::uint64_t used = 0;
  };
  std::map<std::tuple<FontFace, bool, int>, OpenFont> fonts_;
  std::uint64_t gets_ = 0;
};

}  // namespace cavetap
