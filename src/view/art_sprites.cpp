/*
 * Hands out the library's pictures as an owned image, as pixels written through the caller's
 * PixelsOut, or as measurements alone. A name the library does not have fails without a word,
 * while a known picture that cannot be made also leaves a warning when there is a log.
 */
#include "view/art_sprites.h"

#include "engine/log.h"

namespace cavetap {

std::optional<SpriteImage> ArtSprites::Load(const std::string& name) {
  if (!library_.Has(name)) return std::nullopt;
  std::string error;
  auto picture = library_.Load(name, error);
  if (!picture) {
    if (log_ != nullptr) log_->Warning("The picture " + name + " cannot be made: " + error);
    return std::nullopt;
  }
  SpriteImage image;
  image.width = picture->width;
  image.height = picture->height;
  // Moved to spare a copy of the pixels; the slice read below is a separate field and stays
  // intact.
  image.rgba = std::move(picture->rgba);
  image.left = picture->slice.left;
  image.top = picture->slice.top;
  image.right = picture->slice.right;
  image.bottom = picture->slice.bottom;
  return image;
}

bool ArtSprites::LoadInto(const std::string& name, const PixelsOut& out) {
  if (!library_.Has(name)) return false;
  std::string error;
  if (library_.LoadInto(name, out, error)) return true;
  if (log_ != nullptr) log_->Warning("The picture " + name + " cannot be made: " + error);
  return false;
}

std::optional<SpriteShape> ArtSprites::Shape(const std::string& name) {
  if (!library_.Has(name)) return std::nullopt;
  const auto size = library_.NaturalSize(name);
  const auto slice = library_.Slice(name);
  return SpriteShape{size.width, size.height, slice.left, slice.top, slice.right, slice.bottom};
}

}  // namespace cavetap
