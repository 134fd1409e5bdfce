/*
 * Paints a cave's backdrop, floor and map picture from the recipe's theme, palette and cave
 * number. Each picture is built from back to front, so the order of the draw calls decides what
 * covers what. The backdrop and the map share one routine for the themed props, called once for
 * each band of depth. Placement comes from a hash seeded by the cave number, not from a random
 * generator, so the same recipe gives the same layout every time. The width is 100 units and y
 * grows downward, so heights are subtracted from the ground line.
 */
#include "art/scenery.h"

#include <cstdint>

#include "art/kit.h"

namespace cavetap::art {
namespace {

const Rgb kWhite{1, 1, 1};
const Rgb kGold{0.97f, 0.77f, 0.19f};
const Rgb kFlame{1.0f, 0.62f, 0.18f};

// A repeatable number in [0, 1) for the i-th prop of a picture.
float Noise(std::uint32_t i, std::uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so these products give the same bits on every
  // platform.
  std::uint32_t x = i * 747796405u + seed * 2891336453u + 12345u;
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  // Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215 / 16777216,
  // so rounding can never make it 1.
  return static_cast<float>(x >> 8) / 16777216.0f;
}

Look LookOf(const Palette& p) {
  Look look;
  look.line = p.deep;
  look.body = p.mid;
  look.belly = p.light;
  look.detail = p.light;
  look.accent = p.accent;
  look.lineWidth = 0.4f;
  return look;
}

// Sets only fill and opacity and leaves the rest at Style's defaults; callers add a gradient or
// feather to the returned copy.
Style Soft(Rgb c, float opacity = 1) {
  Style s;
  s.fill = c;
  s.opacity = opacity;
  return s;
}

// One cave's middle props, standing on the line y = ground, across x from 0 to 100.
void ThemeProps(Kit& k, const std::string& theme, const Palette& p, float ground, float depth, std::uint32_t seed) {
  // The haze that props are mixed with. Its share in a prop's colour falls from 0.6 at depth 0 to
  // 0.15 at depth 1, so nearer props keep more of their own colour.
  const Rgb far = MixRgb(p.deep, p.mid, 0.35f + 0.3f * depth);
  const auto Far = [&](Rgb c) { return MixRgb(c, far, 0.6f - 0.45f * depth); };
  // Far props are hazy shapes; near ones have a thin outline and a little shade.
  const auto Sty = [&](Rgb c) {
    // The backdrop's bands use depths 0 and 0.5 and the map's 0.2 and 0.8, so in each picture the
    // first band is flat and the second outlined.
    if (depth < 0.4f) return Soft(Far(c));
    Style st = k.Flat(Far(c));
    st.lineWidth = 0.35f;
    st.shade = 0.35f;
    return st;
  };
  for (std::uint32_t i = 0; i < 6; ++i) {
    // The shift stays below 6 and the spacing is 17, so props keep their order; the last stands
    // between 93 and 99.
    const float x = 8.0f + 17.0f * static_cast<float>(i) + 6.0f * Noise(i, seed);
    // The offset of 40 makes the size independent of the shift in x. At depth 0 it runs from 0.42
    // to 0.78, at depth 1 from 0.77 to 1.43.
    const float s = (0.7f + 0.6f * Noise(i + 40, seed)) * (0.6f + 0.5f * depth);
    const Vec2 at{x, ground};
    // One branch for each name in Themes(). A theme that matches none draws no props and reports
    // nothing.
    if (theme == "moss") {
      if (i % 2 == 0) {
        k.Fill(RoundBox({x, ground - 6 * s}, 2.2f * s, 6 * s, 1.5f * s), Sty(p.light));
        // The box keeps only the part of the ellipse from 9.5 to 16 sizes above the ground, a dome
        // with a flat underside. The stem reaches up to 12, so the cap, drawn after it, hides its
        // top.
        k.Fill(Intersect(Ellipse({x, ground - 10 * s}, 8 * s, 6 * s), RoundBox({x, ground - 14 * s}, 9 * s, 4.5f * s, 0)), Sty(i % 4 == 0 ? Rgb{0.85f, 0.35f, 0.3f} : p.accent));
      } else {
        k.Fill(Ellipse(at, 10 * s, 5 * s), Sty(p.mid));
        k.Glow(Circle({x, ground - 24 * s}, 2.5f * s), p.accent, 4 * s, 0.7f);
      }
    } else if (theme == "desert") {
      // Props 1 and 4 are columns and the rest are dunes; prop 3 also gets a pyramid in front of
      // its dune.
      if (i % 3 == 1) {
        k.Fill(RoundBox({x, ground - 14 * s}, 3.5f * s, 14 * s, 0.6f), Sty(p.light));
        k.Fill(RoundBox({x, ground - 28 * s}, 5 * s, 1.6f * s, 0.6f), Sty(p.light));
      } else {
        k.Fill(Ellipse(at, 18 * s, 6 * s), Sty(p.mid));
      }
      if (i == 3) k.Fill(Polygon({{x - 14 * s, ground}, {x, ground - 18 * s}, {x + 14 * s, ground}}, 0.5f), Sty(p.light));
    } else if (theme == "roots") {
      // Hangs from the top of the picture, and its length depends on the size alone, not on the
      // ground line.
      k.Fill(Stroke(Curve({{x, 0}, {x + 4 * s, 20}, {x - 3 * s, 40 * s + 10}}), 2.5f * s, 0.6f), Sty(p.mid));
      if (i % 2 == 0) {
        // Five blades turned about the same foot, from -0.7 to 0.7 radians, make a fan.
        for (int f = -2; f <= 2; ++f) k.Fill(Rotate(Ellipse({x + 3.0f * static_cast<float>(f) * s, ground - 6 * s}, 1.6f * s, 7 * s), {x, ground}, 0.35f * static_cast<float>(f)), Sty(p.light));
      } else {
        k.Fill(Circle({x, ground - 3 * s}, 2 * s), Sty(p.accent));
        k.Fill(Circle({x + 3 * s, ground - 2 * s}, 1.8f * s), Sty(p.accent));
      }
    } else if (theme == "lake") {
      // The remainder keeps its sign in C++, so r % 2 is -1, 0 and 1 and the three reeds are 10,
      // 14 and 18 sizes tall.
      for (int r = -1; r <= 1; ++r) k.Fill(Stroke({{x + 2.0f * static_cast<float>(r) * s, ground}, {x + 2.5f * static_cast<float>(r) * s, ground - (14 + 4.0f * static_cast<float>(r % 2)) * s}}, 0.6f * s, 0.4f * s), Sty(p.light));
      k.Fill(Ellipse({x + 1.5f * s, ground - 12 * s}, 0.9f * s, 2.6f * s), Sty(Rgb{0.55f, 0.35f, 0.2f}));
      Style bubble = k.Thin(Lighter(p.light, 0.3f));
      bubble.opacity = 0.5f;
      k.Fill(Circle({x + 5 * s, ground - 30 * s - 10 * Noise(i, seed + 7)}, 1.5f * s), bubble);
    } else if (theme == "stone") {
      if (i % 2 == 0) {
        k.Fill(RoundBox({x, ground - 20 * s}, 4 * s, 20 * s, 0.5f), Sty(p.light));
        k.Fill(RoundBox({x, ground - 40 * s}, 6 * s, 2 * s, 0.5f), Sty(p.light));
        k.Fill(RoundBox({x, ground - 1.5f * s}, 6 * s, 1.5f * s, 0.5f), Sty(p.light));
      } else {
        k.Fill(Capsule({x, ground - 14 * s}, {x, ground - 22 * s}, 0.8f * s), Sty(Rgb{0.5f, 0.35f, 0.2f}));
        // The glow goes down before the small bright core, which would otherwise be veiled by it.
        k.Glow(Circle({x, ground - 25 * s}, 2.5f * s), p.accent, 5 * s, 0.8f);
        k.Fill(Circle({x, ground - 25 * s}, 1.3f * s), Soft(Lighter(p.accent, 0.5f)));
      }
    } else if (theme == "crypt") {
      if (i % 2 == 0) {
        // The circle's centre lies just below the top of the box, so the union is one slab with a
        // round head, 13 sizes tall.
        Shape stone = Union(RoundBox({x, ground - 5 * s}, 4 * s, 5 * s, 0.4f), Circle({x, ground - 9 * s}, 4 * s));
        k.Fill(stone, Sty(p.mid));
        k.Fill(Union(RoundBox({x, ground - 9 * s}, 0.5f * s, 2.5f * s, 0), RoundBox({x, ground - 10 * s}, 1.6f * s, 0.5f * s, 0)), Soft(Far(p.deep)));
      } else {
        k.Fill(RoundBox({x, ground - 2 * s}, 1 * s, 2 * s, 0.3f), Sty(kWhite));
        k.Glow(Circle({x, ground - 5 * s}, 1.3f * s), p.accent, 3 * s, 0.8f);
      }
    } else if (theme == "ember") {
      if (i % 2 == 0) {
        k.Fill(Polygon({{x - 6 * s, ground}, {x - 1 * s, ground - 24 * s}, {x + 2 * s, ground - 18 * s}, {x + 6 * s, ground}}, 0.5f), Sty(p.deep));
      } else {
        // Runs from the top of the picture to the ground whatever the size, which changes only the
        // width. Near falls are brighter than far ones.
        k.Glow(Capsule({x, 0}, {x, ground}, 1.5f * s), kFlame, 3 * s, 0.4f * depth + 0.2f);
        k.Fill(Capsule({x, 0}, {x, ground}, 1.2f * s), Soft(Lighter(kFlame, 0.2f), 0.5f + 0.4f * depth));
      }
    } else if (theme == "sky") {
      Shape cloud = Union(Union(Circle({x - 5 * s, ground - 3 * s}, 5 * s), Circle({x + 1 * s, ground - 6 * s}, 6.5f * s)), Circle({x + 7 * s, ground - 3 * s}, 4.5f * s));
      // Clouds skip Sty, so they have no outline even in the near band; depth only makes them
      // whiter.
      k.Fill(cloud, Soft(MixRgb(kWhite, p.mid, 0.45f - 0.3f * depth), 0.9f));
      if (i % 3 == 1) {
        // An island hanging with its point down. The green ellipse comes second, to cover the flat
        // upper edge.
        k.Fill(Polygon({{x - 7 * s, ground - 22 * s}, {x + 7 * s, ground - 22 * s}, {x, ground - 10 * s}}, 1), Sty(Rgb{0.55f, 0.45f, 0.35f}));
        k.Fill(Ellipse({x, ground - 22 * s}, 7.5f * s, 2 * s), Sty(Rgb{0.5f, 0.8f, 0.45f}));
      }
    } else if (theme == "abyss") {
      // The extra noise lifts each glow by up to 20 units, so they do not line up along the
      // ground.
      k.Glow(Circle({x, ground - 20 * s - 20 * Noise(i, seed + 3)}, 6 * s), p.mid, 10 * s, 0.35f);
      if (i % 2 == 1) {
        const Vec2 e{x, ground - 12 * s};
        k.Fill(Ellipse(e, 2.6f * s, 1.3f * s), Soft(Lighter(p.accent, 0.2f), 0.8f));
        k.Fill(Circle(e, 0.8f * s), Soft(p.deep));
      } else {
        k.Fill(Polygon({{x - 2 * s, ground}, {x, ground - 12 * s}, {x + 2 * s, ground}}, 0.2f), Sty(p.light));
      }
    }
  }
}

// The rock of the cave around the view: stalactites from the top and walls at both sides.
void CaveRock(Kit& k, const Palette& p, float h, std::uint32_t seed, Rgb colour) {
  // Eleven spikes with bases 10 wide, about 10 apart, and from 8 to 26 long. The shift can leave
  // gaps of up to 4 between bases, which the bar drawn next closes.
  for (std::uint32_t i = 0; i < 11; ++i) {
    const float x = 10.0f * static_cast<float>(i) + 4 * Noise(i, seed);
    const float len = 8 + 18 * Noise(i + 11, seed);
    k.Fill(Polygon({{x - 5, -1}, {x + 5, -1}, {x + 0.5f, len}}, 1.2f), Soft(colour));
  }
  k.Fill(RoundBox({50, 2}, 52, 5, 0), Soft(colour));
  // Each wall is centred on the picture's edge, so half of it lies outside. The sign turns the
  // bumps inward on both sides, where they reach 11 to 21 units into the view.
  for (float side : {0.0f, 100.0f}) {
    Shape wall = RoundBox({side, h * 0.5f}, 7, h * 0.5f, 0);
    for (std::uint32_t i = 0; i < 7; ++i) {
      wall = Union(wall, Circle({side + (side > 50 ? -1.0f : 1.0f) * (4 + 6 * Noise(i, seed + 5)), h * (0.1f + 0.14f * static_cast<float>(i))}, 7 + 4 * Noise(i + 3, seed)));
    }
    k.Fill(wall, Soft(colour));
  }
  (void)p;
}

}  // namespace

// Built at the first call, which is thread-safe for a local static, and shared by reference. The
// drawing code compares against these same words, so a new name needs its own branches there.
const std::vector<std::string>& Themes() {
  static const std::vector<std::string> themes = {"moss", "desert", "roots", "lake", "stone", "crypt", "ember", "sky", "abyss"};
  return themes;
}

// Order matters throughout: sky and lights, then far props, hills, near props, ground, rock walls
// and at last the vignette.
void DrawBackdrop(const Recipe& r, Canvas& canvas) {
  const Palette& p = r.palette;
  Kit k(canvas, LookOf(p));
  const float h = canvas.unitsHigh();
  const std::string theme = r.Text("theme", "moss");
  // Small offsets are added to the seed for each use. They stay below 97, so neighbouring caves
  // never share a sequence.
  const auto seed = static_cast<std::uint32_t>(r.cave * 97);
  Style sky;
  sky.fill = Darker(p.deep, 0.1f);
  sky.vertical = true;
  sky.fillBottom = MixRgb(p.deep, p.mid, 0.55f);
  if (theme == "sky") sky.fill = p.deep, sky.fillBottom = Lighter(p.mid, 0.3f);
  // One unit larger than the view on each side, so its smoothed edge falls outside the picture.
  canvas.Draw(RoundBox({50, h / 2}, 51, h / 2 + 1, 0), sky);
  // Light toward the centre, where the characters stand.
  k.Glow(Ellipse({50, h * 0.5f}, 30, 45), MixRgb(p.mid, p.light, 0.5f), 45, theme == "abyss" ? 0.3f : 0.45f);
  if (theme == "abyss" || theme == "sky" || theme == "crypt") {
    for (std::uint32_t i = 0; i < 60; ++i) {
      // Separate seeds for x and y; with one seed both would be equal and the dots would fall on a
      // line.
      const Vec2 at{100 * Noise(i, seed + 1), h * 0.75f * Noise(i, seed + 2)};
      const float size = 0.2f + 0.5f * Noise(i, seed + 4);
      k.Fill(Circle(at, size), Soft(theme == "sky" ? kWhite : p.accent, theme == "sky" ? 0.5f : 0.8f));
    }
  }
  if (theme == "crypt") {
    k.Glow(Circle({72, 30}, 10), p.accent, 14, 0.35f);
    // Cutting a slightly smaller, shifted circle out of the disc leaves a crescent.
    k.Fill(Subtract(Circle({72, 30}, 9), Circle({76, 27}, 8)), Soft(Lighter(p.accent, 0.5f)));
  }
  if (theme == "sky") {
    k.Glow(Circle({30, 24}, 10), {1.0f, 0.95f, 0.8f}, 16, 0.7f);
  }
  if (theme == "lake") {
    for (int i = 0; i < 7; ++i) {
      k.Fill(Polygon({{8.0f + 14 * static_cast<float>(i), 0}, {14.0f + 14 * static_cast<float>(i), 0}, {20.0f + 14 * static_cast<float>(i), h * 0.7f}, {17.0f + 14 * static_cast<float>(i), h * 0.7f}}),
             Soft(Lighter(p.light, 0.3f), 0.06f));
    }
  }
  // Shafts of light from above and motes drifting in them.
  if (theme != "abyss") {
    for (int i = 0; i < 3; ++i) {
      const float x = 28.0f + 22.0f * static_cast<float>(i);
      k.Glow(Polygon({{x - 3, -2}, {x + 3, -2}, {x + 14, h * 0.75f}, {x - 2, h * 0.75f}}), Lighter(p.light, 0.4f), 6, 0.08f);
    }
  }
  // Drawn before the props, so the hills and ground can cover the lower motes; they lie between
  // 15% and 75% of the height.
  for (std::uint32_t i = 0; i < 24; ++i) {
    const Vec2 at{8 + 84 * Noise(i, seed + 30), h * (0.15f + 0.6f * Noise(i, seed + 31))};
    k.Glow(Circle(at, 0.35f), theme == "ember" ? kFlame : Lighter(p.accent, 0.3f), 0.6f, 0.55f);
  }
  if (theme == "moss" || theme == "roots" || theme == "crypt") {
    for (std::uint32_t i = 0; i < 7; ++i) {
      const float x = 6 + 88 * Noise(i, seed + 40);
      const float len = h * (0.12f + 0.2f * Noise(i, seed + 41));
      const Rgb vine = theme == "crypt" ? MixRgb(p.deep, p.light, 0.35f) : MixRgb(p.deep, p.light, 0.45f);
      k.Fill(Stroke(Curve({{x, -1}, {x + 2, len * 0.4f}, {x - 1.5f, len * 0.75f}, {x + 0.5f, len}}), 0.7f, 0.35f), Soft(vine));
      if (theme != "crypt") {
        // Three leaves at a quarter, half and three quarters of the length, on the right, left and
        // right again.
        for (int leaf = 1; leaf < 4; ++leaf) k.Fill(Ellipse({x + (leaf % 2 ? 1.4f : -1.2f), len * 0.25f * static_cast<float>(leaf)}, 1.4f, 0.7f), Soft(Lighter(vine, 0.15f)));
      } else {
        k.Fill(Ring(Circle({x, len}, 2.5f), 0.15f), Soft(vine, 0.6f));
      }
    }
  }
  // Far wall, then two bands of props from far to near.
  const Rgb rock = MixRgb(p.deep, p.mid, 0.25f);
  // Stands a little above the middle of the hills, which are drawn next and overlap the props'
  // feet.
  ThemeProps(k, theme, p, h * 0.62f, 0.0f, seed + 10);
  Style hill = Soft(MixRgb(p.deep, p.mid, 0.4f));
  canvas.Draw(Union(Ellipse({20, h * 0.66f}, 45, 8), Ellipse({80, h * 0.67f}, 40, 9)), hill);
  ThemeProps(k, theme, p, h * 0.72f, 0.5f, seed + 20);
  Style ground = Soft(MixRgb(p.deep, p.mid, 0.5f));
  ground.vertical = true;
  ground.fillBottom = MixRgb(p.deep, p.mid, 0.3f);
  // Its top edge is at 0.72 of the height less one unit, just above the line the near props stand
  // on, so they look set into the ground.
  canvas.Draw(RoundBox({50, h * 0.86f}, 52, h * 0.14f + 1, 0), ground);
  canvas.Draw(Union(Ellipse({30, h * 0.73f}, 45, 4), Ellipse({75, h * 0.735f}, 40, 4)), ground);
  // The rock comes after both bands, so it frames them and hides props that reach the sides. Open
  // sky and abyss have no walls.
  if (theme != "sky" && theme != "abyss") CaveRock(k, p, h, seed, rock);
  // A soft vignette at the edges.
  canvas.Draw(Subtract(RoundBox({50, h / 2}, 60, h / 2 + 10, 0), Ellipse({50, h * 0.5f}, 58, h * 0.52f)), [&] {
    // The ellipse is wider and taller than the view, so the darkening falls in the corners and the
    // feather carries it softly inward.
    Style v = Soft(Darker(p.deep, 0.3f), 0.45f);
    v.feather = 12;
    return v;
  }());
}

void DrawFloor(const Recipe& r, Canvas& canvas) {
  const Palette& p = r.palette;
  Kit k(canvas, LookOf(p));
  const float h = canvas.unitsHigh();
  const std::string theme = r.Text("theme", "moss");
  const auto seed = static_cast<std::uint32_t>(r.cave * 31);
  // The plain colours hold for themes without a line below; each override must come before the
  // face style copies them.
  Rgb top = p.mid, bottom = MixRgb(p.deep, p.mid, 0.45f);
  if (theme == "desert") top = p.light;
  if (theme == "lake") top = MixRgb(p.mid, p.light, 0.3f);
  if (theme == "sky") top = {0.96f, 0.98f, 1.0f}, bottom = Lighter(p.mid, 0.2f);
  if (theme == "ember") top = Darker(p.mid, 0.35f), bottom = p.deep;
  // The floor's top edge rolls gently; its face runs darker to the bottom.
  Shape surface = RoundBox({50, h * 0.5f + 6}, 52, h * 0.5f, 0);
  // The bumps are 12.5 apart and at least 18 wide, so neighbours always overlap. Their tops lie
  // between y = 4 and 6, at or above the box's edge at 6, which gives the rolling outline.
  for (std::uint32_t i = 0; i < 9; ++i) surface = Union(surface, Ellipse({12.5f * static_cast<float>(i), 8 + 2 * Noise(i, seed)}, 9 + 3 * Noise(i + 9, seed), 4));
  Style face;
  face.fill = top;
  face.vertical = true;
  face.fillBottom = bottom;
  face.line = p.deep;
  face.lineWidth = 0.9f;
  canvas.Draw(surface, face);
  // Cutting the band from y = 7 to 13 with the surface keeps the highlight inside the floor.
  canvas.Draw(Intersect(surface, RoundBox({50, 10}, 52, 3, 0)), Soft(Lighter(top, 0.25f), 0.6f));
  for (std::uint32_t i = 0; i < 40; ++i) {
    // Marks stay between y = 14, below the highlight, and 2 units above the bottom, for a floor
    // more than 16 units high.
    const Vec2 at{100 * Noise(i, seed + 2), 14 + (h - 16) * Noise(i, seed + 3)};
    const float s = 0.6f + 1.6f * Noise(i, seed + 4);
    if (theme == "moss" || theme == "roots") {
      if (i % 3 == 0) k.Fill(Star(at, 3, s * 1.6f, s * 0.4f, 0), Soft(Lighter(p.light, 0.1f), 0.7f));
      else k.Fill(Ellipse(at, s * 1.6f, s * 0.8f), Soft(Darker(top, 0.15f), 0.6f));
    } else if (theme == "desert") {
      k.Fill(Stroke(Arc(at, s * 3, s, kPi * 1.1f, kPi * 1.9f, 6), 0.3f, 0.3f), Soft(Darker(top, 0.15f), 0.6f));
    } else if (theme == "lake") {
      k.Fill(Stroke(Arc(at, s * 3, s * 0.8f, kPi * 1.15f, kPi * 1.85f, 6), 0.3f, 0.3f), Soft(Lighter(p.light, 0.4f), 0.5f));
    } else if (theme == "stone" || theme == "crypt") {
      // The first twelve are slabs on a fixed grid, not at the random point: 8 wide, 8.5 apart and
      // alternating between y = 22 and 36. The other 28 are specks.
      if (i < 12) k.Fill(Ring(RoundBox({8.5f * static_cast<float>(i) + 4, 22 + 14 * static_cast<float>(i % 2)}, 4, 6, 1), 0.2f), Soft(Darker(top, 0.2f), 0.5f));
      else k.Fill(Circle(at, s * 0.5f), Soft(Darker(top, 0.2f), 0.5f));
    } else if (theme == "ember") {
      // Only every fourth mark is a crack, ten in all. Its wide glow is laid first and the bright
      // line on top.
      if (i % 4 == 0) {
        k.Glow(Stroke({at, {at.x + 4 * s, at.y + s}, {at.x + 6 * s, at.y - s}}, 0.3f, 0.2f), kFlame, 1.2f, 0.8f);
        k.Fill(Stroke({at, {at.x + 4 * s, at.y + s}, {at.x + 6 * s, at.y - s}}, 0.35f, 0.2f), Soft({1.0f, 0.8f, 0.4f}));
      }
    } else if (theme == "sky") {
      k.Fill(Circle(at, s * 2.5f), Soft(kWhite, 0.5f));
    } else if (theme == "abyss") {
      k.Fill(Circle(at, s * 0.35f), Soft(p.accent, 0.7f));
    }
  }
}

void DrawMap(const Recipe& r, Canvas& canvas) {
  const Palette& p = r.palette;
  Kit k(canvas, LookOf(p));
  const std::string theme = r.Text("theme", "moss");
  // The two bands below use this seed and the next, so their props do not repeat each other's
  // places and sizes.
  const auto seed = static_cast<std::uint32_t>(r.cave * 13);
  // The cave in a round window: its sky, two bands of props and its ground.
  Style sky;
  sky.fill = p.deep;
  sky.vertical = true;
  sky.fillBottom = MixRgb(p.mid, p.light, 0.3f);
  canvas.Draw(Circle({50, 50}, 44), sky);
  k.Glow(Circle({50, 55}, 20), p.light, 25, 0.45f);
  canvas.PushFrame({0, 0}, 1);
  ThemeProps(k, theme, p, 62, 0.2f, seed);
  ThemeProps(k, theme, p, 76, 0.8f, seed + 1);
  Style ground = Soft(p.mid);
  ground.vertical = true;
  ground.fillBottom = MixRgb(p.deep, p.mid, 0.4f);
  // The large ellipse peaks at y = 76, the line the near band stands on, so the ground meets their
  // feet.
  canvas.Draw(Union(Ellipse({50, 96}, 60, 20), Ellipse({20, 80}, 30, 6)), ground);
  canvas.PopFrame();
  // The ground is wider than the window and props can stick out of it, so all painted so far is
  // cut to the circle. This must come before the frame, which lies at radius 45 and would be cut
  // away too.
  canvas.ClipTo(Circle({50, 50}, 44));
  // The frame: a gold ring with the cave's gems and a glow behind.
  k.Glow(Ring(Circle({50, 50}, 45), 2), p.accent, 4, 0.6f);
  Style ring = k.Body(kGold);
  canvas.Draw(Ring(Circle({50, 50}, 45), 2.2f), ring);
  // One gem every 45 degrees along the middle of the ring, drawn after the ring so they sit on it.
  for (int i = 0; i < 8; ++i) k.Gem(Vec2{50, 50} + Polar(kPi * 0.25f * static_cast<float>(i), 45), 2.6f, p.accent);
  for (int i = 0; i < r.cave; ++i) {
    // Centres the row on x = 50 with one star for each cave number: cave 3 gives 43, 50 and 57,
    // and cave 9 runs from 22 to 78.
    const float x = 50 + (static_cast<float>(i) - static_cast<float>(r.cave - 1) / 2) * 7.0f;
    k.Fill(Star({x, 88}, 5, 3.2f, 1.4f, 0, 0.3f), k.Thin(kGold));
  }
}

}  // namespace cavetap::art
