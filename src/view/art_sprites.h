// ArtSprites: the game's pictures from the art library, for the renderer. A
// name the library does not know stays a placeholder; a picture that cannot
// be made is written to the log once and stays a placeholder too.
#pragma once

#include <set>
#include <string>

#include "art/art_library.h"
#include "view/sprite_bank.h"

namespace cavetap {

class Log;

class ArtSprites final : public SpriteBank {
 public:
  // The library writes the cache files of pictures it makes behind (on threads of their own once the frame
  // they were made for is drawn, or between frames).
  ArtSprites(ArtLibrary library, Log* log) : library_(std::move(library)), log_(log) {
    library_.WriteCacheFilesBehind();
  }

  std::optional<SpriteImage> Load(const std::string& name) override;
  bool LoadInto(const std::string& name, const PixelsOut& out) override;
  std::optional<SpriteShape> Shape(const std::string& name) override;
  // The cache files of the pictures made for the frame are written once it is drawn.
  void Drawn() override { library_.StartCacheFiles(); }
  // Where a picture that cannot be made is written from now on (none: nowhere).
  void SetLog(Log* log) { log_ = log; }

 private:
  ArtLibrary library_;
  Log* log_;
};

}  // namespace cavetap
