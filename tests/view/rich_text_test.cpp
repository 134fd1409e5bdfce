/*
 * Checks the way from tagged text to pixels: ParseRichText splits the text into styled runs, and
 * RenderRichText sets those runs with faces from a FontBook and returns a surface that the caller
 * frees, or null when there is nothing to draw. The drawing tests read the surface as 32-bit
 * pixels with alpha in the top byte. Opened faces and their cached glyphs live in the book, so
 * tests about caching compare a used book with a fresh one.
 */
#include "view/rich_text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>

#include "view/fonts.h"

namespace cavetap {
namespace {

constexpr Color kWhite{255, 255, 255, 255};

TEST(RichText, SizeColourAndBoldTagsNestAndClose) {
  // Each closing tag brings back the value from before its opening one: after </color> the "e" is
  // white again but still 40, and after </size> the "f" is back at 20. The last two colour digits
  // are alpha, 0x80 being 128.
  const auto runs = ParseRichText("a<size=40>b<color=#FF000080>c<b>d</b></color>e</size>f", 20, kWhite);
  const std::vector<TextRun> expected = {
      {"a", 20, kWhite, false, false},
      {"b", 40, kWhite, false, false},
      {"c", 40, {255, 0, 0, 128}, false, false},
      {"d", 40, {255, 0, 0, 128}, true, false},
      {"e", 40, kWhite, false, false},
      {"f", 20, kWhite, false, false},
  };
  EXPECT_EQ(runs, expected);
}

TEST(RichText, LineBreaksAreRunsOfTheirOwn) {
  const auto runs = ParseRichText("one\ntwo", 30, kWhite);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "one");
  EXPECT_TRUE(runs[1].lineBreak);
  EXPECT_EQ(runs[2].text, "two");
}

TEST(RichText, ALabelsFadeCarriesIntoItsColourTags) {
  // Six digits name no alpha, so the label's 102 is kept while red, green and blue come from the
  // tag.
  const auto runs = ParseRichText("<color=#336699>x</color>", 30, {255, 255, 255, 102});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].color, (Color{0x33, 0x66, 0x99, 102}));
}

TEST(RichText, WhatIsNotAKnownTagIsShownAsWritten) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // An unknown name, a bad value or a missing ">" leaves the characters in the text. A known
  // closing tag with nothing to close is still taken as a tag and vanishes, so "</b>x" shows "x".
  const Case cases[] = {{"1 < 2 > 0", "1 < 2 > 0"},  {"<i>x</i>", "<i>x</i>"},     {"<size=big>x", "<size=big>x"},
                        {"<color=#12>x", "<color=#12>x"}, {"</b>x", "x"},         {"<b", "<b"}};
  for (const Case& c : cases) {
    std::string joined;
    // Joined first, because how the text is divided into runs does not matter here.
    for (const TextRun& run : ParseRichText(c.text, 30, kWhite)) joined += run.text;
    EXPECT_EQ(joined, c.shown) << c.text;
  }
}

// Opens a book of fonts for each test, as GoogleTest builds a new fixture every time. A failed
// ASSERT in SetUp keeps the test body from running, so the tests may dereference fonts_ unchecked.
class RichTextDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto fonts = FontBook::Open(error);
    ASSERT_TRUE(fonts) << error;
    fonts_.emplace(std::move(*fonts));
  }
  // The rows and columns that hold any ink.
  static SDL_Rect Ink(SDL_Surface* picture) {
    // The bounds start inside out, so the first inked pixel sets all four. A picture without ink
    // gives x at the picture's width and a negative size, not an empty box at the origin.
    int left = picture->w, top = picture->h, right = -1, bottom = -1;
    for (int y = 0; y < picture->h; ++y) {
      // The pitch counts bytes, so the row is found on a byte pointer before the cast to pixels.
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture->pixels) +
                                                               y * picture->pitch);
      for (int x = 0; x < picture->w; ++x) {
        // Any alpha above zero is ink, the faint edges of letters included.
        if ((row[x] >> 24) == 0) continue;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    // Both edges are inclusive, hence the one added: ink in columns 3 to 7 is 5 wide.
    return {left, top, right - left + 1, bottom - top + 1};
  }
  std::optional<FontBook> fonts_;
};

TEST_F(RichTextDrawing, WrapsAtTheBoxWidthAndAligns) {
  const auto runs = ParseRichText("many words that will not fit on one line", 30, kWhite);
  TextStyle style{FontFace::Default, 1, HorizontalAlign::Left, VerticalAlign::Top, true, 200, 300};
  SDL_Surface* wrapped = RenderRichText(*fonts_, runs, style);
  ASSERT_NE(wrapped, nullptr);
  const SDL_Rect ink = Ink(wrapped);
  EXPECT_LE(ink.x + ink.w, 200);
  EXPECT_GT(ink.h, 3 * 30);  // several lines
  EXPECT_LT(ink.x, 5);       // from the left
  SDL_FreeSurface(wrapped);

  style.horizontal = HorizontalAlign::Right;
  style.vertical = VerticalAlign::Bottom;
  style.wrap = false;
  SDL_Surface* right = RenderRichText(*fonts_, ParseRichText("end", 30, kWhite), style);
  ASSERT_NE(right, nullptr);
  const SDL_Rect at = Ink(right);
  // In the 200 by 300 box the ink must begin within the last 80 columns and the last 60 rows,
  // where left or top alignment would not put it.
  EXPECT_GT(at.x, 120);
  EXPECT_GT(at.y, 240);
  SDL_FreeSurface(right);
}

TEST_F(RichTextDrawing, EdgesKeepTheTextsColour) {
  // Straight alpha: a half-covered pixel of red text is red, not darkened towards black.
  TextStyle style{FontFace::Default, 1, HorizontalAlign::Center, VerticalAlign::Middle, false, 120, 60};
  // Round letters have curved edges, which give the partly covered pixels this test looks at.
  SDL_Surface* picture = RenderRichText(*fonts_, ParseRichText("<color=#FF0000>Oo</color>", 40, kWhite), style);
  ASSERT_NE(picture, nullptr);
  int partial = 0;
  for (int y = 0; y < picture->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture->pixels) +
                                                             y * picture->pitch);
    for (int x = 0; x < picture->w; ++x) {
      const std::uint32_t alpha = row[x] >> 24;
      // Clear pixels show no colour and opaque ones look the same with straight or premultiplied
      // alpha, so neither can tell the two apart.
      if (alpha == 0 || alpha == 255) continue;
      ++partial;
      // Red sits in bits 16 to 23, green and blue below. At alpha 128, premultiplied red would
      // read 128 here instead of 255.
      EXPECT_EQ((row[x] >> 16) & 0xFF, 255u);
      EXPECT_EQ(row[x] & 0xFFFF, 0u);
    }
  }
  // Without a partly covered pixel the loop would have checked nothing and still passed.
  EXPECT_GT(partial, 0);
  SDL_FreeSurface(picture);
}

TEST_F(RichTextDrawing, EmptyTextDrawsNothing) {
  TextStyle style{FontFace::Default, 1, HorizontalAlign::Center, VerticalAlign::Middle, true, 100, 100};
  // Null is the answer for no text at all and also for an empty tag pair with a line break, so a
  // caller has to expect it without treating it as an error.
  EXPECT_EQ(RenderRichText(*fonts_, ParseRichText("", 30, kWhite), style), nullptr);
  EXPECT_EQ(RenderRichText(*fonts_, ParseRichText("<b></b>\n", 30, kWhite), style), nullptr);
}

TEST(RichTextAhead, GlyphsDrawnAheadChangeNothingInTheTextSetAfter) {
  struct Case {
    const char* text;
    FontFace face;
    // Counts repeated letters and spaces but no tags or line breaks: "cavetap" is 7 with its "a"
    // twice, and the Russian text is 5 + 1 + 10 + 6 = 22.
    std::size_t characters;  // drawn ahead
  };
  const Case cases[] = {
      {"<b>cavetap</b>", FontFace::Default, 7},
      {"<size=50>Добро</size> пожаловать\n<color=#FFCC00>золото</color>", FontFace::Default, 22},
      {"コインを見つけて、<b>二度と</b>離さなくなった", FontFace::Japanese, 19},
      {"한국어", FontFace::Korean, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each picture from fonts of its own, so that only the drawing ahead put glyphs in the readied one's cache.
    std::string error;
    auto cold = FontBook::Open(error);
    auto readied = FontBook::Open(error);
    ASSERT_TRUE(cold && readied) << error;
    const auto runs = ParseRichText(c.text, 36, kWhite);
    const TextStyle style{c.face, 1, HorizontalAlign::Center, VerticalAlign::Middle, true, 320, 140, 26};
    EXPECT_EQ(DrawGlyphsAhead(*readied, runs, c.face), c.characters);
    SDL_Surface* plain = RenderRichText(*cold, runs, style);
    SDL_Surface* ahead = RenderRichText(*readied, runs, style);
    ASSERT_TRUE(plain != nullptr && ahead != nullptr);
    ASSERT_EQ(plain->w, ahead->w);
    ASSERT_EQ(plain->h, ahead->h);
    int rowsDiffering = 0;
    for (int y = 0; y < plain->h; ++y) {
      // Compares four bytes for each pixel of the width, not the whole pitch, as padding after a
      // row is not part of the picture.
      rowsDiffering += std::memcmp(static_cast<const std::uint8_t*>(plain->pixels) + y * plain->pitch,
                                   static_cast<const std::uint8_t*>(ahead->pixels) + y * ahead->pitch,
                                   static_cast<std::size_t>(plain->w) * 4) != 0;
    }
    EXPECT_EQ(rowsDiffering, 0);
    SDL_FreeSurface(plain);
    SDL_FreeSurface(ahead);
  }
}

TEST(Fonts, EachLanguageHasItsFace) {
  EXPECT_EQ(FaceForLanguage(0), FontFace::Default);
  EXPECT_EQ(FaceForLanguage(1), FontFace::Korean);
  EXPECT_EQ(FaceForLanguage(2), FontFace::Japanese);
  EXPECT_EQ(FaceForLanguage(7), FontFace::Default);  // Russian: Cyrillic in the default face
  EXPECT_EQ(FaceForLanguage(8), FontFace::TraditionalChinese);
  EXPECT_EQ(FaceForCode("zh-Hant"), FontFace::TraditionalChinese);
  // An unknown code gives no face instead of the default one, so a caller can tell the two apart.
  EXPECT_EQ(FaceForCode("xx"), std::nullopt);
}

// The text's picture with `font` as it is now, row by row.
std::vector<std::uint32_t> Drawn(TTF_Font* font, const char* text) {
  std::vector<std::uint32_t> pixels;
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
  // A failed drawing comes back empty, which the caller rules out for the expected picture before
  // comparing; otherwise two failures would pass as equal.
  if (glyphs == nullptr) return pixels;
  // The width goes in first, so that pictures with equally many pixels but another shape differ,
  // such as 2 by 6 and 3 by 4.
  pixels.push_back(static_cast<std::uint32_t>(glyphs->w));
  for (int y = 0; y < glyphs->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(glyphs->pixels) +
                                                             y * glyphs->pitch);
    pixels.insert(pixels.end(), row, row + glyphs->w);
  }
  SDL_FreeSurface(glyphs);
  return pixels;
}

// One open face serves every size: a face set to a size after others draws
// and measures as one opened at that size, and a face is opened once.
TEST(Fonts, AFaceSetToASizeDrawsAsOneOpenedAtIt) {
  struct Case {
    FontFace face;
    bool bold;
    const char* text;
  };
  const Case cases[] = {{FontFace::Default, false, "Ag, Жж 1,234"},
                        {FontFace::Default, true, "Gold +99"},
                        {FontFace::Korean, false, "골드 한국어"},
                        {FontFace::Japanese, true, "日本語です"},
                        {FontFace::TraditionalChinese, false, "繁體中文"}};
  std::string error;
  auto reused = FontBook::Open(error);
  ASSERT_TRUE(reused) << error;
  for (const Case& c : cases) {
    for (const int pixels : {13, 40, 77}) {
      auto fresh = FontBook::Open(error);
      ASSERT_TRUE(fresh) << error;
      const auto expected = Drawn(fresh->Get(c.face, c.bold, pixels), c.text);
      ASSERT_FALSE(expected.empty()) << c.text;
      // Glyphs cached at another size first, then the size asked for.
      for (const int other : {pixels + 11, pixels * 2}) Drawn(reused->Get(c.face, c.bold, other), c.text);
      // For 13 pixels the reused face has just drawn at 24 and 26, so this Get has to bring it
      // back to 13, with no glyph or metric left from those sizes.
      TTF_Font* font = reused->Get(c.face, c.bold, pixels);
      EXPECT_EQ(Drawn(font, c.text), expected) << c.text << " at " << pixels;
      TTF_Font* again = fresh->Get(c.face, c.bold, pixels);
      EXPECT_EQ(TTF_FontAscent(font), TTF_FontAscent(again)) << c.text << " at " << pixels;
      EXPECT_EQ(TTF_FontHeight(font), TTF_FontHeight(again)) << c.text << " at " << pixels;
    }
  }
  // The five cases differ in face or weight, so each keeps one open face despite the many sizes
  // asked for.
  EXPECT_EQ(reused->openCount(), std::size(cases));
  reused->Trim(2);
  EXPECT_EQ(reused->openCount(), 2u);
  // The two used last stay open and keep their size.
  TTF_Font* last = reused->Get(FontFace::TraditionalChinese, false, 77);
  // The case order decides what Trim kept: bold Japanese and regular Traditional Chinese. A
  // trimmed face would have been opened again here, making three.
  EXPECT_EQ(reused->openCount(), 2u);
  auto fresh = FontBook::Open(error);
  ASSERT_TRUE(fresh) << error;
  EXPECT_EQ(Drawn(last, "繁體"), Drawn(fresh->Get(FontFace::TraditionalChinese, false, 77), "繁體"));
}

TEST(Fonts, AMissingFontIsAClearError) {
  ::setenv("CAVETAP_FONT_DIR", "/nonexistent/fonts", 1);
  std::string error;
  // EXPECT lets the test go on when this fails. An ASSERT would return before the variable is
  // unset, and later tests in the same process would then look for fonts in the wrong folder.
  EXPECT_FALSE(FontBook::Open(error));
  ::unsetenv("CAVETAP_FONT_DIR");
  EXPECT_NE(error.find("fonts-noto-cjk"), std::string::npos) << error;
}

}  // namespace
}  // namespace cavetap
