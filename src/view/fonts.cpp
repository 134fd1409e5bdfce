#include "view/fonts.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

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

// The font library is one for the whole program: opening and closing faces
// change its lists, so they take this lock; a face open is used by one thread
// at a time without it.
std::mutex& FreeTypeLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

// A font file mapped read-only for as long as a face may read from it.
class FontBook::MappedFile {
 public:
  // Nothing when the file cannot be mapped; the faces are then read from the file itself.
  static std::shared_ptr<MappedFile> Map(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    void* bytes = MAP_FAILED;
    if (::fstat(descriptor, &status) == 0 && status.st_size > 0) {
      bytes = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    }
    ::close(descriptor);
    if (bytes == MAP_FAILED) return nullptr;
    return std::shared_ptr<MappedFile>(new MappedFile(bytes, static_cast<std::size_t>(status.st_size)));
  }
  ~MappedFile() { ::munmap(bytes_, size_); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  // A new stream over the whole file, freed by the face that takes it.
  SDL_RWops* Stream() const {
    return size_ <= static_cast<std::size_t>(INT32_MAX) ? SDL_RWFromConstMem(bytes_, static_cast<int>(size_)) : nullptr;
  }

 private:
  MappedFile(void* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  void* bytes_;
  std::size_t size_;
};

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
    : regular_(std::move(regular)), bold_(std::move(bold)), mutex_(std::make_unique<std::mutex>()) {}

FontBook::FontBook(FontBook&& other) noexcept
    : regular_(std::move(other.regular_)),
      bold_(std::move(other.bold_)),
      regularFile_(std::move(other.regularFile_)),
      boldFile_(std::move(other.boldFile_)),
      fonts_(std::move(other.fonts_)),
      mutex_(std::make_unique<std::mutex>()) {
  other.fonts_.clear();
}

FontBook::~FontBook() {
  const std::lock_guard<std::mutex> library(FreeTypeLock());
  for (auto& [key, open] : fonts_) {
    if (open.font != nullptr) TTF_CloseFont(open.font);
  }
}

std::size_t FontBook::openCount() const {
  const std::lock_guard<std::mutex> lock(*mutex_);
  return fonts_.size();
}

TTF_Font* FontBook::Get(FontFace face, bool bold, int pixels) {
  if (pixels < 1) pixels = 1;
  const auto key = std::make_pair(face, bold);
  OpenFont* open = nullptr;
  {
    // The slot is found or made under the lock; a face and weight is used by one thread at a time,
    // so what follows touches this slot alone.
    const std::lock_guard<std::mutex> lock(*mutex_);
    open = &fonts_.try_emplace(key).first->second;
    open->used = ++gets_;
  }
  if (open->font == nullptr) {
    if (open->pixels != 0) return nullptr;  // it could not be opened (pixels is 0 only in a new slot)
    open->font = OpenFace(face, bold, pixels);
    open->pixels = pixels;
    if (open->font != nullptr) TTF_SetFontHinting(open->font, TTF_HINTING_LIGHT);
    return open->font;
  }
  if (open->pixels != pixels) {
    // Set as an opening at that size sets it; the glyphs cached at the old size go.
    if (TTF_SetFontSize(open->font, pixels) != 0) {
      {
        const std::lock_guard<std::mutex> library(FreeTypeLock());
        TTF_CloseFont(open->font);
      }
      open->font = OpenFace(face, bold, pixels);
      if (open->font != nullptr) TTF_SetFontHinting(open->font, TTF_HINTING_LIGHT);
    }
    open->pixels = pixels;
  }
  return open->font;
}

TTF_Font* FontBook::OpenFace(FontFace face, bool bold, int pixels) {
  const std::filesystem::path& path = bold ? bold_ : regular_;
  std::shared_ptr<MappedFile>& mapped = bold ? boldFile_ : regularFile_;
  // Faces open and close one at a time: they share the font library's lists.
  const std::lock_guard<std::mutex> library(FreeTypeLock());
  if (mapped == nullptr) mapped = MappedFile::Map(path);
  if (mapped != nullptr) {
    if (SDL_RWops* stream = mapped->Stream()) {
      // The face frees the stream when it closes; the mapping outlives every face.
      if (TTF_Font* font = TTF_OpenFontIndexRW(stream, 1, pixels, FaceIndex(face))) return font;
    }
  }
  return TTF_OpenFontIndex(path.c_str(), pixels, FaceIndex(face));
}

void FontBook::Trim(std::size_t keep) {
  const std::lock_guard<std::mutex> lock(*mutex_);
  const std::lock_guard<std::mutex> library(FreeTypeLock());
  while (fonts_.size() > keep) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                   [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
    if (oldest->second.font != nullptr) TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
}

}  // namespace cavetap
