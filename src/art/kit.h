// Kit: the parts creatures are made of (eyes, mouths, ears, horns, tails,
// wings, hats, props, marks, auras), drawn in one style: a dark outline in the
// cave's deepest colour, shading from the top-left light, big friendly eyes.
#pragma once

#include <string>
#include <string_view>

#include "art/painter.h"
#include "art/recipe.h"

namespace cavetap::art {

struct Look {
  Rgb body, belly, detail, line, accent;
  float lineWidth = 1.3f;  // units: about 5 px on a 384 px picture
};

struct Head {
  Vec2 centre;
  float radius;
};

class Kit {
 public:
  Kit(Canvas& canvas, const Look& look) : canvas_(canvas), look_(look) {}
  Canvas& canvas() { return canvas_; }
  const Look& look() const { return look_; }

  Style Body(Rgb colour) const;   // outlined, shaded, lit
  Style Flat(Rgb colour) const;   // outlined, a little shade
  Style Plain(Rgb colour, float opacity = 1) const;  // no outline, no shade: markings inside a body
  Style Thin(Rgb colour) const;   // a thinner outline: small details
  void Fill(const Shape& shape, const Style& style) { canvas_.Draw(shape, style); }
  void Glow(const Shape& shape, Rgb colour, float feather, float opacity);

  void Shadow(Vec2 centre, float rx);
  // The face on a head: eyes of a style, a mouth of a style, rosy cheeks.
  void Face(const Head& head, std::string_view eyes, std::string_view mouth, float eyeSize = 1, float lift = 0);
  void Eyes(Vec2 mid, float gap, float r, std::string_view style);
  void Mouth(Vec2 at, float width, std::string_view style);
  void Cheeks(Vec2 mid, float gap, float r);
  void Ears(const Head& head, std::string_view kind, Rgb colour);
  void Horns(const Head& head, std::string_view kind);
  void Snout(const Head& head, std::string_view kind);
  void Tail(Vec2 root, std::string_view kind, Rgb colour, float size = 1);
  void Wings(Vec2 centre, float span, std::string_view kind, Rgb colour, bool back = true);
  void Hat(const Head& head, std::string_view kind);
  void Prop(Vec2 hand, std::string_view kind, float size = 1);
  void Marks(const Shape& body, const Box& area, std::string_view kind);
  void Aura(Vec2 centre, float radius, std::string_view kind);
  void Sparkle(Vec2 at, float r, Rgb colour);
  void Coin(Vec2 at, float r);
  void Gem(Vec2 at, float r, Rgb colour);

 private:
  Canvas& canvas_;
  Look look_;
};

}  // namespace cavetap::art
