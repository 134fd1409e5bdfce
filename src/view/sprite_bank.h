// SpriteBank: where the renderer finds the game's pictures by name. Until a
// picture exists, the renderer draws a tinted placeholder with its name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "art/picture.h"

namespace cavetap {

struct SpriteImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // straight RGBA8, top row first
  // Nine-slice borders in pixels of the picture; all 0: drawn whole, at its own
  // shape, as large as its rectangle holds (a world sprite fills its size).
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A picture's size and borders, without its pixels.
struct SpriteShape {
  int width = 0;
  int height = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

class SpriteBank {
 public:
  virtual ~SpriteBank() = default;
  // The picture, or nothing when the bank has none by that name. It may be
  // called from several threads at once, for different names.
  virtual std::optional<SpriteImage> Load(const std::string& name) = 0;
  // The picture written straight into `out`, of its size (a texture's pixels);
  // false when the bank has none by that name, or none of that size.
  virtual bool LoadInto(const std::string& name, const PixelsOut& out) {
    auto image = Load(name);
    if (!image || image->width != out.width || image->height != out.height ||
        image->rgba.size() != static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4) {
      return false;
    }
    PutPixels(image->rgba.data(), out);
    return true;
  }
  // Its size and borders, or nothing; cheaper than loading it where the bank knows them.
  virtual std::optional<SpriteShape> Shape(const std::string& name) {
    auto image = Load(name);
    if (!image) return std::nullopt;
    return SpriteShape{image->width, image->height, image->left, image->top, image->right, image->bottom};
  }
  // A frame was drawn: work the bank put off until then (writing what it made) may start.
  virtual void Drawn() {}
};

}  // namespace cavetap
