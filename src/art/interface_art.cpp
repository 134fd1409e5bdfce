/*
 * Draws the interface's icons, buttons, panels and effects as layered vector shapes on a canvas
 * treated as 100 units wide, with y growing downward. Each recipe-driven entry point reads its
 * knobs, picks a branch by name and fills shapes back to front, so statement order decides what
 * covers what. Buttons, panels with an icon knob and some effects hand over to the shared icon
 * painter, which works at a given centre and size. The name lists and the branches are tied
 * together only by matching strings, and a name without a branch paints nothing of its own and
 * raises no error.
 */
#include "art/interface_art.h"

#include <map>

#include "art/kit.h"

namespace cavetap::art {
namespace {

// Fixed colours with channels from 0 to 1. Shapes painted with these keep the same look under
// every palette, unlike those that take their colour from the recipe.
const Rgb kWhite{1, 1, 1};
const Rgb kGold{0.97f, 0.77f, 0.19f};
const Rgb kInk{0.16f, 0.12f, 0.2f};
const Rgb kGreen{0.3f, 0.8f, 0.45f};
const Rgb kRed{0.9f, 0.25f, 0.35f};

// Every painter here builds its kit from this look, so a change to the line colour or width shows
// in icons, buttons, panels and effects alike. The line is darkened below the palette's deep tone
// to stand out from shapes filled with it.
Look LookOf(const Palette& p) {
  Look look;
  look.line = Darker(p.deep, 0.2f);
  look.body = p.mid;
  look.belly = p.light;
  look.detail = p.light;
  look.accent = p.accent;
  look.lineWidth = 1.3f;
  return look;
}

// The disc and the eight-pointed star are blended first and the hole of 0.32 r is cut last.
// Cutting it from the disc alone would let the star fill it again.
void Gear(Kit& k, Vec2 c, float r) {
  Shape g = Subtract(SmoothUnion(Circle(c, r * 0.72f), Star(c, 8, r, r * 0.78f, 0, r * 0.06f), r * 0.05f), Circle(c, r * 0.32f));
  k.Fill(g, k.Body({0.8f, 0.83f, 0.88f}));
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. A new icon needs both an entry here and a branch in PaintIcon.
const std::vector<std::string>& IconNames() {
  static const std::vector<std::string> names = {
      "gold",     "gem_green", "gem_red", "skill_time", "skill_tap", "skill_critical", "box",    "video",  "found_gem",
      "tap",      "clock",     "reset",   "build",      "shop",      "daily",          "hide",   "close",  "ok",
      "cancel",   "quit",      "save",    "load",       "manual",    "take",           "claim",  "recharge", "settings",
      "arrow_left", "arrow_right", "stats", "lock", "star", "music", "sound", "cloud", "coins", "gems"};
  return names;
}

// Paints over whatever the canvas already holds, centred on c. Offsets and shape sizes are
// multiples of r, half the requested size, so one branch serves a small button and a full picture:
// size 40 gives r = 20, and an offset of 0.5 r is 10 units.
void PaintIcon(Canvas& canvas, const Palette& palette, const std::string& icon, Vec2 c, float size) {
  Kit k(canvas, LookOf(palette));
  const float r = size * 0.5f;
  const auto gem = [&](Vec2 at, float rr, Rgb colour) { k.Gem(at, rr, colour); };
  if (icon == "gold") {
    k.Coin(c, r * 0.85f);
  } else if (icon == "coins") {
    k.Coin({c.x - 0.3f * r, c.y + 0.2f * r}, 0.55f * r);
    k.Coin({c.x + 0.3f * r, c.y + 0.25f * r}, 0.5f * r);
    // The upper coin comes last so that it overlaps the two lower ones.
    k.Coin({c.x, c.y - 0.25f * r}, 0.55f * r);
  } else if (icon == "gem_green" || icon == "gem_red" || icon == "found_gem") {
    // Only the found gem follows the palette; the green and red gems keep fixed colours so that
    // they stay distinguishable in any scheme.
    const Rgb colour = icon == "gem_red" ? kRed : (icon == "gem_green" ? kGreen : palette.accent);
    // The glow has to go down before the gem, and the sparkles after it, or the gem would hide the
    // sparkles and be veiled by the glow.
    if (icon == "found_gem") k.Glow(Circle(c, r * 0.8f), Lighter(colour, 0.4f), r * 0.4f, 0.7f);
    gem(c, r * 0.8f, colour);
    if (icon == "found_gem") {
      k.Sparkle({c.x + 0.6f * r, c.y - 0.6f * r}, 0.3f * r, kWhite);
      k.Sparkle({c.x - 0.7f * r, c.y + 0.3f * r}, 0.2f * r, kWhite);
    }
  } else if (icon == "gems") {
    gem({c.x - 0.35f * r, c.y + 0.2f * r}, 0.5f * r, kRed);
    gem({c.x + 0.35f * r, c.y + 0.2f * r}, 0.5f * r, kRed);
    gem({c.x, c.y - 0.2f * r}, 0.55f * r, Lighter(kRed, 0.15f));
  } else if (icon == "skill_time" || icon == "clock") {
    k.Fill(Circle(c, r * 0.82f), k.Body(kWhite));
    k.Fill(Ring(Circle(c, r * 0.82f), r * 0.08f), k.Plain(palette.accent));
    // The upright hand is the longer one at 0.55 r; the other points right and slightly down,
    // since a positive y offset is lower.
    k.Fill(Capsule(c, {c.x, c.y - 0.55f * r}, 0.08f * r), k.Plain(kInk));
    k.Fill(Capsule(c, {c.x + 0.4f * r, c.y + 0.1f * r}, 0.08f * r), k.Plain(kInk));
    if (icon == "skill_time") k.Prop({c.x + 0.55f * r, c.y + 0.5f * r}, "coin", 0.03f * r);
  } else if (icon == "skill_tap" || icon == "tap") {
    // A pointing hand with a burst under the fingertip.
    k.Fill(Star({c.x - 0.2f * r, c.y - 0.55f * r}, 8, 0.4f * r, 0.2f * r), k.Plain(kGold, 0.9f));
    // Finger, palm, knuckles and thumb are merged into one shape before the fill, so the hand is
    // shaded as a whole and no seams show between its parts.
    Shape hand = Capsule({c.x - 0.2f * r, c.y - 0.5f * r}, {c.x - 0.2f * r, c.y + 0.1f * r}, 0.15f * r);
    hand = Union(hand, RoundBox({c.x + 0.08f * r, c.y + 0.45f * r}, 0.42f * r, 0.36f * r, 0.2f * r));
    // The knuckles sit at 0.05, 0.25 and 0.45 r. With a radius of 0.13 r and steps of 0.2 r,
    // neighbours overlap and leave no gaps.
    for (int i = 0; i < 3; ++i) hand = Union(hand, Circle({c.x + (0.05f + 0.2f * static_cast<float>(i)) * r, c.y + 0.12f * r}, 0.13f * r));
    hand = Union(hand, Capsule({c.x - 0.36f * r, c.y + 0.55f * r}, {c.x - 0.5f * r, c.y + 0.3f * r}, 0.12f * r));
    k.Fill(hand, k.Body({1.0f, 0.86f, 0.72f}));
  } else if (icon == "skill_critical" || icon == "star") {
    k.Fill(Star(c, 5, r * 0.9f, r * 0.42f, 0, r * 0.06f), k.Body(kGold));
    if (icon == "skill_critical") k.Fill(Polygon({{c.x + 0.05f * r, c.y - 0.4f * r}, {c.x - 0.2f * r, c.y + 0.08f * r}, {c.x, c.y + 0.05f * r}, {c.x - 0.1f * r, c.y + 0.4f * r}, {c.x + 0.2f * r, c.y - 0.1f * r}, {c.x, c.y - 0.08f * r}}), k.Plain(kRed));
  } else if (icon == "box" || icon == "claim") {
    // Both names share one gift box and differ in its colour.
    const Rgb box = icon == "box" ? palette.accent : kRed;
    k.Fill(RoundBox({c.x, c.y + 0.25f * r}, 0.7f * r, 0.5f * r, 0.08f * r), k.Body(box));
    k.Fill(RoundBox({c.x, c.y - 0.3f * r}, 0.8f * r, 0.18f * r, 0.06f * r), k.Body(Lighter(box, 0.15f)));
    k.Fill(RoundBox({c.x, c.y + 0.1f * r}, 0.12f * r, 0.66f * r, 0), k.Plain(kGold));
    // The two loops of the bow mirror each other: side flips both the offset and the turn, and
    // both turn about the same point, 0.5 r above the centre.
    for (float side : {-1.0f, 1.0f}) k.Fill(Rotate(Ellipse({c.x + side * 0.25f * r, c.y - 0.58f * r}, 0.25f * r, 0.14f * r), {c.x, c.y - 0.5f * r}, side * -0.4f), k.Thin(kGold));
    if (icon == "box") k.Fill(Star({c.x, c.y + 0.25f * r}, 4, 0.0f, 0.0f), k.Plain(kWhite));
  } else if (icon == "video") {
    k.Fill(RoundBox(c, 0.85f * r, 0.6f * r, 0.18f * r), k.Body({0.9f, 0.3f, 0.35f}));
    k.Fill(Polygon({{c.x - 0.22f * r, c.y - 0.3f * r}, {c.x + 0.35f * r, c.y}, {c.x - 0.22f * r, c.y + 0.3f * r}}, 0.04f * r), k.Plain(kWhite));
  } else if (icon == "reset" || icon == "recharge") {
    if (icon == "reset") {
      k.Fill(Stroke(Arc(c, 0.6f * r, 0.6f * r, -kPi * 0.35f, kPi * 1.3f, 20), 0.14f * r, 0.14f * r), k.Flat(palette.accent));
      // The arrowhead sits at the arc's starting angle and on its 0.6 r radius. Change either
      // value in the arc and it must change here too, or the head comes away from the stroke.
      const Vec2 tip = c + Polar(-kPi * 0.35f, 0.6f * r);
      k.Fill(Polygon({{tip.x - 0.3f * r, tip.y - 0.1f * r}, {tip.x + 0.25f * r, tip.y - 0.25f * r}, {tip.x + 0.05f * r, tip.y + 0.3f * r}}, 0.03f * r), k.Flat(palette.accent));
    } else {
      k.Fill(Polygon({{c.x + 0.15f * r, c.y - 0.9f * r}, {c.x - 0.5f * r, c.y + 0.1f * r}, {c.x - 0.02f * r, c.y + 0.1f * r}, {c.x - 0.2f * r, c.y + 0.9f * r},
                      {c.x + 0.5f * r, c.y - 0.15f * r}, {c.x + 0.05f * r, c.y - 0.15f * r}},
                     0.04f * r),
             k.Body(kGold));
    }
  } else if (icon == "build") {
    k.Fill(RoundBox({c.x - 0.1f * r, c.y + 0.3f * r}, 0.55f * r, 0.4f * r, 0.06f * r), k.Body(palette.light));
    // The roof follows the walls so that its lower edge covers their top.
    k.Fill(Polygon({{c.x - 0.8f * r, c.y - 0.05f * r}, {c.x - 0.1f * r, c.y - 0.7f * r}, {c.x + 0.6f * r, c.y - 0.05f * r}}, 0.06f * r), k.Body(kRed));
    k.Fill(RoundBox({c.x - 0.1f * r, c.y + 0.45f * r}, 0.15f * r, 0.25f * r, 0.06f * r), k.Plain(kInk));
    k.Prop({c.x + 0.55f * r, c.y + 0.25f * r}, "hammer", 0.045f * r);
  } else if (icon == "shop") {
    // A shopping bag with a gem on it.
    k.Fill(Stroke(Arc({c.x, c.y - 0.3f * r}, 0.3f * r, 0.42f * r, kPi, 2 * kPi, 12), 0.08f * r, 0.08f * r), k.Flat(palette.deep));
    // The handle's arc ends at 0.3 r above the centre, level with the bag's top edge. Painting the
    // bag second lets it cover the ends.
    k.Fill(Polygon({{c.x - 0.58f * r, c.y - 0.3f * r}, {c.x + 0.58f * r, c.y - 0.3f * r}, {c.x + 0.7f * r, c.y + 0.75f * r}, {c.x - 0.7f * r, c.y + 0.75f * r}},
                   0.08f * r),
           k.Body(kWhite));
    k.Gem({c.x, c.y + 0.25f * r}, 0.32f * r, kRed);
  } else if (icon == "daily") {
    k.Fill(RoundBox({c.x, c.y + 0.05f * r}, 0.72f * r, 0.72f * r, 0.14f * r), k.Body(kWhite));
    // The red header is the page's own shape cut by a band, so it keeps the page's rounded top
    // corners. The band starts at -0.77 r, above the page's top at -0.67 r, and ends at -0.33 r.
    k.Fill(Intersect(RoundBox({c.x, c.y + 0.05f * r}, 0.72f * r, 0.72f * r, 0.14f * r), RoundBox({c.x, c.y - 0.55f * r}, r, 0.22f * r, 0)), k.Plain(kRed));
    k.Fill(Stroke({{c.x - 0.35f * r, c.y + 0.15f * r}, {c.x - 0.08f * r, c.y + 0.42f * r}, {c.x + 0.4f * r, c.y - 0.1f * r}}, 0.1f * r, 0.1f * r), k.Plain(kGreen));
  } else if (icon == "hide") {
    // The eye is the overlap of two circles of 0.95 r shifted 0.55 r up and down, which leaves a
    // lens 0.4 r high on each side of the centre and about 0.77 r wide on each side.
    k.Fill(Intersect(Circle({c.x, c.y + 0.55f * r}, 0.95f * r), Circle({c.x, c.y - 0.55f * r}, 0.95f * r)), k.Body(kWhite));
    k.Fill(Circle(c, 0.3f * r), k.Plain(kInk));
    k.Fill(Capsule({c.x - 0.7f * r, c.y + 0.6f * r}, {c.x + 0.7f * r, c.y - 0.6f * r}, 0.08f * r), k.Thin(kRed));
  } else if (icon == "close" || icon == "cancel") {
    // The strokes are joined before the fill so that the crossing is painted once, as a single
    // shape.
    Shape x = Union(Capsule({c.x - 0.45f * r, c.y - 0.45f * r}, {c.x + 0.45f * r, c.y + 0.45f * r}, 0.15f * r),
                    Capsule({c.x - 0.45f * r, c.y + 0.45f * r}, {c.x + 0.45f * r, c.y - 0.45f * r}, 0.15f * r));
    k.Fill(x, k.Flat(kWhite));
  } else if (icon == "ok" || icon == "take") {
    k.Fill(Stroke({{c.x - 0.5f * r, c.y}, {c.x - 0.12f * r, c.y + 0.4f * r}, {c.x + 0.55f * r, c.y - 0.4f * r}}, 0.16f * r, 0.16f * r), k.Flat(kWhite));
  } else if (icon == "quit") {
    k.Fill(RoundBox({c.x - 0.15f * r, c.y}, 0.45f * r, 0.75f * r, 0.08f * r), k.Body({0.6f, 0.4f, 0.25f}));
    k.Fill(Circle({c.x + 0.12f * r, c.y + 0.05f * r}, 0.07f * r), k.Plain(kGold));
    k.Fill(Polygon({{c.x + 0.35f * r, c.y - 0.3f * r}, {c.x + 0.85f * r, c.y}, {c.x + 0.35f * r, c.y + 0.3f * r}}, 0.04f * r), k.Flat(kWhite));
  } else if (icon == "save" || icon == "load" || icon == "cloud") {
    Shape cloud = Union(Union(Circle({c.x - 0.35f * r, c.y + 0.1f * r}, 0.35f * r), Circle({c.x + 0.1f * r, c.y - 0.12f * r}, 0.45f * r)),
                        RoundBox({c.x, c.y + 0.25f * r}, 0.75f * r, 0.25f * r, 0.25f * r));
    k.Fill(cloud, k.Body(kWhite));
    if (icon != "cloud") {
      // Minus one makes the arrow point up for saving, plus one down for loading.
      const float dir = icon == "save" ? -1.0f : 1.0f;
      k.Fill(Capsule({c.x, c.y - 0.1f * r * dir * -1 + 0.0f}, {c.x, c.y + 0.3f * r * -dir}, 0.09f * r), k.Plain(palette.deep));
      // The head's base lies 0.2 r behind the tip. For saving the tip is at -0.22 r and the base
      // at -0.02 r; for loading they are at 0.48 r and 0.28 r.
      const float tipY = c.y + (dir < 0 ? -0.22f : 0.48f) * r;
      k.Fill(Polygon({{c.x - 0.25f * r, tipY - dir * 0.2f * r}, {c.x, tipY}, {c.x + 0.25f * r, tipY - dir * 0.2f * r}}, 0.03f * r), k.Plain(palette.deep));
    }
  } else if (icon == "manual") {
    k.Prop(c, "book", 0.09f * r);
  } else if (icon == "settings") {
    Gear(k, c, r * 0.85f);
  } else if (icon == "arrow_left" || icon == "arrow_right") {
    // The sign mirrors the horizontal offsets, so both arrows come from one triangle.
    const float dir = icon == "arrow_right" ? 1.0f : -1.0f;
    k.Fill(Polygon({{c.x - dir * 0.35f * r, c.y - 0.75f * r}, {c.x + dir * 0.5f * r, c.y}, {c.x - dir * 0.35f * r, c.y + 0.75f * r}}, 0.12f * r), k.Body(kWhite));
  } else if (icon == "stats") {
    for (int i = 0; i < 3; ++i) {
      // This is half the bar's height, and the centre is raised by the same amount so that all
      // bars stand on 0.7 r. The halves are 0.35, 0.6 and 0.85 r, which puts the tops at 0, -0.5
      // and -1 r.
      const float h = (0.35f + 0.25f * static_cast<float>(i)) * r;
      k.Fill(RoundBox({c.x + (static_cast<float>(i) - 1) * 0.45f * r, c.y + 0.7f * r - h}, 0.16f * r, h, 0.06f * r), k.Body(i == 2 ? kGold : kWhite));
    }
  } else if (icon == "lock") {
    // The ellipse is cut flat at -0.1 r before its outline is taken, so the ring also has a
    // straight lower edge. The body is painted next, starting at -0.15 r, and covers that edge.
    k.Fill(Ring(Intersect(Ellipse({c.x, c.y - 0.2f * r}, 0.4f * r, 0.45f * r), RoundBox({c.x, c.y - 0.5f * r}, r, 0.4f * r, 0)), 0.09f * r), k.Flat({0.8f, 0.83f, 0.88f}));
    k.Fill(RoundBox({c.x, c.y + 0.3f * r}, 0.6f * r, 0.45f * r, 0.1f * r), k.Body(kGold));
    k.Fill(Union(Circle({c.x, c.y + 0.22f * r}, 0.1f * r), Capsule({c.x, c.y + 0.25f * r}, {c.x, c.y + 0.48f * r}, 0.05f * r)), k.Plain(kInk));
  } else if (icon == "music") {
    k.Prop({c.x - 0.2f * r, c.y + 0.3f * r}, "notes", 0.06f * r);
  } else if (icon == "sound") {
    k.Fill(Polygon({{c.x - 0.7f * r, c.y - 0.2f * r}, {c.x - 0.35f * r, c.y - 0.2f * r}, {c.x, c.y - 0.55f * r}, {c.x, c.y + 0.55f * r}, {c.x - 0.35f * r, c.y + 0.2f * r},
                    {c.x - 0.7f * r, c.y + 0.2f * r}},
                   0.05f * r),
           k.Body(kWhite));
    // The waves have radii of 0.3 r and 0.6 r and open 54 degrees above and below the horizontal,
    // on the side the speaker faces.
    for (int i = 1; i <= 2; ++i) k.Fill(Stroke(Arc({c.x, c.y}, 0.3f * r * static_cast<float>(i), 0.3f * r * static_cast<float>(i), -kPi * 0.3f, kPi * 0.3f, 8), 0.07f * r, 0.07f * r), k.Plain(kWhite));
  }
}

void DrawIcon(const Recipe& r, Canvas& canvas) {
  const float h = canvas.unitsHigh();
  // The shorter side sets the size, leaving a margin of 7 percent of it at either end. A canvas 60
  // units high gives an icon of 51.6 centred at (50, 30).
  PaintIcon(canvas, r.palette, r.Text("icon", "gold"), {50, h / 2}, Min(100.0f, h) * 0.86f);
}

// The round shape has fixed radii around the middle and needs a canvas about as high as it is
// wide. Any other shape value gives the pill, whose measurements follow the height.
void DrawButton(const Recipe& r, Canvas& canvas) {
  Kit k(canvas, LookOf(r.palette));
  const float h = canvas.unitsHigh();
  const std::string shape = r.Text("shape", "round");
  const Rgb colour = r.Colour("colour", r.palette.accent);
  const std::string icon = r.Text("icon", "");
  if (shape == "round") {
    const Vec2 c{50, h / 2};
    k.Glow(Circle({50, h / 2 + 3}, 44), {0, 0, 0}, 4, 0.25f);
    Style ring = k.Body(Lighter(colour, 0.1f));
    k.Fill(Circle(c, 44), ring);
    Style inner = k.Plain(Darker(colour, 0.12f));
    // The darker disc lies 2 units lower than the equal disc painted over it, so only a thin
    // crescent remains visible along the bottom.
    k.Fill(Circle({50, h / 2 + 2}, 35), inner);
    k.Fill(Circle(c, 35), k.Plain(colour));
    // The highlight is clipped to the face because the ellipse, 30 units to each side, is wider
    // than the disc at that height.
    k.Fill(Intersect(Circle(c, 35), Ellipse({50, h / 2 - 20}, 30, 14)), k.Plain(kWhite, 0.25f));
    if (!icon.empty()) PaintIcon(canvas, r.palette, icon, c, 52);
  } else {
    // A wide pill that stretches: flat face, lighter top, a darker lip at the bottom.
    const float w = 50.0f;
    // The corner radius grows with the height up to 12: a height of 20 gives 9, and from about 27
    // it stays at 12.
    const float rad = Min(h * 0.45f, 12.0f);
    Style base = k.Flat(Darker(colour, 0.25f));
    // The base spans y from 4 to h - 1 and the face from 4 to h - 5, so the tops align and 4 units
    // of base show below as the lip. The face needs a height above 9 to have any extent.
    k.Fill(RoundBox({50, h / 2 + 1.5f}, w - 2, h / 2 - 2.5f, rad), base);
    Style face = k.Plain(colour);
    face.vertical = true;
    face.fillBottom = Darker(colour, 0.08f);
    face.fill = Lighter(colour, 0.18f);
    k.Fill(RoundBox({50, h / 2 - 0.5f}, w - 3.5f, h / 2 - 4.5f, rad - 1.5f), face);
    k.Fill(RoundBox({50, h * 0.3f}, w - 9, h * 0.08f, h * 0.08f), k.Plain(kWhite, 0.2f));
    // The icon sits at the left beside a caption, or alone in the middle of a button that has none.
    if (!icon.empty() && r.Text("place", "left") == "centre") {
      PaintIcon(canvas, r.palette, icon, {50, h / 2 - 0.5f}, h * 0.72f);
    } else if (!icon.empty()) {
      // At a height of 40 the icon is 22 wide and spans x from 5 to 27, so a caption has to start
      // to the right of that.
      PaintIcon(canvas, r.palette, icon, {16, h / 2}, h * 0.55f);
    }
  }
}

// These strings are the values of the style knob that DrawPanel compares against, so a rename has
// to be made in both places.
const std::vector<std::string>& PanelStyles() {
  static const std::vector<std::string> styles = {"panel", "dialog", "bar", "row", "tab", "tab_on", "slider_track", "slider_fill",
                                                  "slider_knob", "frame", "lock", "banner", "badge", "dim"};
  return styles;
}

// One style is painted, then an optional icon on top. Half-heights are derived from the canvas
// height, so panels stretch while their margins stay constant in units.
void DrawPanel(const Recipe& r, Canvas& canvas) {
  Kit k(canvas, LookOf(r.palette));
  const float h = canvas.unitsHigh();
  const std::string style = r.Text("style", "panel");
  const Rgb colour = r.Colour("colour", Lighter(r.palette.mid, 0.1f));
  const Vec2 c{50, h / 2};
  const float rad = r.Number("radius", 10);
  // Shared painter for the raised surfaces: a top-to-bottom gradient with a dark edge. The last
  // argument is the edge's width, not its colour.
  const auto card = [&](Shape shape, Rgb top, Rgb bottom, float line) {
    Style s;
    s.fill = top;
    s.vertical = true;
    s.fillBottom = bottom;
    s.line = Darker(r.palette.deep, 0.1f);
    s.lineWidth = line;
    k.Fill(shape, s);
  };
  if (style == "panel" || style == "dialog" || style == "row" || style == "badge" || style == "lock") {
    const float inset = 2.0f;
    const Shape outer = RoundBox(c, 50 - inset, h / 2 - inset, rad);
    card(outer, Lighter(colour, 0.12f), Darker(colour, 0.06f), 1.2f);
    k.Fill(Ring(RoundBox(c, 50 - inset - 2.6f, h / 2 - inset - 2.6f, rad - 2), 0.35f), k.Plain(kWhite, 0.22f));
    // The accent strip runs from y = 2 to 14 and is clipped to the card so that it follows the
    // rounded upper corners.
    if (style == "dialog") k.Fill(Intersect(outer, RoundBox({50, inset + 6}, 50, 6, 0)), k.Plain(r.palette.accent, 0.9f));
    if (style == "lock") {
      // The darker band leaves 12 units free above and below: at a height of 60 it covers 12 to
      // 48. It has no extent at a height of 24 or less.
      k.Fill(Intersect(outer, RoundBox({50, h / 2}, 50, h / 2 - 12, 0)), k.Plain(Darker(colour, 0.15f), 0.6f));
    }
  } else if (style == "bar" || style == "banner") {
    // The bar's rounded box runs from 6 to h + 2, past the lower edge, and a square strip fills in
    // its lower corners, so it ends flat. The banner stays inside the canvas and keeps four round
    // corners.
    const Shape outer = style == "bar" ? Union(RoundBox({50, h / 2 + 4}, 48, h / 2 - 2, rad), RoundBox({50, h - 4}, 48, 2, 0)) : RoundBox(c, 48, h / 2 - 2, rad);
    card(outer, Lighter(r.palette.accent, 0.15f), Darker(r.palette.accent, 0.1f), 1.2f);
    k.Fill(Intersect(outer, RoundBox({50, h * 0.25f}, 50, h * 0.12f, 0)), k.Plain(kWhite, 0.18f));
  } else if (style == "tab" || style == "tab_on") {
    const bool on = style == "tab_on";
    // The square strip over the last 6 units removes the rounding at the foot, so a tab can join
    // what lies below it.
    const Shape outer = Union(RoundBox({50, h / 2 + 2}, 47, h / 2 - 2, rad), RoundBox({50, h - 3}, 47, 3, 0));
    card(outer, on ? Lighter(r.palette.accent, 0.2f) : Lighter(colour, 0.05f), on ? r.palette.accent : Darker(colour, 0.12f), 1.1f);
  } else if (style == "slider_track") {
    // Using the half-height as the corner radius makes the ends full half circles at any height;
    // the groove and the slider fill do the same.
    k.Fill(RoundBox(c, 48, h / 2 - 2, h / 2 - 2), k.Flat(Darker(r.palette.deep, 0.1f)));
    k.Fill(RoundBox({50, c.y + 0.6f}, 45, h / 2 - 4.5f, h / 2 - 4.5f), k.Plain(Darker(r.palette.deep, 0.35f)));
  } else if (style == "slider_fill") {
    Style s = k.Plain(Lighter(r.palette.accent, 0.2f));
    s.vertical = true;
    s.fillBottom = r.palette.accent;
    k.Fill(RoundBox(c, 46, h / 2 - 4, h / 2 - 4), s);
  } else if (style == "slider_knob") {
    k.Glow(Circle({50, h / 2 + 4}, 40), {0, 0, 0}, 6, 0.3f);
    k.Fill(Circle(c, 40), k.Body(kWhite));
    k.Fill(Circle(c, 18), k.Plain(r.palette.accent));
  } else if (style == "frame") {
    // Only the ring is filled, so whatever lies inside the frame stays visible.
    k.Fill(Ring(RoundBox(c, 46, h / 2 - 4, rad), 2.2f), k.Body(kGold));
    for (Vec2 corner : {Vec2{6, 6}, Vec2{94, 6}, Vec2{6, h - 6}, Vec2{94, h - 6}}) k.Gem(corner, 4, r.palette.accent);
  } else if (style == "dim") {
    k.Fill(RoundBox(c, 50, h / 2, 0), k.Plain({0, 0, 0}, 0.6f));
  }
  // Runs after every style, so the icon lands on top. Without the knob nothing is added, and an
  // empty name matches no branch in PaintIcon.
  if (r.knobs.contains("icon")) PaintIcon(canvas, r.palette, r.Text("icon", ""), {50, h / 2}, Min(h, 100.0f) * 0.5f);
}

const std::vector<std::string>& EffectNames() {
  static const std::vector<std::string> names = {"tap", "burst", "shine", "rays", "marker", "arrow", "time", "critical", "found"};
  return names;
}

// Sizes are fixed in units, so most effects expect a canvas about 100 high: the tap's spokes, for
// example, reach 48 units from the centre.
void DrawEffect(const Recipe& r, Canvas& canvas) {
  Kit k(canvas, LookOf(r.palette));
  const float h = canvas.unitsHigh();
  const Vec2 c{50, h / 2};
  const std::string effect = r.Text("effect", "tap");
  const Rgb accent = r.Colour("colour", kGold);
  if (effect == "tap") {
    k.Glow(Circle(c, 18), Lighter(accent, 0.5f), 14, 0.7f);
    k.Fill(Ring(Circle(c, 30), 2.2f), k.Plain(Lighter(accent, 0.3f), 0.9f));
    for (int i = 0; i < 8; ++i) {
      const float a = kPi * 0.25f * static_cast<float>(i);
      k.Fill(Capsule(c + Polar(a, 36), c + Polar(a, 46), 2.2f), k.Plain(accent));
    }
    k.Fill(Star(c, 4, 16, 5, 0, 0.5f), k.Plain(kWhite));
  } else if (effect == "burst") {
    const Rgb colours[] = {{0.95f, 0.35f, 0.4f}, {0.98f, 0.8f, 0.25f}, {0.35f, 0.75f, 0.95f}, {0.5f, 0.85f, 0.45f}, {0.8f, 0.5f, 0.95f}};
    k.Glow(Circle(c, 20), kGold, 20, 0.5f);
    for (int i = 0; i < 24; ++i) {
      // The pieces are 15 degrees apart with a small shift that repeats every three, which breaks
      // the even spacing without random numbers, so the picture is the same each time.
      const float a = kPi * 2.0f * static_cast<float>(i) / 24.0f + 0.13f * static_cast<float>(i % 3);
      // The remainder cycles through 0, 2, 4, 1, 3, giving distances of 20, 32, 44, 26 and 38. It
      // repeats every five pieces, as the colours do, so each colour keeps to one distance.
      const float d = 20.0f + 24.0f * static_cast<float>((i * 7) % 5) / 4.0f;
      const Vec2 p = c + Polar(a, d);
      if (i % 3 == 0) k.Fill(Star(p, 5, 3.5f, 1.6f, a), k.Plain(colours[i % 5]));
      else k.Fill(Rotate(RoundBox(p, 3.2f, 1.6f, 0.6f), p, a * 2), k.Plain(colours[i % 5]));
    }
  } else if (effect == "shine") {
    k.Glow(Circle(c, 20), Lighter(accent, 0.5f), 30, 0.85f);
  } else if (effect == "rays") {
    for (int i = 0; i < 12; ++i) {
      const float a = kPi * 2.0f * static_cast<float>(i) / 12.0f;
      // Each wedge is cut by a circle of 49, well short of its 60 length, which gives the rays
      // rounded outer ends on a common rim.
      Shape ray = Polygon({c, c + Polar(a - 0.12f, 60), c + Polar(a + 0.12f, 60)});
      Style s = k.Plain(Lighter(accent, 0.5f), 0.55f);
      k.Fill(Intersect(ray, Circle(c, 49)), s);
    }
    k.Glow(Circle(c, 14), kWhite, 16, 0.8f);
  } else if (effect == "marker") {
    // The marker is measured from the bottom edge, with its tip 8 units above it at any height.
    // The circle comes second and hides the triangle's flat top.
    k.Fill(Polygon({{50, h - 8}, {36, h - 40}, {64, h - 40}}, 2), k.Body(accent));
    k.Fill(Circle({50, h - 52}, 24), k.Body(accent));
    k.Coin({50, h - 52}, 15);
  } else if (effect == "arrow") {
    // The head is tied to the bottom and the shaft's top to a fixed y, so a taller canvas
    // lengthens only the shaft. This outline is slightly larger than the arrow filled next,
    // leaving a bright rim around it.
    k.Glow(Polygon({{50, h - 6}, {16, h - 46}, {36, h - 46}, {36, 8}, {64, 8}, {64, h - 46}, {84, h - 46}}, 4), kWhite, 6, 0.6f);
    k.Fill(Polygon({{50, h - 8}, {18, h - 46}, {37, h - 46}, {37, 10}, {63, 10}, {63, h - 46}, {82, h - 46}}, 3), k.Body(accent));
    k.Fill(RoundBox({44, 40}, 3, 24, 3), k.Plain(kWhite, 0.4f));
  } else if (effect == "time" || effect == "critical") {
    const Rgb colour = effect == "time" ? Rgb{0.45f, 0.8f, 1.0f} : Rgb{1.0f, 0.55f, 0.25f};
    k.Glow(Ring(Circle(c, 34), 3), colour, 10, 0.8f);
    k.Fill(Ring(Circle(c, 34), 1.6f), k.Plain(Lighter(colour, 0.5f)));
    // Six sparkles, 60 degrees apart, sit on the ring's own radius of 34; that number has to match
    // the ring above.
    for (int i = 0; i < 6; ++i) k.Sparkle(c + Polar(kPi / 3 * static_cast<float>(i), 34), 6, colour);
    PaintIcon(canvas, r.palette, effect == "time" ? "skill_time" : "skill_tap", c, 40);
  } else if (effect == "found") {
    PaintIcon(canvas, r.palette, "found_gem", c, 80);
  }
}

}  // namespace cavetap::art
