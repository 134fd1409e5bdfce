// ArtLibrary: every picture of the game by its sprite name. Opening reads and
// checks the recipes (cheap); a picture is made only when it is loaded, from
// the on-disk cache when it is there, else generated and written to the cache
// under a hash of its recipe and the generator's version. Nothing is kept in
// memory between loads. Every creature also has its blink, "NAME_blink".
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/picture.h"
#include "art/recipe.h"

namespace cavetap {

class ArtLibrary {
 public:
  // A creature's name with this after it names the creature with its eyes shut (a blink).
  static constexpr std::string_view kBlinkSuffix = "_blink";

  ArtLibrary(ArtLibrary&&) noexcept;
  ArtLibrary& operator=(ArtLibrary&&) noexcept;
  ~ArtLibrary();

  struct Size {
    int width = 0, height = 0;
  };

  // Reads dataDir/art/*.jsonc. An empty cacheDir keeps no cache.
  static std::optional<ArtLibrary> Open(const std::filesystem::path& dataDir, const std::filesystem::path& cacheDir,
                                        std::string& error);
  // $XDG_CACHE_HOME/cavetap/art, else ~/.cache/cavetap/art.
  static std::filesystem::path DefaultCacheFolder();

  bool Has(std::string_view sprite) const;
  std::optional<Picture> Load(std::string_view sprite, std::string& error);
  // The picture written straight into `out`, of its natural size (a texture's
  // pixels): no copy of it is kept. False, with the reason, if it cannot be.
  bool LoadInto(std::string_view sprite, const PixelsOut& out, std::string& error);
  // Made afresh at another size, without the cache (the art sheet's thumbnails).
  std::optional<Picture> Render(std::string_view sprite, int width, int height, std::string& error) const;
  std::vector<std::string> Names() const;
  // Writes every picture as folder/NAME.png at its natural size (through the
  // cache), making them on all cores; the files are the same bytes either way.
  bool WriteAll(const std::filesystem::path& folder, std::string& error);
  // The sprite's largest drawn size in pixels ({0, 0} for an unknown name).
  Size NaturalSize(std::string_view sprite) const;
  // The nine-slice borders of the sprite (all 0 when it is not sliced).
  Picture::Slice Slice(std::string_view sprite) const;
  const art::Recipe* Find(std::string_view sprite) const;
  // From now on a picture made afresh is handed back at once and its cache
  // file is written on a thread of its own once StartCacheFiles is called (the
  // window: a first launch need not wait for the files, nor share the cores
  // with their encoding while it draws), or, without threads, between frames.
  // The library waits for them when it goes.
  void WriteCacheFilesBehind();
  // Starts writing the cache files of the pictures made so far (the view calls it once it has drawn).
  void StartCacheFiles();
  // Returns once every cache file being written behind is written.
  void WaitForCacheFiles();
  const std::vector<art::Palette>& Palettes() const { return book_.palettes; }

 private:
  // A picture and, when asked, its PNG file's bytes (the cache's, or encoded once when it is made).
  struct Made {
    Picture picture;
    std::vector<std::uint8_t> png;
  };
  ArtLibrary() = default;
  std::optional<Made> Make(const art::Recipe& recipe, bool wantFile);
  // Made from its recipe, its file (if any) written into the cache.
  std::optional<Made> MakeAfresh(const art::Recipe& recipe, const std::filesystem::path& file, bool wantFile);
  // Where the cache keeps the recipe's picture (empty without a cache).
  std::filesystem::path CacheFile(const art::Recipe& recipe) const;
  // The bytes of a cache file; nothing when there is no cache, no such file, or it cannot be read.
  static std::optional<std::vector<std::uint8_t>> CachedBytes(const std::filesystem::path& file);

  art::RecipeBook book_;
  std::filesystem::path cache_;
  // The blinks asked for so far, each made from its creature's recipe; pictures
  // are loaded on several threads at once, so the list is guarded.
  mutable std::map<std::string, art::Recipe, std::less<>> blinks_;
  mutable std::unique_ptr<std::mutex> blinksGuard_ = std::make_unique<std::mutex>();
  bool behind_ = false;
  struct Writing;  // the cache files being written behind
  std::unique_ptr<Writing> writing_;
};

}  // namespace cavetap
