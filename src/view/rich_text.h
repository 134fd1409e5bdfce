// Rich text: the markup a label may carry (<size=N>, <color=#RRGGBB>,
// <color=#RRGGBBAA>, <b>, their closing tags, and line breaks), parsed into
// runs of one style, then laid out in a box with word wrap and alignment and
// drawn into a picture. Text that is not a known tag is shown as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "toolkit/label.h"

struct SDL_Surface;

namespace cavetap {

class FontBook;
enum class FontFace;

struct TextRun {
  std::string text;  // no line breaks inside; a break is a run of its own with `lineBreak`
  float size = 30;
  Color color{};
  bool bold = false;
  bool lineBreak = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

std::vector<TextRun> ParseRichText(std::string_view text, float size, Color color);

struct TextStyle {
  FontFace face;
  float scale = 1;  // output pixels per size unit
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  bool wrap = true;
  float boxWidth = 0;  // output pixels; 0: no wrapping
  float boxHeight = 0;
  // Text too big for the box shrinks, until its smallest run is this size (output pixels); 0: never.
  float minSize = 0;
};

// The text drawn into a new ARGB picture as big as the box (at least one
// pixel), or null when the text is empty. Text that does not fit is drawn
// smaller, down to `minSize`; text that still does not fit makes the picture
// bigger than the box, so that no letter loses its top.
SDL_Surface* RenderRichText(FontBook& fonts, const std::vector<TextRun>& runs, const TextStyle& style);

// Readies the fonts for RenderRichText of `runs` in `face` at the runs' own
// sizes: each face and weight is opened and the runs' text drawn once, so
// that the font library keeps their glyphs; the text is then set without
// loading them. Returns how many characters were drawn.
std::size_t DrawGlyphsAhead(FontBook& fonts, const std::vector<TextRun>& runs, FontFace face);

// How RenderRichText sets the text: each line's characters without the
// markup (its trailing spaces kept), and the scale it draws them at, which is
// less than the style's when the text was made smaller to fit. Breaks follow
// the rules of the face's script (see view/line_breaks.h).
struct SetText {
  std::vector<std::string> lines;
  std::vector<bool> broken;  // per line: it ends at a line break of the text
  float scale = 1;
};
SetText SetLines(FontBook& fonts, const std::vector<TextRun>& runs, const TextStyle& style);

}  // namespace cavetap
