#include "view/rich_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "view/fonts.h"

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

// A piece that cannot be broken: a word with its trailing spaces, or one
// character of a script written without spaces.
struct Piece {
  std::string text;
  std::size_t run;
  int width = 0;        // with the trailing spaces
  int inkWidth = 0;     // without them
  bool breakBefore = false;  // a line break comes before this piece
};

bool IsWideCharacter(char32_t code) {
  return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7AF) ||
         (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF) || code >= 0x20000;
}

std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

char32_t DecodeAt(std::string_view text, std::size_t at, std::size_t length) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (length == 1) return lead;
  char32_t code = lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
    code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  }
  return code;
}

int TextWidth(TTF_Font* font, const std::string& text) {
  if (font == nullptr || text.empty()) return 0;
  int width = 0, height = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
  return width;
}

// Lays glyph coverage (the alpha of `glyphs`) in `color` over `picture`,
// both in straight alpha, so the edges keep the text's own colour.
void Compose(SDL_Surface& picture, SDL_Surface& glyphs, int left, int top, Color color) {
  SDL_Surface* coverage = SDL_ConvertSurfaceFormat(&glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
  if (coverage == nullptr) return;
  for (int row = 0; row < coverage->h; ++row) {
    const int y = top + row;
    if (y < 0 || y >= picture.h) continue;
    const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(coverage->pixels) +
                                                              row * coverage->pitch);
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture.pixels) + y * picture.pitch);
    for (int column = 0; column < coverage->w; ++column) {
      const int x = left + column;
      if (x < 0 || x >= picture.w) continue;
      const std::uint32_t sourceAlpha = ((from[column] >> 24) * color.a + 127) / 255;
      if (sourceAlpha == 0) continue;
      const std::uint32_t under = to[x];
      const std::uint32_t underAlpha = under >> 24;
      const std::uint32_t keep = underAlpha * (255 - sourceAlpha) / 255;
      const std::uint32_t alpha = sourceAlpha + keep;
      auto channel = [&](std::uint32_t source, int shift) {
        const std::uint32_t below = (under >> shift) & 0xFF;
        return (source * sourceAlpha + below * keep + alpha / 2) / alpha;
      };
      to[x] = (alpha << 24) | (channel(color.r, 16) << 16) | (channel(color.g, 8) << 8) | channel(color.b, 0);
    }
  }
  SDL_FreeSurface(coverage);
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

Layout LayOut(FontBook& fonts, const std::vector<TextRun>& runs, const TextStyle& style, float scale) {
  auto fontOf = [&](const TextRun& run) {
    return fonts.Get(style.face, run.bold, static_cast<int>(std::lround(run.size * scale)));
  };
  Layout layout;
  std::vector<Piece>& pieces = layout.pieces;
  // Cut the runs into pieces.
  bool breakNext = false;
  bool anyText = false;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const TextRun& run = runs[r];
    if (run.lineBreak) {
      if (breakNext) pieces.push_back({"", r, 0, 0, true});  // an empty line keeps its height
      breakNext = true;
      continue;
    }
    const std::string_view text = run.text;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = at;
      const std::size_t first = Utf8Length(static_cast<unsigned char>(text[at]));
      if (IsWideCharacter(DecodeAt(text, at, first))) {
        end = at + first;
      } else {
        while (end < text.size() && text[end] != ' ') {
          const std::size_t length = Utf8Length(static_cast<unsigned char>(text[end]));
          if (end > at && IsWideCharacter(DecodeAt(text, end, length))) break;
          end += length;
        }
      }
      std::size_t inkEnd = std::min(end, text.size());
      while (end < text.size() && text[end] == ' ') ++end;
      Piece piece{std::string(text.substr(at, end - at)), r, 0, 0, breakNext};
      breakNext = false;
      TTF_Font* font = fontOf(run);
      piece.width = TextWidth(font, piece.text);
      piece.inkWidth = TextWidth(font, std::string(text.substr(at, inkEnd - at)));
      anyText = anyText || inkEnd > at;
      pieces.push_back(std::move(piece));
      at = end;
    }
  }
  if (breakNext) pieces.push_back({"", runs.size() - 1, 0, 0, true});
  layout.anyText = anyText;
  if (!anyText) return layout;

  // Fill lines.
  const int limit = style.wrap && style.boxWidth > 0 ? static_cast<int>(style.boxWidth) : 0;
  std::vector<Line>& lines = layout.lines;
  lines.emplace_back();
  int widthWithSpaces = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    if (piece.breakBefore) {
      if (i > 0) {
        lines.emplace_back();
        widthWithSpaces = 0;
      }
    } else if (limit > 0 && !lines.back().pieces.empty() && widthWithSpaces + piece.inkWidth > limit) {
      lines.emplace_back();
      widthWithSpaces = 0;
    }
    Line& line = lines.back();
    line.pieces.push_back(i);
    line.width = widthWithSpaces + piece.inkWidth;
    widthWithSpaces += piece.width;
    TTF_Font* font = fontOf(runs[piece.run]);
    if (font != nullptr) {
      line.ascent = std::max(line.ascent, TTF_FontAscent(font));
      line.descent = std::max(line.descent, -TTF_FontDescent(font));
    }
  }
  for (const Line& line : lines) {
    layout.textHeight += line.ascent + line.descent;
    layout.textWidth = std::max(layout.textWidth, line.width);
  }
  return layout;
}

}  // namespace

SDL_Surface* RenderRichText(FontBook& fonts, const std::vector<TextRun>& runs, const TextStyle& style) {
  // Text that does not fit its box is made smaller, down to the smallest size.
  float least = 0;
  for (const TextRun& run : runs) {
    if (!run.lineBreak && !run.text.empty()) least = least == 0 ? run.size : std::min(least, run.size);
  }
  // No run goes below the smallest size, nor grows.
  const float smallest = least > 0 ? std::min(style.scale, style.minSize / least) : style.scale;
  float scale = style.scale;
  Layout layout = LayOut(fonts, runs, style, scale);
  if (!layout.anyText) return nullptr;
  auto fits = [&](const Layout& laid) {
    return (style.boxHeight <= 0 || static_cast<float>(laid.textHeight) <= style.boxHeight) &&
           (style.boxWidth <= 0 || static_cast<float>(laid.textWidth) <= style.boxWidth);
  };
  while (!fits(layout) && scale > smallest) {
    scale = std::max(smallest, scale * 0.92f);
    layout = LayOut(fonts, runs, style, scale);
  }
  auto fontOf = [&](const TextRun& run) {
    return fonts.Get(style.face, run.bold, static_cast<int>(std::lround(run.size * scale)));
  };
  const std::vector<Piece>& pieces = layout.pieces;
  const std::vector<Line>& lines = layout.lines;
  const int textHeight = layout.textHeight;
  // Text still too big at the smallest size overflows its box rather than losing its edges.
  const int width = std::max({1, static_cast<int>(std::ceil(style.boxWidth)), layout.textWidth});
  const int height = std::max({1, static_cast<int>(std::ceil(style.boxHeight)), textHeight});
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (picture == nullptr) return nullptr;
  SDL_FillRect(picture, nullptr, 0);

  int y = 0;
  if (style.vertical == VerticalAlign::Middle) y = (height - textHeight) / 2;
  if (style.vertical == VerticalAlign::Bottom) y = height - textHeight;
  for (const Line& line : lines) {
    int x = 0;
    if (style.horizontal == HorizontalAlign::Center) x = (width - line.width) / 2;
    if (style.horizontal == HorizontalAlign::Right) x = width - line.width;
    const int baseline = y + line.ascent;
    for (const std::size_t index : line.pieces) {
      const Piece& piece = pieces[index];
      const TextRun& run = runs[piece.run];
      TTF_Font* font = fontOf(run);
      if (font != nullptr && !piece.text.empty()) {
        const SDL_Color white{255, 255, 255, 255};
        if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, piece.text.c_str(), white)) {
          Compose(*picture, *glyphs, x, baseline - TTF_FontAscent(font), run.color);
          SDL_FreeSurface(glyphs);
        }
      }
      x += piece.width;
    }
    y += line.ascent + line.descent;
  }
  return picture;
}

}  // namespace cavetap
