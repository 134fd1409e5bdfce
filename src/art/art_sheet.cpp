/*
 * Lays out the library's pictures under titles in one tall image. MakeArtSheet first collects
 * sections of sprite names and captions, then adds up the height they need, fills the background,
 * and in a second pass renders and pastes pictures and captions from top to bottom. Both passes
 * must use the same row arithmetic, or sections would run past the bottom or leave a gap. Crop
 * cuts a rectangle out of a finished picture.
 */
#include "art/art_sheet.h"

#include <algorithm>

#include "art/painter.h"
#include "art/tiny_font.h"

namespace cavetap {
namespace {

constexpr std::uint8_t kBackground[3] = {0x24, 0x20, 0x2c};

// Blends p over the sheet with its top left corner at x0, y0, skipping pixels that fall outside.
// Adding 127 before dividing by 255 rounds to the nearest value: 200 at alpha 128 over 36 gives
// (25600 + 4572 + 127) / 255 = 118. Alpha 0 leaves the sheet's colour as it was.
void Paste(Picture& sheet, const Picture& p, int x0, int y0) {
  for (int y = 0; y < p.height; ++y) {
    const int sy = y0 + y;
    if (sy < 0 || sy >= sheet.height) continue;
    for (int x = 0; x < p.width; ++x) {
      const int sx = x0 + x;
      if (sx < 0 || sx >= sheet.width) continue;
      const std::uint8_t* s = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
      std::uint8_t* d = &sheet.rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(sheet.width) + static_cast<std::size_t>(sx)) * 4];
      const unsigned a = s[3];
      for (int i = 0; i < 3; ++i) d[i] = static_cast<std::uint8_t>((s[i] * a + d[i] * (255u - a) + 127u) / 255u);
      d[3] = 255;
    }
  }
}

// A caption as a picture of its own, `height` pixels high.
Picture Caption(const std::string& text, int width, int height, art::Rgb colour) {
  art::Canvas canvas(width, height);
  const float unitsHigh = canvas.unitsHigh();
  const float cell = unitsHigh * 0.8f;
  float size = cell;
  const float room = 98.0f;
  // The canvas is 100 units wide and the text may take 98. Width grows in step with size, so a
  // text 20 units wide at size 1 is brought down to size 4.9 when it would not fit.
  if (art::TextWidth(text, size) > room) size = room / art::TextWidth(text, 1.0f);
  art::DrawText(canvas, text, {(100.0f - art::TextWidth(text, size)) / 2, (unitsHigh - size) / 2}, size, colour);
  return canvas.Finish();
}

// sprites and captions run in parallel: the caption at an index belongs to the sprite at that
// index.
struct Section {
  std::string title;
  std::vector<std::string> sprites;
  std::vector<std::string> captions;
  int width, height;  // of each picture in the cell
};

}  // namespace

std::optional<Picture> MakeArtSheet(const ArtLibrary& library, const std::vector<std::string>& names, std::string& error,
                                    const ArtSheetLayout& layout, std::vector<ArtSheetSection>* where) {
  std::vector<Section> sections;
  const auto& palettes = library.Palettes();
  // Characters, cave by cave, as their recipes say.
  std::vector<std::vector<int>> byCave(9);
  // Character numbers must run from 0 without a gap, since counting stops at the first one
  // missing. Caves count from 1 to 9, so a character of cave 3 goes into byCave[2].
  for (int k = 0; library.Has("character_" + std::to_string(k)); ++k) {
    byCave[static_cast<std::size_t>(library.Find("character_" + std::to_string(k))->cave - 1)].push_back(k);
  }
  for (int cave = 0; cave < 9; ++cave) {
    Section s{"CAVE " + std::to_string(cave + 1) + "  " + palettes[static_cast<std::size_t>(cave)].name, {}, {}, layout.thumbnail,
              layout.thumbnail};
    for (int k : byCave[static_cast<std::size_t>(cave)]) {
      s.sprites.push_back("character_" + std::to_string(k));
      s.captions.push_back(std::to_string(k) + " " + (static_cast<std::size_t>(k) < names.size() ? names[static_cast<std::size_t>(k)] : ""));
    }
    sections.push_back(s);
  }
  const auto group = [&](const std::string& title, const std::string& prefix, int w, int h) {
    Section s{title, {}, {}, w, h};
    for (const std::string& name : library.Names()) {
      if (name.rfind(prefix, 0) == 0) s.sprites.push_back(name), s.captions.push_back(name);
    }
    // Shorter names come first, so that numbers sort by value: "event_2" stands before "event_10",
    // which plain text order would reverse. The captions are copied again afterwards to match the
    // new order.
    std::stable_sort(s.sprites.begin(), s.sprites.end(), [&](const std::string& a, const std::string& b) {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    s.captions = s.sprites;
    if (!s.sprites.empty()) sections.push_back(s);
  };
  group("EVENT CHARACTERS", "event_", layout.thumbnail, layout.thumbnail);
  group("BUILDINGS", "building_", layout.thumbnail, layout.thumbnail);
  // Multiplying before dividing keeps the integer result close: with the default cell of 150, a
  // backdrop gets 140 by 248 pixels and a floor 140 by 77.
  group("BACKDROPS", "backdrop_", layout.cell - 10, (layout.cell - 10) * 16 / 9);
  group("FLOORS", "floor_", layout.cell - 10, (layout.cell - 10) * 5 / 9);
  group("MAPS", "map", layout.thumbnail, layout.thumbnail);
  // Everything else: the interface, icons and effects, each at a thumbnail of its own shape.
  Section rest{"INTERFACE, ICONS AND EFFECTS", {}, {}, layout.thumbnail, layout.thumbnail};
  for (const std::string& name : library.Names()) {
    // These prefixes must match the groups above and the characters' names. A prefix missing here
    // would show its sprites twice; one with no group would drop them from the sheet.
    const bool shown = name.rfind("character_", 0) == 0 || name.rfind("event_", 0) == 0 || name.rfind("building_", 0) == 0 ||
                       name.rfind("backdrop_", 0) == 0 || name.rfind("floor_", 0) == 0 || name.rfind("map", 0) == 0;
    if (!shown) rest.sprites.push_back(name), rest.captions.push_back(name);
  }
  sections.push_back(rest);

  const int captionHeight = 16, titleHeight = 44, pad = 8;
  int height = pad;
  for (const Section& s : sections) {
    // Rounds up to whole rows: 13 sprites in 12 columns give (13 + 11) / 12 = 2, and an empty
    // section gives 0, leaving just its title.
    const int rows = (static_cast<int>(s.sprites.size()) + layout.columns - 1) / layout.columns;
    height += titleHeight + rows * (s.height + captionHeight + pad);
  }
  Picture sheet;
  sheet.width = layout.columns * layout.cell;
  sheet.height = height;
  sheet.rgba.resize(static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height) * 4);
  // The background goes in first because Paste blends with what is already there.
  for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) {
    sheet.rgba[i] = kBackground[0], sheet.rgba[i + 1] = kBackground[1], sheet.rgba[i + 2] = kBackground[2], sheet.rgba[i + 3] = 255;
  }
  int y = pad;
  for (const Section& s : sections) {
    if (where != nullptr) where->push_back({s.title, y});
    Paste(sheet, Caption(s.title, 900, 30, {0.98f, 0.86f, 0.45f}), 10, y + 8);
    y += titleHeight;
    for (std::size_t i = 0; i < s.sprites.size(); ++i) {
      const int col = static_cast<int>(i) % layout.columns;
      const int row = static_cast<int>(i) / layout.columns;
      const int x = col * layout.cell;
      const int top = y + row * (s.height + captionHeight + pad);
      // Keep the picture's own shape inside the cell.
      const ArtLibrary::Size natural = library.NaturalSize(s.sprites[i]);
      int w = s.width, h = s.height;
      // Compares the two shapes by cross-multiplying, then shrinks the side that has room to
      // spare. A 200 by 100 picture in a 120 by 120 space becomes 120 by 60, a 100 by 200 one 60
      // by 120. The floor of 8 pixels keeps very thin pictures visible.
      if (natural.width * h > natural.height * w) h = std::max(8, w * natural.height / natural.width);
      else w = std::max(8, h * natural.width / natural.height);
      auto picture = library.Render(s.sprites[i], w, h, error);
      if (!picture) return std::nullopt;
      Paste(sheet, *picture, x + (layout.cell - w) / 2, top + (s.height - h) / 2);
      Paste(sheet, Caption(s.captions[i], layout.cell - 4, captionHeight - 2, {0.92f, 0.92f, 0.95f}), x + 2, top + s.height + 1);
    }
    const int rows = (static_cast<int>(s.sprites.size()) + layout.columns - 1) / layout.columns;
    y += rows * (s.height + captionHeight + pad);
  }
  return sheet;
}

Picture Crop(const Picture& picture, int x, int y, int width, int height) {
  Picture out;
  // Clamping the corner first keeps the remaining width and height from going negative. At x 90 of
  // a picture 100 wide, a width of 30 is cut to 10.
  x = std::clamp(x, 0, picture.width);
  y = std::clamp(y, 0, picture.height);
  out.width = std::min(width, picture.width - x);
  out.height = std::min(height, picture.height - y);
  for (int row = 0; row < out.height; ++row) {
    const auto* from = &picture.rgba[(static_cast<std::size_t>(y + row) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x)) * 4];
    out.rgba.insert(out.rgba.end(), from, from + static_cast<std::size_t>(out.width) * 4);
  }
  return out;
}

}  // namespace cavetap
