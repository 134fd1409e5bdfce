// The art sheet: every character with its number and English name in a grid,
// cave by cave, then the event characters, buildings, backdrops, floors, maps,
// and the interface pieces and icons, for review in one picture.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "art/picture.h"

namespace cavetap {

struct ArtSheetLayout {
  int columns = 12;
  int cell = 150;       // width of a cell in pixels
  int thumbnail = 120;  // size of a creature or building in its cell
};

// Where each section of the sheet begins, by its title.
struct ArtSheetSection {
  std::string title;
  int top = 0;
};

// `characterNames[k]` is the English name of character k (an empty name shows none).
std::optional<Picture> MakeArtSheet(const ArtLibrary& library, const std::vector<std::string>& characterNames,
                                    std::string& error, const ArtSheetLayout& layout = {},
                                    std::vector<ArtSheetSection>* sections = nullptr);
// A rectangle of a picture (clipped to it).
Picture Crop(const Picture& picture, int x, int y, int width, int height);

}  // namespace cavetap
