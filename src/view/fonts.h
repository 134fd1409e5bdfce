// FontBook: the game's fonts, Noto Sans CJK from Debian's fonts-noto-cjk. One
// collection file holds every face; the face is picked per language so that
// Han characters take the forms their readers expect (Japanese, Korean,
// Traditional Chinese), and the Latin and Cyrillic languages use the default
// face. A face opens lazily, once for every pixel size (an open face of these
// collections holds megabytes of tables), and is set to the size asked for at
// each Get; Trim closes all but the few used last, so a language's faces stay
// open only while it is shown. Each collection file is mapped into memory once
// and every face read from the mapping, so that opening a face and loading its
// glyphs copy from memory rather than reading the file piece by piece.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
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
  // It keeps that size until the next Get of the same face and weight: use
  // it before asking for another size. Threads may get fonts at once as long
  // as no two use the same face and weight.
  TTF_Font* Get(FontFace face, bool bold, int pixels);
  // Faces open (a face and weight, at whatever size).
  std::size_t openCount() const;
  // Closes the faces used longest ago beyond the `keep` used last. Fonts got
  // before the call may be closed by it: call it between drawings only.
  void Trim(std::size_t keep = kFontsKept);

 private:
  class MappedFile;
  FontBook(std::filesystem::path regular, std::filesystem::path bold);
  TTF_Font* OpenFace(FontFace face, bool bold, int pixels);

  std::filesystem::path regular_;
  std::filesystem::path bold_;
  std::shared_ptr<MappedFile> regularFile_;  // mapped at the first face of its weight
  std::shared_ptr<MappedFile> boldFile_;
  struct OpenFont {
    TTF_Font* font = nullptr;
    int pixels = 0;  // the size it is set to
    std::uint64_t used = 0;
  };
  std::map<std::pair<FontFace, bool>, OpenFont> fonts_;  // a slot's place stays while others come and go
  std::uint64_t gets_ = 0;
  std::unique_ptr<std::mutex> mutex_;  // over fonts_ and gets_
};

}  // namespace cavetap
