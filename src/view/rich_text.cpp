#include "view/rich_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "view/fonts.h"
#include "view/line_breaks.h"

namespace cavetap {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> ParseHexColor(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  std::uint8_t channels[4] = {255, 255, 255, 255};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<float> ParseSize(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  float value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<float>(c - '0');
  }
  return value;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, float size, Color color) {
  std::vector<TextRun> runs;
  std::vector<float> sizes{size};
  std::vector<Color> colors{color};
  int bold = 0;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    runs.push_back({std::move(pending), sizes.back(), colors.back(), bold > 0, false});
    pending.clear();
  };
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n') {
      flush();
      runs.push_back({"", sizes.back(), colors.back(), bold > 0, true});
      ++at;
      continue;
    }
    if (c == '<') {
      const std::size_t close = text.find('>', at);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(at + 1, close - at - 1);
        bool known = true;
        if (tag == "b") {
          flush();
          ++bold;
        } else if (tag == "/b") {
          flush();
          if (bold > 0) --bold;
        } else if (tag.starts_with("size=")) {
          const auto value = ParseSize(tag.substr(5));
          if (value) {
            flush();
            sizes.push_back(*value);
          } else {
            known = false;
          }
        } else if (tag == "/size") {
          flush();
          if (sizes.size() > 1) sizes.pop_back();
        } else if (tag.starts_with("color=#")) {
          const auto value = ParseHexColor(tag.substr(7));
          if (value) {
            flush();
            // The tag's colour replaces the label's, keeping the label's own fade.
            Color tinted = *value;
            tinted.a = static_cast<std::uint8_t>(tinted.a * color.a / 255);
            colors.push_back(tinted);
          } else {
            known = false;
          }
        } else if (tag == "/color") {
          flush();
          if (colors.size() > 1) colors.pop_back();
        } else {
          known = false;
        }
        if (known) {
          at = close + 1;
          continue;
        }
      }
    }
    pending += c;
    ++at;
  }
  flush();
  return runs;
}

namespace {

// A part of a piece in one run.
struct Fragment {
  std::string text;
  std::size_t run;
  int width = 0;
  std::size_t ink = 0;  // its bytes before the piece's trailing spaces
};

// A piece that cannot be broken: a word with its trailing spaces, one
// character of a script written without spaces, or a syllable of a word that
// breaks only when it is wider than a line. Its text may change style inside.
struct Piece {
  std::vector<Fragment> fragments;
  int width = 0;             // with the trailing spaces
  int inkWidth = 0;          // without them
  bool breakBefore = false;  // a line break comes before this piece
  bool withinWord = false;   // it goes on the word of the piece before
};

int TextWidth(TTF_Font* font, const std::string& text) {
  if (font == nullptr || text.empty()) return 0;
  int width = 0, height = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
  return width;
}

// Lays glyph coverage (the alpha of `glyphs`) in `color` over `picture`,
// both in straight alpha, so the edges keep the text's own colour.
void Compose(SDL_Surface& picture, SDL_Surface& glyphs, int left, int top, Color color) {
  // The font library draws in this format already; anything else is converted first.
  SDL_Surface* converted = nullptr;
  if (glyphs.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&glyphs)) {
    converted = SDL_ConvertSurfaceFormat(&glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    if (converted == nullptr) return;
  }
  const SDL_Surface& coverage = converted != nullptr ? *converted : glyphs;
  const int firstRow = std::max(0, -top), lastRow = std::min(coverage.h, picture.h - top);
  const int firstColumn = std::max(0, -left), lastColumn = std::min(coverage.w, picture.w - left);
  const std::uint32_t rgb = (static_cast<std::uint32_t>(color.r) << 16) | (static_cast<std::uint32_t>(color.g) << 8) | color.b;
  for (int row = firstRow; row < lastRow; ++row) {
    const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(coverage.pixels) +
                                                              row * coverage.pitch);
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture.pixels) + (top + row) * picture.pitch) +
               left;
    for (int column = firstColumn; column < lastColumn; ++column) {
      const std::uint32_t sourceAlpha = ((from[column] >> 24) * color.a + 127) / 255;
      if (sourceAlpha == 0) continue;
      const std::uint32_t under = to[column];
      const std::uint32_t underAlpha = under >> 24;
      const std::uint32_t keep = underAlpha * (255 - sourceAlpha) / 255;
      if (keep == 0) {
        // Nothing of what lies under shows: the text's own colour at its cover (the blend below gives the same).
        to[column] = (sourceAlpha << 24) | rgb;
        continue;
      }
      const std::uint32_t alpha = sourceAlpha + keep;
      auto channel = [&](std::uint32_t source, int shift) {
        const std::uint32_t below = (under >> shift) & 0xFF;
        return (source * sourceAlpha + below * keep + alpha / 2) / alpha;
      };
      to[column] = (alpha << 24) | (channel(color.r, 16) << 16) | (channel(color.g, 8) << 8) | channel(color.b, 0);
    }
  }
  if (converted != nullptr) SDL_FreeSurface(converted);
}

struct Line {
  std::vector<std::size_t> pieces;
  int width = 0;
  int ascent = 0;
  int descent = 0;
};

// The runs cut into pieces and filled into lines at one scale.
struct Layout {
  std::vector<Piece> pieces;
  std::vector<Line> lines;
  int textWidth = 0;
  int textHeight = 0;
  bool anyText = false;
};

// The language whose line-breaking rules a face's text follows.
std::string_view LanguageOf(FontFace face) {
  switch (face) {
    case FontFace::Japanese: return "ja";
    case FontFace::Korean: return "ko";
    case FontFace::TraditionalChinese: return "zh-Hant";
    case FontFace::Default: break;
  }
  return "";
}

constexpr std::string_view kIdeographicSpace = "\u3000";

// The runs cut into pieces where a line may break, not yet measured.
std::vector<Piece> CutIntoPieces(const std::vector<TextRun>& runs, std::string_view language) {
  // The breaks are found in the whole text, so that a change of style is no break.
  std::string flat;
  std::vector<std::size_t> starts;
  for (const TextRun& run : runs) {
    starts.push_back(flat.size());
    flat += run.lineBreak ? std::string_view("\n") : std::string_view(run.text);
  }
  const std::vector<LineBreak> breaks = FindLineBreaks(flat, language);
  std::vector<Piece> pieces;
  bool breakNext = false;
  bool withinWord = false;
  bool open = false;  // the last piece goes on into the next run
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    if (run.lineBreak) {
      if (breakNext) pieces.push_back({{{"", r, 0, 0}}, 0, 0, true, false});  // an empty line keeps its height
      breakNext = true;
      withinWord = open = false;
      continue;
    }
    const std::string_view text = run.text;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = at;
      LineBreak after = LineBreak::None;
      while (end < text.size() && after == LineBreak::None) after = breaks[starts[r] + end++];
      if (!open) {
        pieces.push_back({{}, 0, 0, breakNext, withinWord});
        breakNext = false;
      }
      pieces.back().fragments.push_back({std::string(text.substr(at, end - at)), r, 0, 0});
      open = after == LineBreak::None;
      withinWord = after == LineBreak::WithinWord;
      breakNext = breakNext || after == LineBreak::Required;
      at = end;
    }
  }
  if (breakNext) pieces.push_back({{{"", runs.size() - 1, 0, 0}}, 0, 0, true, false});
  // The trailing spaces of a piece take room but no ink.
  for (Piece& piece : pieces) {
    bool trailing = true;
    for (auto fragment = piece.fragments.rbegin(); fragment != piece.fragments.rend(); ++fragment) {
      std::size_t ink = fragment->text.size();
      if (trailing) {
        while (ink > 0) {
          if (fragment->text[ink - 1] == ' ') {
            --ink;
          } else if (std::string_view(fragment->text).substr(0, ink).ends_with(kIdeographicSpace)) {
            ink -= kIdeographicSpace.size();
          } else {
            break;
          }
        }
        trailing = ink == 0;
      }
      fragment->ink = ink;
    }
  }
  return pieces;
}

// A line's width (its last piece's trailing spaces left out) and its height.
template <typename FontOf>
void Measure(Line& line, const Layout& layout, const FontOf& fontOf) {
  line.width = line.ascent = line.descent = 0;
  for (std::size_t i = 0; i < line.pieces.size(); ++i) {
    const Piece& piece = layout.pieces[line.pieces[i]];
    line.width += i + 1 < line.pieces.size() ? piece.width : piece.inkWidth;
    for (const Fragment& fragment : piece.fragments) {
      if (TTF_Font* font = fontOf(fragment.run)) {
        line.ascent = std::max(line.ascent, TTF_FontAscent(font));
        line.descent = std::max(line.descent, -TTF_FontDescent(font));
      }
    }
  }
}

// A paragraph's last line never holds one short piece alone ("す。", "it."):
// the piece before comes down to keep it company, where both fit.
template <typename FontOf>
void KeepLastLinesCompany(Layout& layout, int limit, const FontOf& fontOf) {
  std::vector<Line>& lines = layout.lines;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    Line& last = lines[i];
    Line& before = lines[i - 1];
    const bool endsParagraph = i + 1 == lines.size() || lines[i + 1].pieces.empty() ||
                               layout.pieces[lines[i + 1].pieces.front()].breakBefore;
    if (!endsParagraph || last.pieces.size() != 1 || before.pieces.size() < 3) continue;
    const Piece& alone = layout.pieces[last.pieces.front()];
    const Piece& moving = layout.pieces[before.pieces.back()];
    if (alone.breakBefore || moving.withinWord || alone.inkWidth * 4 > limit) continue;
    if (moving.width + alone.inkWidth > limit) continue;
    last.pieces.insert(last.pieces.begin(), before.pieces.back());
    before.pieces.pop_back();
    Measure(before, layout, fontOf);
    Measure(last, layout, fontOf);
  }
}

Layout LayOut(FontBook& fonts, const std::vector<TextRun>& runs, const std::vector<Piece>& cut,
              const TextStyle& style, float scale) {
  auto fontOf = [&](const TextRun& run) {
    return fonts.Get(style.face, run.bold, static_cast<int>(std::lround(run.size * scale)));
  };
  Layout layout;
  layout.pieces = cut;
  std::vector<Piece>& pieces = layout.pieces;
  for (Piece& piece : pieces) {
    for (Fragment& fragment : piece.fragments) {
      TTF_Font* font = fontOf(runs[fragment.run]);
      fragment.width = TextWidth(font, fragment.text);
      const int ink = fragment.ink == fragment.text.size() ? fragment.width
                                                            : TextWidth(font, fragment.text.substr(0, fragment.ink));
      if (fragment.ink > 0) piece.inkWidth = piece.width + ink;
      piece.width += fragment.width;
      layout.anyText = layout.anyText || fragment.ink > 0;
    }
  }
  if (!layout.anyText) return layout;

  // Fill lines, a word at a time: a word wider than the line breaks inside only then.
  const int limit = style.wrap && style.boxWidth > 0 ? static_cast<int>(style.boxWidth) : 0;
  std::vector<Line>& lines = layout.lines;
  lines.emplace_back();
  int widthWithSpaces = 0;
  auto place = [&](std::size_t index) {
    const Piece& piece = pieces[index];
    Line& line = lines.back();
    line.pieces.push_back(index);
    line.width = widthWithSpaces + piece.inkWidth;
    widthWithSpaces += piece.width;
    for (const Fragment& fragment : piece.fragments) {
      if (TTF_Font* font = fontOf(runs[fragment.run])) {
        line.ascent = std::max(line.ascent, TTF_FontAscent(font));
        line.descent = std::max(line.descent, -TTF_FontDescent(font));
      }
    }
  };
  auto newLine = [&] {
    lines.emplace_back();
    widthWithSpaces = 0;
  };
  std::size_t word = 0;
  while (word < pieces.size()) {
    std::size_t wordEnd = word + 1;
    int wordWidth = pieces[word].inkWidth, before = pieces[word].width;
    while (wordEnd < pieces.size() && pieces[wordEnd].withinWord && !pieces[wordEnd].breakBefore) {
      wordWidth = before + pieces[wordEnd].inkWidth;
      before += pieces[wordEnd++].width;
    }
    if (pieces[word].breakBefore) {
      if (word > 0) newLine();
    } else if (limit > 0 && !lines.back().pieces.empty() && widthWithSpaces + wordWidth > limit) {
      newLine();
    }
    place(word);
    for (std::size_t i = word + 1; i < wordEnd; ++i) {
      if (limit > 0 && widthWithSpaces + pieces[i].inkWidth > limit) newLine();
      place(i);
    }
    word = wordEnd;
  }
  if (limit > 0) KeepLastLinesCompany(layout, limit, [&](std::size_t run) { return fontOf(runs[run]); });
  for (const Line& line : lines) {
    layout.textHeight += line.ascent + line.descent;
    layout.textWidth = std::max(layout.textWidth, line.width);
  }
  return layout;
}

// The text laid out at the scale it is drawn at: smaller when it does not fit its box.
Layout FittedLayout(FontBook& fonts, const std::vector<TextRun>& runs, const TextStyle& style, float& scale) {
  // Text that does not fit its box is made smaller, down to the smallest size.
  float least = 0;
  for (const TextRun& run : runs) {
    if (!run.lineBreak && !run.text.empty()) least = least == 0 ? run.size : std::min(least, run.size);
  }
  // No run goes below the smallest size, nor grows.
  const float smallest = least > 0 ? std::min(style.scale, style.minSize / least) : style.scale;
  scale = style.scale;
  const std::vector<Piece> cut = CutIntoPieces(runs, LanguageOf(style.face));
  Layout layout = LayOut(fonts, runs, cut, style, scale);
  if (!layout.anyText) return layout;
  auto fits = [&](const Layout& laid) {
    return (style.boxHeight <= 0 || static_cast<float>(laid.textHeight) <= style.boxHeight) &&
           (style.boxWidth <= 0 || static_cast<float>(laid.textWidth) <= style.boxWidth);
  };
  while (!fits(layout) && scale > smallest) {
    scale = std::max(smallest, scale * 0.92f);
    layout = LayOut(fonts, runs, cut, style, scale);
  }
  return layout;
}

}  // namespace

std::size_t DrawGlyphsAhead(FontBook& fonts, const std::vector<TextRun>& runs, FontFace face) {
  std::size_t drawn = 0;
  for (const TextRun& run : runs) {
    if (run.lineBreak || run.text.empty()) continue;
    TTF_Font* font = fonts.Get(face, run.bold, static_cast<int>(std::lround(run.size)));
    if (font == nullptr) continue;
    if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255})) {
      SDL_FreeSurface(glyphs);
    }
    // Its characters: the bytes that do not go on one before.
    drawn += static_cast<std::size_t>(std::count_if(run.text.begin(), run.text.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
  }
  return drawn;
}

SetText SetLines(FontBook& fonts, const std::vector<TextRun>& runs, const TextStyle& style) {
  SetText set;
  const Layout layout = FittedLayout(fonts, runs, style, set.scale);
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const Line& line = layout.lines[i];
    const bool broken = i + 1 < layout.lines.size() && !layout.lines[i + 1].pieces.empty() &&
                        layout.pieces[layout.lines[i + 1].pieces.front()].breakBefore;
    set.broken.push_back(broken);
    std::string& text = set.lines.emplace_back();
    for (const std::size_t index : line.pieces) {
      for (const Fragment& fragment : layout.pieces[index].fragments) text += fragment.text;
    }
  }
  return set;
}

SDL_Surface* RenderRichText(FontBook& fonts, const std::vector<TextRun>& runs, const TextStyle& style) {
  float scale = 1;
  const Layout layout = FittedLayout(fonts, runs, style, scale);
  if (!layout.anyText) return nullptr;
  auto fontOf = [&](const TextRun& run) {
    return fonts.Get(style.face, run.bold, static_cast<int>(std::lround(run.size * scale)));
  };
  const std::vector<Piece>& pieces = layout.pieces;
  const std::vector<Line>& lines = layout.lines;
  const int textHeight = layout.textHeight;
  // Text still too big at the smallest size overflows its box rather than losing its edges.
  const int width = std::max({1, static_cast<int>(std::ceil(style.boxWidth)), layout.textWidth});
  const int height = std::max({1, static_cast<int>(std::ceil(style.boxHeight)), textHeight});
  // A new picture is clear already.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (picture == nullptr) return nullptr;

  int y = 0;
  if (style.vertical == VerticalAlign::Middle) y = (height - textHeight) / 2;
  if (style.vertical == VerticalAlign::Bottom) y = height - textHeight;
  for (const Line& line : lines) {
    int x = 0;
    if (style.horizontal == HorizontalAlign::Center) x = (width - line.width) / 2;
    if (style.horizontal == HorizontalAlign::Right) x = width - line.width;
    const int baseline = y + line.ascent;
    for (const std::size_t index : line.pieces) {
      for (const Fragment& fragment : pieces[index].fragments) {
        const TextRun& run = runs[fragment.run];
        TTF_Font* font = fontOf(run);
        if (font != nullptr && !fragment.text.empty()) {
          const SDL_Color white{255, 255, 255, 255};
          if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, fragment.text.c_str(), white)) {
            Compose(*picture, *glyphs, x, baseline - TTF_FontAscent(font), run.color);
            SDL_FreeSurface(glyphs);
          }
        }
        x += fragment.width;
      }
    }
    y += line.ascent + line.descent;
  }
  return picture;
}

}  // namespace cavetap
