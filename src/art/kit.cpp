/*
 * Paints the parts of a character, its props, markings and surrounding effects as stacks of simple
 * shapes. Each part method picks a branch by a style word, and a word without a branch draws
 * nothing. Sizes are fractions of a head radius, a unit length or a bounding box, so a part scales
 * as a whole; smaller y is higher. Shapes go to the canvas through Fill or Glow in stacking order,
 * later ones covering earlier ones, so reordering calls changes the picture. Colours and line
 * width come from the shared look_, which is only read here, and some parts reuse others: hats
 * call Horns and Aura, and Aura calls Prop.
 */
#include "art/kit.h"

namespace cavetap::art {
namespace {

// Fixed colours for materials that should look the same whatever the character's palette; channels
// run from 0 to 1.
const Rgb kInk{0.12f, 0.09f, 0.14f};
const Rgb kWhite{1, 1, 1};
const Rgb kGold{0.97f, 0.77f, 0.19f};
const Rgb kPink{0.96f, 0.60f, 0.69f};
const Rgb kMouth{0.55f, 0.16f, 0.22f};
const Rgb kSilver{0.79f, 0.82f, 0.86f};
const Rgb kWood{0.55f, 0.35f, 0.20f};
const Rgb kFlame{1.0f, 0.62f, 0.18f};
const Rgb kFlameCore{1.0f, 0.90f, 0.45f};


}  // namespace

// The root of the outlined styles: Flat starts from it and Thin starts from Flat, so a change to
// the outline here reaches all three.
Style Kit::Body(Rgb colour) const {
  Style s;
  s.fill = colour;
  s.line = look_.line;
  s.lineWidth = look_.lineWidth;
  s.shade = 0.55f;
  s.light = 0.45f;
  s.gradient = 0.5f;
  return s;
}

// Keeps Body's outline but roughly halves the modelling (shade 0.55 to 0.3, light 0.45 to 0.25),
// for parts that should look less rounded.
Style Kit::Flat(Rgb colour) const {
  Style s = Body(colour);
  s.shade = 0.3f;
  s.light = 0.25f;
  s.gradient = 0.25f;
  return s;
}

// Does not start from Body, so outline and shading stay at Style's defaults. Used mostly for
// details lying on an outlined shape, where a second contour would clutter the picture.
Style Kit::Plain(Rgb colour, float opacity) const {
  Style s;
  s.fill = colour;
  s.opacity = opacity;
  return s;
}

// For small pieces, which a full-width outline would swamp.
Style Kit::Thin(Rgb colour) const {
  Style s = Flat(colour);
  s.lineWidth = look_.lineWidth * 0.7f;
  return s;
}

// The feather is an absolute length, not a fraction, so callers pass it scaled by the size of the
// shape. Where a glow surrounds a solid part it is drawn first, otherwise it would veil that part.
void Kit::Glow(const Shape& shape, Rgb colour, float feather, float opacity) {
  Style s;
  s.fill = colour;
  s.feather = feather;
  s.opacity = opacity;
  canvas_.Draw(shape, s);
}

// A flattened blur in a darker line colour. With rx = 20 the ellipse is 20 by 4.4 with a feather
// of 7.
void Kit::Shadow(Vec2 centre, float rx) {
  Glow(Ellipse(centre, rx, rx * 0.22f), Darker(look_.line, 0.3f), rx * 0.35f, 0.35f);
}

// Lift raises the eyes and cheeks by its full amount but the mouth by half, so the features spread
// slightly as they rise. With a radius of 20 and a lift of 0.1 the eyes sit 1.6 above the centre
// instead of 0.4 below, and the mouth 7.4 below instead of 8.4.
void Kit::Face(const Head& head, std::string_view eyes, std::string_view mouth, float eyeSize, float lift) {
  const float R = head.radius;
  const Vec2 c = head.centre;
  Eyes({c.x, c.y + (0.02f - lift) * R}, 0.44f * R, 0.27f * R * eyeSize, eyes);
  // Blush is left out where there is no ordinary pair of eyes for it to sit under.
  if (eyes != "glow" && eyes != "one" && eyes != "none") Cheeks({c.x, c.y + (0.36f - lift) * R}, 0.66f * R, 0.13f * R);
  Mouth({c.x, c.y + (0.42f - lift * 0.5f) * R}, 0.34f * R, mouth);
}

// The point m lies midway between the eyes and gap is the distance from it to either one, so the
// eyes are 2 * gap apart; r is the half height of a full eye.
void Kit::Eyes(Vec2 m, float gap, float r, std::string_view style) {
  const Rgb pupil = MixRgb(kInk, look_.line, 0.3f);
  // One full eye: white, pupil, a tinted patch low in the pupil, then two highlights. The offsets
  // are not mirrored between left and right, so both eyes look the same way and catch the light on
  // the same side.
  const auto big = [&](Vec2 p, float rr) {
    Fill(Ellipse(p, rr * 0.84f, rr), Thin(kWhite));
    Fill(Ellipse({p.x + 0.06f * rr, p.y + 0.12f * rr}, rr * 0.62f, rr * 0.74f), Plain(pupil));
    Fill(Ellipse({p.x + 0.06f * rr, p.y + 0.3f * rr}, rr * 0.4f, rr * 0.34f), Plain(MixRgb(pupil, look_.accent, 0.35f)));
    Fill(Circle({p.x - 0.2f * rr, p.y - 0.24f * rr}, 0.27f * rr), Plain(kWhite));
    Fill(Circle({p.x + 0.26f * rr, p.y + 0.32f * rr}, 0.12f * rr), Plain(kWhite));
  };
  const Vec2 l{m.x - gap, m.y}, rt{m.x + gap, m.y};
  if (style == "none") return;
  if (style == "big" || style == "angry" || style == "many") {
    big(l, r);
    big(rt, r);
    if (style == "angry") {
      // The brow's outer end is at 1.3 r above the eye line and its inner end at 0.95 r, so it
      // slopes down towards the nose, which makes the scowl. It comes after the eyes to lie over
      // them.
      Fill(Mirror(Capsule({m.x - gap - 0.8f * r, m.y - 1.3f * r}, {m.x - gap + 0.7f * r, m.y - 0.95f * r}, 0.22f * r), m.x),
           Plain(look_.line));
    }
    if (style == "many") {
      // Two extra eyes at just over half size, set higher and closer together than the main pair.
      big({m.x - gap * 0.45f, m.y - 1.15f * r}, r * 0.55f);
      big({m.x + gap * 0.45f, m.y - 1.15f * r}, r * 0.55f);
    }
  } else if (style == "one") {
    // A single eye stands on the midpoint itself, so gap plays no part, and is enlarged to fill
    // the space of two.
    big(m, r * 1.7f);
  } else if (style == "happy" || style == "sleepy") {
    const bool happy = style == "happy";
    for (Vec2 p : {l, rt}) {
      // With y pointing down, angles between pi and 2 pi trace the upper half of the ellipse,
      // giving the arched happy eye; angles between 0 and pi trace the lower half, giving the
      // closed sleepy one.
      const auto arc = happy ? Arc({p.x, p.y + 0.25f * r}, 0.62f * r, 0.55f * r, kPi * 1.1f, kPi * 1.9f, 10)
                             : Arc({p.x, p.y - 0.1f * r}, 0.62f * r, 0.4f * r, kPi * 0.1f, kPi * 0.9f, 10);
      // The constant 0.25 keeps the line visible on small heads: at r = 4 the width is 0.68 + 0.25
      // = 0.93.
      Fill(Stroke(arc, 0.17f * r + 0.25f, 0.17f * r + 0.25f), Plain(pupil));
    }
  } else if (style == "tiny") {
    for (Vec2 p : {l, rt}) {
      Fill(Ellipse(p, 0.42f * r, 0.5f * r), Plain(pupil));
      Fill(Circle({p.x - 0.12f * r, p.y - 0.16f * r}, 0.15f * r), Plain(kWhite));
    }
  } else if (style == "glow") {
    for (Vec2 p : {l, rt}) {
      // Halo, coloured core and white centre are stacked from the outside in; drawn the other way
      // round, the halo would wash out the core.
      Glow(Ellipse(p, 0.8f * r, 0.8f * r), look_.accent, 0.9f * r, 0.7f);
      Fill(Ellipse(p, 0.55f * r, 0.7f * r), Plain(Lighter(look_.accent, 0.3f)));
      Fill(Ellipse(p, 0.25f * r, 0.35f * r), Plain(kWhite));
    }
  }
}

// Here w is the full width of the mouth. Line thickness is a tenth of it but not below 0.55, so
// for w under 5.5 the line stops thinning.
void Kit::Mouth(Vec2 at, float w, std::string_view style) {
  const float t = Max(0.55f, w * 0.1f);
  if (style == "none") return;
  if (style == "smile" || style == "fangs") {
    Fill(Stroke(Arc({at.x, at.y - 0.2f * w}, 0.5f * w, 0.38f * w, kPi * 0.18f, kPi * 0.82f, 10), t, t), Plain(look_.line));
    if (style == "fangs") {
      for (float side : {-1.0f, 1.0f}) {
        const float x = at.x + side * 0.28f * w;
        // The triangles hang from just below the line of the smile, and their own thin outline
        // separates the white from a pale body.
        Fill(Polygon({{x - 0.12f * w, at.y + 0.06f * w}, {x + 0.12f * w, at.y + 0.06f * w}, {x, at.y + 0.42f * w}}, 0.1f),
             Thin(kWhite));
      }
    }
  } else if (style == "cat") {
    for (float side : {-1.0f, 1.0f}) {
      // Two small arcs, each centred 0.22 w to one side with a radius of 0.22 w, so they nearly
      // touch in the middle and form the cat's double curve.
      Fill(Stroke(Arc({at.x + side * 0.22f * w, at.y - 0.05f * w}, 0.22f * w, 0.24f * w, kPi * 0.05f, kPi * 0.95f, 8), t, t),
           Plain(look_.line));
    }
  } else if (style == "open" || style == "grin" || style == "o") {
    // The open mouth is an ellipse with its top cut flat by the box; the "o" is a plain ellipse.
    // The shape is kept because the teeth or tongue are intersected with it below and so cannot
    // spill over the lips.
    Shape mouth = style == "o" ? Ellipse({at.x, at.y + 0.12f * w}, 0.24f * w, 0.3f * w)
                               : Intersect(Ellipse({at.x, at.y - 0.05f * w}, 0.5f * w, 0.55f * w),
                                           RoundBox({at.x, at.y + 0.6f * w}, w, 0.62f * w, 0));
    Style s = Thin(kMouth);
    s.lineWidth = look_.lineWidth * 0.6f;
    Fill(mouth, s);
    if (style == "grin") Fill(Intersect(mouth, RoundBox({at.x, at.y}, w, 0.12f * w, 0)), Plain(kWhite));
    else Fill(Intersect(mouth, Ellipse({at.x, at.y + 0.48f * w}, 0.3f * w, 0.2f * w)), Plain(kPink));
  }
}

// As with the eyes, gap runs from the middle to one cheek. Drawn as a soft glow so that the blush
// has no edge.
void Kit::Cheeks(Vec2 m, float gap, float r) {
  Glow(Mirror(Ellipse({m.x - gap, m.y}, r * 1.2f, r * 0.75f), m.x), kPink, r * 0.8f, 0.55f);
}

// Only the left ear is built in each branch, and Mirror about the head's centre line supplies the
// right one.
void Kit::Ears(const Head& h, std::string_view kind, Rgb colour) {
  const float R = h.radius;
  const Vec2 c = h.centre;
  const Rgb inner = MixRgb(look_.belly, kPink, 0.5f);
  // Draws both outer ears and then both inner patches, which have no outline so that they read as
  // colour inside the ear.
  const auto pair = [&](Shape outer, Shape in) {
    Fill(Mirror(outer, c.x), Body(colour));
    Fill(Mirror(in, c.x), Plain(inner));
  };
  if (kind == "round" || kind == "mouse") {
    const float r = kind == "mouse" ? 0.5f * R : 0.34f * R;
    // Negative multiples of pi between a half and one point up and to the left. The distance is a
    // little under the head radius, so the ear overlaps the head and leaves no gap.
    const Vec2 p = c + Polar(-kPi * (kind == "mouse" ? 0.78f : 0.73f), R * (kind == "mouse" ? 0.95f : 0.92f));
    pair(Circle(p, r), Circle(p + Vec2{0.05f * r, 0.08f * r}, r * 0.55f));
  } else if (kind == "long") {
    const Vec2 p{c.x - 0.42f * R, c.y - 1.2f * R};
    // Outer and inner ellipse turn about the same pivot near the foot of the ear; with separate
    // pivots the inner patch would slide off centre.
    pair(Rotate(Ellipse(p, 0.24f * R, 0.72f * R), p + Vec2{0, 0.6f * R}, -0.2f),
         Rotate(Ellipse(p + Vec2{0, 0.1f * R}, 0.11f * R, 0.5f * R), p + Vec2{0, 0.6f * R}, -0.2f));
  } else if (kind == "pointy" || kind == "big" || kind == "bat") {
    // Only the tip moves with this factor while the foot stays put: the tip is 1.4 R above the
    // centre for pointy, about 1.54 R for bat and 1.6 R for big.
    const float s = kind == "big" ? 1.45f : (kind == "bat" ? 1.3f : 1.0f);
    const Vec2 base{c.x - 0.62f * R, c.y - 0.55f * R};
    const Vec2 tip{c.x - (0.78f + 0.1f * s) * R, c.y - (0.95f + 0.45f * s) * R};
    // The inner triangle's tip lies three quarters of the way from base to outer tip, so it
    // follows when the ear grows.
    pair(Polygon({{base.x - 0.28f * R, base.y + 0.2f * R}, tip, {base.x + 0.42f * R, base.y - 0.22f * R}}, 0.1f * R),
         Polygon({{base.x - 0.12f * R, base.y + 0.05f * R}, Vec2{Mix(base.x, tip.x, 0.75f), Mix(base.y, tip.y, 0.75f)},
                  {base.x + 0.24f * R, base.y - 0.14f * R}},
                 0.05f * R));
  } else if (kind == "floppy") {
    const Vec2 p{c.x - 0.9f * R, c.y + 0.05f * R};
    Fill(Mirror(Rotate(Ellipse(p, 0.26f * R, 0.55f * R), p + Vec2{0, -0.4f * R}, 0.35f), c.x), Body(Darker(colour, 0.15f)));
  } else if (kind == "tufts") {
    const Vec2 base{c.x - 0.55f * R, c.y - 0.72f * R};
    Fill(Mirror(Polygon({{base.x - 0.3f * R, base.y + 0.2f * R}, {base.x - 0.28f * R, base.y - 0.55f * R},
                         {base.x + 0.3f * R, base.y - 0.05f * R}},
                        0.08f * R),
                c.x),
         Body(colour));
  } else if (kind == "fins" || kind == "gills") {
    const bool gills = kind == "gills";
    for (int i = 0; i < 3; ++i) {
      // Three spines at 0.95, 1.11 and 1.27 pi, fanning from just below the middle of the side
      // upwards. Their roots are at 0.85 R, inside the head. Gills are longer, thicker at the end
      // and take the detail colour instead of the ear colour.
      const float a = kPi * (0.95f + 0.16f * static_cast<float>(i));
      const Vec2 root = c + Polar(a, R * 0.85f);
      const Vec2 tip = c + Polar(a, R * (gills ? 1.45f : 1.3f));
      Fill(Mirror(Stroke({root, tip}, 0.14f * R, gills ? 0.1f * R : 0.05f * R), c.x),
           Body(gills ? MixRgb(look_.detail, kPink, 0.3f) : colour));
    }
  } else if (kind == "leaf") {
    const Vec2 p = c + Polar(-kPi * 0.85f, R * 1.05f);
    Fill(Mirror(Rotate(Ellipse(p, 0.42f * R, 0.17f * R), p, 0.35f), c.x), Body(look_.detail));
  }
}

// Horns are rooted at or inside the edge of the head so that no gap shows. Apart from devil,
// antlers, unicorn and crystal they use the detail colour paled with white.
void Kit::Horns(const Head& h, std::string_view kind) {
  const float R = h.radius;
  const Vec2 c = h.centre;
  const Rgb horn = MixRgb(look_.detail, kWhite, 0.25f);
  if (kind == "small" || kind == "devil") {
    const Vec2 b{c.x - 0.42f * R, c.y - 0.8f * R};
    Fill(Mirror(Polygon({{b.x - 0.2f * R, b.y + 0.15f * R}, {b.x - 0.12f * R, b.y - 0.5f * R}, {b.x + 0.2f * R, b.y}}, 0.06f * R), c.x),
         Body(kind == "devil" ? MixRgb(look_.accent, {0.85f, 0.2f, 0.2f}, 0.5f) : horn));
  } else if (kind == "long") {
    // The viking hat draws this same pair, so a change of curve changes both.
    const auto pts = Curve({{c.x - 0.5f * R, c.y - 0.7f * R}, {c.x - 0.95f * R, c.y - 1.05f * R}, {c.x - 1.0f * R, c.y - 1.5f * R}});
    Fill(Mirror(Stroke(pts, 0.2f * R, 0.04f * R), c.x), Body(horn));
  } else if (kind == "ram") {
    const Vec2 p{c.x - 0.85f * R, c.y - 0.3f * R};
    std::vector<Vec2> spiral;
    for (int i = 0; i <= 20; ++i) {
      const float t = static_cast<float>(i) / 20.0f;
      // The point turns through 1.6 pi while its radius shrinks from 0.42 R to 0.189 R, which
      // winds the horn inwards; the stroke halves in width along the way.
      spiral.push_back(p + Polar(-kPi * 0.4f - t * kPi * 1.6f, 0.42f * R * (1.0f - 0.55f * t)));
    }
    Fill(Mirror(Stroke(spiral, 0.2f * R, 0.1f * R), c.x), Body(horn));
  } else if (kind == "antlers") {
    const Rgb antler = MixRgb(look_.detail, {0.85f, 0.72f, 0.5f}, 0.4f);
    const Vec2 b{c.x - 0.45f * R, c.y - 0.8f * R};
    const auto main = Curve({b, {b.x - 0.2f * R, b.y - 0.6f * R}, {b.x - 0.75f * R, b.y - 1.0f * R}, {b.x - 0.85f * R, b.y - 1.55f * R}});
    // The beam and its three branches are joined into one shape before filling. Filled separately,
    // each branch would show its own outline across the joint.
    Shape a = Stroke(main, 0.12f * R, 0.06f * R);
    a = Union(a, Stroke({{b.x - 0.15f * R, b.y - 0.45f * R}, {b.x + 0.05f * R, b.y - 1.0f * R}}, 0.09f * R, 0.05f * R));
    a = Union(a, Stroke({{b.x - 0.55f * R, b.y - 0.88f * R}, {b.x - 0.35f * R, b.y - 1.4f * R}}, 0.08f * R, 0.05f * R));
    a = Union(a, Stroke({{b.x - 0.6f * R, b.y - 0.9f * R}, {b.x - 1.1f * R, b.y - 1.05f * R}}, 0.08f * R, 0.05f * R));
    Fill(Mirror(a, c.x), Body(antler));
  } else if (kind == "unicorn") {
    Fill(Polygon({{c.x - 0.16f * R, c.y - 0.85f * R}, {c.x, c.y - 1.7f * R}, {c.x + 0.16f * R, c.y - 0.85f * R}}, 0.05f * R), Body(kGold));
  } else if (kind == "crystal") {
    const Rgb crystal = look_.accent;
    for (int i = -1; i <= 1; ++i) {
      const float x = c.x + static_cast<float>(i) * 0.45f * R;
      const float tall = i == 0 ? 0.9f : 0.6f;
      const float lean = static_cast<float>(i) * 0.3f;
      // The middle crystal reaches 1.85 R above the centre and the outer two 1.55 R before they
      // lean. They turn about their own feet, which stay inside the head.
      Fill(Rotate(Polygon({{x - 0.16f * R, c.y - 0.75f * R}, {x - 0.12f * R, c.y - (0.8f + tall) * R}, {x, c.y - (0.95f + tall) * R},
                           {x + 0.12f * R, c.y - (0.8f + tall) * R}, {x + 0.16f * R, c.y - 0.75f * R}},
                          0.03f * R),
                  {x, c.y - 0.75f * R}, lean),
           Body(crystal));
    }
  } else if (kind == "antennae") {
    for (float side : {-1.0f, 1.0f}) {
      const auto pts = Curve({{c.x + side * 0.25f * R, c.y - 0.85f * R}, {c.x + side * 0.45f * R, c.y - 1.35f * R},
                              {c.x + side * 0.8f * R, c.y - 1.55f * R}});
      Fill(Stroke(pts, 0.07f * R, 0.06f * R), Plain(look_.line));
      // The bulb is placed on the last point of the curve, so it follows when the curve is
      // changed.
      Fill(Circle(pts.back(), 0.15f * R), Body(look_.detail));
    }
  }
}

// Draws the nose region only and leaves the mouth to Mouth(), which Face() centres at about 0.42 R
// below the middle; the muzzle at 0.4 R lies in the same place, so the order of the two calls
// decides which one shows.
void Kit::Snout(const Head& h, std::string_view kind) {
  const float R = h.radius;
  const Vec2 c = h.centre;
  const Rgb nose = MixRgb(kInk, look_.line, 0.4f);
  if (kind == "muzzle" || kind == "whiskers") {
    Fill(Ellipse({c.x, c.y + 0.4f * R}, 0.36f * R, 0.25f * R), Flat(look_.belly));
    Fill(Ellipse({c.x, c.y + 0.3f * R}, 0.12f * R, 0.08f * R), Plain(nose));
    if (kind == "whiskers") {
      for (float side : {-1.0f, 1.0f}) {
        for (float dy : {-0.05f, 0.1f}) {
          // Multiplying dy by 1.8 at the outer end makes the whiskers spread: the upper one runs
          // from 0.35 R to 0.26 R below the centre, the lower from 0.5 R to 0.53 R. The added 0.15
          // keeps them visible on small heads.
          Fill(Capsule({c.x + side * 0.42f * R, c.y + (0.4f + dy) * R}, {c.x + side * 0.85f * R, c.y + (0.35f + dy * 1.8f) * R},
                       0.025f * R + 0.15f),
               Plain(look_.line));
        }
      }
    }
  } else if (kind == "pig") {
    Fill(Ellipse({c.x, c.y + 0.38f * R}, 0.3f * R, 0.21f * R), Flat(MixRgb(look_.body, kPink, 0.5f)));
    Fill(Mirror(Ellipse({c.x - 0.1f * R, c.y + 0.38f * R}, 0.05f * R, 0.09f * R), c.x), Plain(nose));
  } else if (kind == "long") {
    Fill(Ellipse({c.x, c.y + 0.42f * R}, 0.22f * R, 0.32f * R), Flat(MixRgb(look_.belly, kPink, 0.6f)));
    Fill(Circle({c.x, c.y + 0.62f * R}, 0.14f * R), Body(kPink));
  } else if (kind == "nose") {
    Fill(Ellipse({c.x, c.y + 0.28f * R}, 0.11f * R, 0.08f * R), Plain(nose));
  } else if (kind == "beak" || kind == "hooked" || kind == "duck") {
    const Rgb beak = kind == "duck" ? Rgb{0.98f, 0.55f, 0.2f} : Rgb{0.98f, 0.75f, 0.25f};
    const float y = c.y + 0.28f * R;
    if (kind == "duck") {
      Fill(Polygon({{c.x - 0.28f * R, y - 0.08f * R}, {c.x + 0.28f * R, y - 0.08f * R}, {c.x, y + 0.45f * R}}, 0.06f * R), Body(beak));
      Fill(Capsule({c.x - 0.16f * R, y + 0.08f * R}, {c.x + 0.16f * R, y + 0.08f * R}, 0.04f * R), Plain({0.9f, 0.25f, 0.2f}));
    } else {
      const float len = kind == "hooked" ? 0.42f : 0.3f;
      // The hooked beak is longer, and its tip is pushed 0.06 R off the centre line to suggest the
      // bend.
      Fill(Polygon({{c.x - 0.2f * R, y - 0.05f * R}, {c.x + 0.2f * R, y - 0.05f * R}, {c.x + (kind == "hooked" ? 0.06f : 0.0f) * R, y + len * R}},
                   0.05f * R),
           Body(beak));
    }
  }
}

// Lengths are multiples of s, ten units at size 1. The root is the point of attachment and the
// tails extend to the right of it, so the caller should draw the body afterwards if it is to hide
// the join.
void Kit::Tail(Vec2 root, std::string_view kind, Rgb colour, float size) {
  const float s = 10.0f * size;
  if (kind == "none" || kind.empty()) return;
  if (kind == "thin") {
    Fill(Stroke(Curve({root, root + Vec2{1.2f * s, -0.2f * s}, root + Vec2{1.5f * s, -1.2f * s}, root + Vec2{1.1f * s, -1.8f * s}}), 0.22f * s,
                0.18f * s),
         Body(colour));
  } else if (kind == "bushy" || kind == "squirrel") {
    const bool squirrel = kind == "squirrel";
    // The squirrel's tail climbs to 2.6 s above the root and swells towards the end; the bushy one
    // stays low and gets a belly-coloured tip instead.
    const auto pts = squirrel ? Curve({root, root + Vec2{1.1f * s, -0.4f * s}, root + Vec2{1.3f * s, -1.8f * s}, root + Vec2{0.7f * s, -2.6f * s}})
                              : Curve({root, root + Vec2{1.2f * s, -0.3f * s}, root + Vec2{1.9f * s, -1.1f * s}});
    Fill(Stroke(pts, 0.35f * s, squirrel ? 0.55f * s : 0.5f * s), Body(colour));
    if (!squirrel) Fill(Circle(pts.back(), 0.42f * s), Body(look_.belly));
  } else if (kind == "puff") {
    Fill(Circle(root + Vec2{0.6f * s, -0.1f * s}, 0.45f * s), Body(look_.belly));
  } else if (kind == "curl") {
    std::vector<Vec2> spiral;
    for (int i = 0; i <= 16; ++i) {
      const float t = static_cast<float>(i) / 16.0f;
      // The angle runs from 0.9 to 2.7 pi while the radius falls from 0.55 s to 0.22 s. The
      // spiral's centre is offset from the root so that its first point lands close to it.
      spiral.push_back(root + Vec2{0.7f * s, -0.5f * s} + Polar(kPi * (0.9f + 1.8f * t), 0.55f * s * (1.0f - 0.6f * t)));
    }
    Fill(Stroke(spiral, 0.16f * s, 0.1f * s), Body(colour));
  } else if (kind == "spade") {
    const auto pts = Curve({root, root + Vec2{1.2f * s, 0.1f * s}, root + Vec2{1.6f * s, -0.9f * s}});
    Fill(Stroke(pts, 0.12f * s, 0.1f * s), Body(colour));
    // The spade is built around the end of the stroke, with its lower middle point raised to give
    // the notch.
    const Vec2 t = pts.back();
    Fill(Polygon({{t.x - 0.35f * s, t.y + 0.1f * s}, {t.x, t.y - 0.6f * s}, {t.x + 0.35f * s, t.y + 0.1f * s}, {t.x, t.y - 0.1f * s}}, 0.05f * s),
         Body(colour));
  } else if (kind == "flame") {
    const auto pts = Curve({root, root + Vec2{1.0f * s, 0.1f * s}, root + Vec2{1.5f * s, -0.8f * s}});
    Fill(Stroke(pts, 0.22f * s, 0.14f * s), Body(colour));
    // The flame is placed slightly above the tip and drawn after the stroke, so it covers the
    // tail's end.
    Aura(pts.back() + Vec2{0, -0.3f * s}, 0.5f * s, "flame");
  } else if (kind == "lizard") {
    const auto pts = Curve({root, root + Vec2{1.3f * s, 0.3f * s}, root + Vec2{2.3f * s, -0.2f * s}, root + Vec2{2.5f * s, -1.2f * s},
                            root + Vec2{2.0f * s, -1.5f * s}});
    Fill(Stroke(pts, 0.45f * s, 0.08f * s), Body(colour));
  } else if (kind == "fish") {
    Fill(Polygon({root, root + Vec2{1.3f * s, -0.9f * s}, root + Vec2{1.0f * s, 0.0f}, root + Vec2{1.3f * s, 0.9f * s}}, 0.12f * s),
         Body(look_.detail));
  } else if (kind == "stinger") {
    std::vector<Vec2> seg;
    // The segments lie on a circle of radius 1.4 s. Subtracting the first angle's own offset puts
    // segment 0 exactly 0.3 s beside the root, wherever the arc begins; later ones curl over the
    // back in steps of 0.3 pi.
    for (int i = 0; i <= 5; ++i) seg.push_back(root + Vec2{0.3f * s, 0} + Polar(kPi * (0.55f - 0.3f * static_cast<float>(i)), 1.4f * s) - Polar(kPi * 0.55f, 1.4f * s));
    for (std::size_t i = 0; i < seg.size(); ++i) {
      // The radius falls from 0.42 s to 0.22 s over the six segments. The linear formula turns
      // negative at index 11, so a much longer tail needs a gentler step.
      Fill(Circle(seg[i], (0.42f - 0.04f * static_cast<float>(i)) * s), Body(colour));
    }
    const Vec2 t = seg.back();
    Fill(Polygon({{t.x - 0.25f * s, t.y - 0.1f * s}, {t.x + 0.2f * s, t.y - 0.3f * s}, {t.x - 0.5f * s, t.y + 0.6f * s}}, 0.05f * s),
         Body(look_.accent));
  } else if (kind == "feather") {
    for (int i = -1; i <= 1; ++i) {
      // The three feathers share the root as pivot and differ only in angle (-0.75, -0.3 and
      // 0.15), which opens them as a fan.
      Fill(Rotate(Ellipse(root + Vec2{0.7f * s, 0}, 0.75f * s, 0.25f * s), root, 0.45f * static_cast<float>(i) - 0.3f), Body(colour));
    }
  }
}

// Span is the reach of one wing, not the distance between tips: the bat wing's tip is a full span
// from the centre. As with the ears, the left wing is built and mirrored.
void Kit::Wings(Vec2 c, float span, std::string_view kind, Rgb colour, bool) {
  const float s = span;
  if (kind == "none" || kind.empty()) return;
  if (kind == "bat" || kind == "dragon") {
    std::vector<Vec2> pts{{c.x - 0.1f * s, c.y - 0.25f * s}, {c.x - 0.6f * s, c.y - 0.55f * s}, {c.x - 1.0f * s, c.y - 0.2f * s}};
    // Scalloped trailing edge back to the body.
    for (int i = 1; i <= 3; ++i) {
      const float t = static_cast<float>(i) / 3.0f;
      // Each pass adds a high notch and then a low point, which makes the scallops. The last low
      // point is raised from 0.3 s to 0.15 s, so the edge meets the body higher up.
      pts.push_back({Mix(c.x - 1.0f * s, c.x - 0.1f * s, t - 0.17f), c.y + 0.05f * s});
      pts.push_back({Mix(c.x - 1.0f * s, c.x - 0.1f * s, t), c.y + (i == 3 ? 0.15f : 0.3f) * s});
    }
    Fill(Mirror(Polygon(pts, 0.03f * s), c.x), Body(colour));
    for (int i = 1; i <= 2; ++i) {
      // The wing's ribs end at the same one-third and two-third positions as the scallop points,
      // just inside the edge. If the number of scallops changes, these fractions must change with
      // it.
      Fill(Mirror(Stroke({{c.x - 0.6f * s, c.y - 0.5f * s}, {Mix(c.x - 1.0f * s, c.x - 0.1f * s, static_cast<float>(i) / 3.0f), c.y + 0.28f * s}},
                         0.03f * s, 0.02f * s),
                  c.x),
           Plain(Darker(colour, 0.3f), 0.8f));
    }
  } else if (kind == "bird") {
    const Vec2 p{c.x - 0.62f * s, c.y};
    Shape wing = Rotate(Ellipse(p, 0.3f * s, 0.5f * s), {c.x - 0.3f * s, c.y - 0.3f * s}, 0.5f);
    Fill(Mirror(wing, c.x), Body(colour));
    for (int i = 0; i < 3; ++i) {
      // The feather lines are turned about the same pivot and by the same angle as the wing, so
      // they stay in place on it.
      Fill(Mirror(Rotate(Capsule({p.x - 0.05f * s + 0.08f * s * static_cast<float>(i), p.y + 0.05f * s},
                                 {p.x - 0.12f * s + 0.08f * s * static_cast<float>(i), p.y + 0.32f * s}, 0.015f * s + 0.2f),
                         {c.x - 0.3f * s, c.y - 0.3f * s}, 0.5f),
                  c.x),
           Plain(Darker(colour, 0.25f), 0.7f));
    }
  } else if (kind == "bug" || kind == "fairy") {
    Style st = Thin(kind == "fairy" ? Lighter(look_.accent, 0.5f) : Lighter(colour, 0.55f));
    // Slight transparency lets the body show through and makes the overlap of the upper and lower
    // wing visible.
    st.opacity = 0.85f;
    Fill(Mirror(Rotate(Ellipse({c.x - 0.45f * s, c.y - 0.35f * s}, 0.22f * s, 0.42f * s), {c.x - 0.1f * s, c.y - 0.1f * s}, 0.9f), c.x), st);
    Fill(Mirror(Rotate(Ellipse({c.x - 0.38f * s, c.y + 0.12f * s}, 0.16f * s, 0.3f * s), {c.x - 0.1f * s, c.y}, 0.3f), c.x), st);
  } else if (kind == "angel") {
    for (int i = 0; i < 3; ++i) {
      const float k = static_cast<float>(i);
      // Three feathers step outwards (0.4, 0.6, 0.8 s) and downwards (0.3, 0.18, 0.06 s above the
      // centre), the outer ones overlapping the inner.
      Fill(Mirror(Ellipse({c.x - (0.4f + 0.2f * k) * s, c.y - (0.3f - 0.12f * k) * s}, 0.32f * s, 0.18f * s), c.x), Body(kWhite));
    }
  } else if (kind == "leaf") {
    Fill(Mirror(Rotate(Ellipse({c.x - 0.5f * s, c.y - 0.2f * s}, 0.45f * s, 0.2f * s), {c.x - 0.1f * s, c.y}, -0.4f), c.x), Body(look_.detail));
  }
}

void Kit::Hat(const Head& h, std::string_view kind) {
  const float R = h.radius;
  const Vec2 c = h.centre;
  // The seat of most hats, a little below the top of the head at R, so that a hat overlaps the
  // skull and does not float above it.
  const float top = c.y - 0.88f * R;
  if (kind == "none" || kind.empty()) return;
  if (kind == "crown" || kind == "big_crown") {
    const float tall = kind == "big_crown" ? 0.62f : 0.45f;
    const float w = kind == "big_crown" ? 0.55f : 0.44f;
    std::vector<Vec2> pts{{c.x - w * R, top + 0.1f * R}};
    const int points = kind == "big_crown" ? 5 : 3;
    // A crown of n points needs 2 (n - 1) + 1 vertices: 5 for the three-pointed one, 9 for the big
    // one. Even vertices are tips and odd ones valleys at 0.45 of the height.
    for (int i = 0; i <= 2 * (points - 1); ++i) {
      const float x = Mix(c.x - w * R, c.x + w * R, static_cast<float>(i) / static_cast<float>(2 * (points - 1)));
      pts.push_back({x, i % 2 == 0 ? top - tall * R : top - tall * 0.45f * R});
    }
    pts.push_back({c.x + w * R, top + 0.1f * R});
    Fill(Polygon(pts, 0.04f * R), Body(kGold));
    for (int i = 0; i < points; i += 1) {
      // Dividing by points - 1 gives the same x as the even vertices above, so a ball sits on
      // every tip.
      const float x = Mix(c.x - w * R, c.x + w * R, static_cast<float>(i) / static_cast<float>(points - 1));
      Fill(Circle({x, top - tall * R}, 0.08f * R), Thin(i % 2 == 0 ? Rgb{0.9f, 0.25f, 0.3f} : look_.accent));
    }
    Gem({c.x, top - 0.12f * R}, 0.13f * R, {0.9f, 0.2f, 0.3f});
  } else if (kind == "miner" || kind == "helmet") {
    const Rgb metal = kind == "miner" ? Rgb{0.98f, 0.78f, 0.2f} : kSilver;
    // The box cuts the circle at 0.08 R above the centre, leaving a dome. The brim on the next
    // line is laid over that cut edge and has to follow it.
    Fill(Intersect(Circle({c.x, c.y - 0.1f * R}, 1.02f * R), RoundBox({c.x, c.y - 0.7f * R}, 1.2f * R, 0.62f * R, 0)), Body(metal));
    Fill(RoundBox({c.x, c.y - 0.12f * R}, 1.08f * R, 0.09f * R, 0.09f * R), Body(Darker(metal, 0.15f)));
    if (kind == "miner") {
      Glow(Circle({c.x, c.y - 0.5f * R}, 0.4f * R), kFlameCore, 0.4f * R, 0.6f);
      Fill(Circle({c.x, c.y - 0.5f * R}, 0.17f * R), Thin(kFlameCore));
    } else {
      Fill(Stroke(Curve({{c.x, c.y - 1.05f * R}, {c.x + 0.3f * R, c.y - 1.5f * R}, {c.x + 0.8f * R, c.y - 1.45f * R}}), 0.14f * R, 0.2f * R),
           Body({0.85f, 0.2f, 0.25f}));
    }
  } else if (kind == "hood") {
    // The opening is cut out of the hood, so a face drawn earlier stays visible through it.
    Fill(Subtract(Ellipse({c.x, c.y - 0.05f * R}, 1.12f * R, 1.12f * R), Ellipse({c.x, c.y + 0.25f * R}, 0.8f * R, 0.75f * R)), Body(look_.detail));
  } else if (kind == "wizard") {
    Fill(Polygon({{c.x - 0.75f * R, top + 0.15f * R}, {c.x + 0.1f * R, top - 1.3f * R}, {c.x + 0.75f * R, top + 0.15f * R}}, 0.08f * R),
         Body(look_.detail));
    // The brim follows the cone in order to hide its straight lower edge.
    Fill(Ellipse({c.x, top + 0.12f * R}, 0.95f * R, 0.16f * R), Body(look_.detail));
    Sparkle({c.x, top - 0.45f * R}, 0.18f * R, kGold);
  } else if (kind == "tophat") {
    Fill(RoundBox({c.x, top - 0.45f * R}, 0.45f * R, 0.5f * R, 0.06f * R), Body(kInk));
    Fill(RoundBox({c.x, top - 0.2f * R}, 0.46f * R, 0.08f * R, 0), Plain({0.75f, 0.15f, 0.25f}));
    Fill(Ellipse({c.x, top + 0.05f * R}, 0.75f * R, 0.12f * R), Body(kInk));
  } else if (kind == "pharaoh") {
    // The dome is symmetric and only the left flap is added; mirroring the union completes the
    // cloth. The finished shape is then reused to clip the stripes.
    Shape cloth = Union(Intersect(Circle({c.x, c.y - 0.05f * R}, 1.08f * R), RoundBox({c.x, c.y - 0.78f * R}, 1.2f * R, 0.48f * R, 0)),
                        Polygon({{c.x - 1.08f * R, c.y - 0.1f * R}, {c.x - 0.7f * R, c.y - 0.1f * R}, {c.x - 0.75f * R, c.y + 0.9f * R},
                                 {c.x - 1.15f * R, c.y + 0.85f * R}}, 0.05f * R));
    cloth = Mirror(cloth, c.x);
    Fill(cloth, Body(kGold));
    for (int i = 0; i < 4; ++i) {
      // Four stripes, 0.42 R apart, from 0.75 R above the centre to 0.51 R below it. Intersecting
      // with the cloth keeps the wide boxes off the face.
      Fill(Intersect(cloth, RoundBox({c.x, c.y - 0.75f * R + 0.42f * R * static_cast<float>(i)}, 1.3f * R, 0.07f * R, 0)),
           Plain({0.2f, 0.35f, 0.75f}));
    }
    Fill(Circle({c.x, c.y - 0.8f * R}, 0.12f * R), Thin(look_.accent));
  } else if (kind == "leaf" || kind == "sprout") {
    Fill(Stroke({{c.x, top + 0.1f * R}, {c.x + 0.05f * R, top - 0.35f * R}}, 0.07f * R, 0.06f * R), Plain(look_.line));
    Fill(Rotate(Ellipse({c.x - 0.3f * R, top - 0.4f * R}, 0.32f * R, 0.14f * R), {c.x, top - 0.35f * R}, 0.4f), Body({0.5f, 0.78f, 0.35f}));
    Fill(Rotate(Ellipse({c.x + 0.32f * R, top - 0.45f * R}, 0.3f * R, 0.13f * R), {c.x, top - 0.35f * R}, -0.45f), Body({0.6f, 0.85f, 0.4f}));
  } else if (kind == "flower") {
    const Vec2 f{c.x + 0.5f * R, top + 0.05f * R};
    // Five petals at steps of 0.4 pi make one full turn, and the centre disc drawn next covers
    // where they meet.
    for (int i = 0; i < 5; ++i) Fill(Circle(f + Polar(kPi * 0.4f * static_cast<float>(i), 0.2f * R), 0.15f * R), Thin(kPink));
    Fill(Circle(f, 0.12f * R), Plain({1, 0.85f, 0.3f}));
  } else if (kind == "candle") {
    Fill(RoundBox({c.x, top - 0.25f * R}, 0.18f * R, 0.3f * R, 0.06f * R), Body(look_.belly));
    Aura({c.x, top - 0.75f * R}, 0.22f * R, "flame");
  } else if (kind == "halo") {
    Glow(Ring(Ellipse({c.x, top - 0.35f * R}, 0.55f * R, 0.16f * R), 0.06f * R), kGold, 0.15f * R, 0.9f);
    Fill(Ring(Ellipse({c.x, top - 0.35f * R}, 0.55f * R, 0.16f * R), 0.05f * R), Plain(Lighter(kGold, 0.4f)));
  } else if (kind == "pirate") {
    Fill(Polygon({{c.x - 1.0f * R, top + 0.05f * R}, {c.x - 0.6f * R, top - 0.55f * R}, {c.x, top - 0.35f * R}, {c.x + 0.6f * R, top - 0.55f * R},
                  {c.x + 1.0f * R, top + 0.05f * R}, {c.x, top + 0.25f * R}},
                 0.08f * R),
         Body(kInk));
    Fill(Circle({c.x, top - 0.08f * R}, 0.13f * R), Plain(kWhite));
  } else if (kind == "viking") {
    Fill(Intersect(Circle({c.x, c.y - 0.1f * R}, 1.0f * R), RoundBox({c.x, c.y - 0.7f * R}, 1.2f * R, 0.6f * R, 0)), Body(kSilver));
    // Horns come after the helmet so that they lie over its metal. They take their colour from the
    // look's detail colour, as the ordinary long horns do.
    Horns(h, "long");
  } else if (kind == "mushroom") {
    Fill(RoundBox({c.x + 0.3f * R, top - 0.1f * R}, 0.1f * R, 0.22f * R, 0.05f * R), Body(look_.belly));
    // The box ends exactly at the middle of the ellipse, 0.2 R above the seat, so only the upper
    // half remains and the cap has a flat underside.
    Fill(Intersect(Ellipse({c.x + 0.3f * R, top - 0.2f * R}, 0.42f * R, 0.3f * R), RoundBox({c.x + 0.3f * R, top - 0.45f * R}, R, 0.25f * R, 0)),
         Body({0.88f, 0.3f, 0.28f}));
  } else if (kind == "moss") {
    // The middle tuft is raised by 0.16 R, its neighbours by 0.08 R and the outer ones not at all,
    // which follows the curve of the head.
    for (int i = -2; i <= 2; ++i) Fill(Circle({c.x + 0.28f * R * static_cast<float>(i), top + 0.05f * R - (2 - Abs(static_cast<float>(i))) * 0.08f * R}, 0.24f * R),
                                       Flat({0.45f, 0.7f, 0.3f}));
  } else if (kind == "flame") {
    Aura({c.x, top - 0.2f * R}, 0.65f * R, "flame");
  } else if (kind == "bow") {
    const Vec2 b{c.x + 0.55f * R, top + 0.1f * R};
    // Mirrored about the knot's own x, not the head's, because the bow sits to one side.
    Fill(Mirror(Polygon({b, {b.x - 0.35f * R, b.y - 0.25f * R}, {b.x - 0.35f * R, b.y + 0.25f * R}}, 0.06f * R), b.x), Body({0.95f, 0.4f, 0.55f}));
    Fill(Circle(b, 0.09f * R), Thin({0.95f, 0.4f, 0.55f}));
  } else if (kind == "cap") {
    Fill(Intersect(Circle({c.x, c.y - 0.05f * R}, 1.0f * R), RoundBox({c.x, c.y - 0.72f * R}, 1.1f * R, 0.55f * R, 0)), Body(look_.accent));
    Fill(Ellipse({c.x + 0.55f * R, c.y - 0.2f * R}, 0.6f * R, 0.12f * R), Body(Darker(look_.accent, 0.15f)));
  }
}

// Disc, paler face and dark slot all scale with r, so the same coin serves as a prop, on the bag
// and in the coin aura.
void Kit::Coin(Vec2 at, float r) {
  Fill(Circle(at, r), Body(kGold));
  Fill(Circle(at, r * 0.62f), Plain(Lighter(kGold, 0.25f)));
  Fill(RoundBox(at, r * 0.12f, r * 0.34f, r * 0.1f), Plain(Darker(kGold, 0.25f)));
}

// A flat-topped stone from 0.85 r above the point to r below it. The pale facet lies off centre to
// the left and stays within the outline.
void Kit::Gem(Vec2 at, float r, Rgb colour) {
  Fill(Polygon({{at.x - r, at.y - 0.3f * r}, {at.x - 0.5f * r, at.y - 0.85f * r}, {at.x + 0.5f * r, at.y - 0.85f * r}, {at.x + r, at.y - 0.3f * r},
                {at.x, at.y + r}},
               0.05f * r),
       Body(colour));
  Fill(Polygon({{at.x - 0.45f * r, at.y - 0.3f * r}, {at.x - 0.2f * r, at.y - 0.65f * r}, {at.x + 0.15f * r, at.y - 0.65f * r}, {at.x, at.y + 0.3f * r}}),
       Plain(Lighter(colour, 0.5f), 0.8f));
}

// The halo extends past the star, so the sparkle also shows on a background of similar colour.
void Kit::Sparkle(Vec2 at, float r, Rgb colour) {
  Glow(Circle(at, r * 0.5f), colour, r * 0.8f, 0.5f);
  Fill(Star(at, 4, r, r * 0.28f, 0, 0), Plain(Lighter(colour, 0.55f)));
}

// As in Tail(), s is ten units at size 1. The point p is the middle of compact things and the grip
// of long ones: a sword's blade reaches 2.1 s above it and the handle 0.4 s below.
void Kit::Prop(Vec2 p, std::string_view kind, float size) {
  const float s = 10.0f * size;
  if (kind == "none" || kind.empty()) return;
  if (kind == "coin") {
    Coin(p, 0.55f * s);
  } else if (kind == "coins") {
    // Stacked from the bottom up, so each higher coin covers the back of the one beneath.
    for (int i = 0; i < 3; ++i) {
      const Vec2 q{p.x, p.y - 0.3f * s * static_cast<float>(i)};
      Fill(Ellipse(q, 0.6f * s, 0.22f * s), Body(kGold));
    }
    Coin({p.x + 0.5f * s, p.y - 0.9f * s}, 0.42f * s);
  } else if (kind == "bag") {
    // Sack and neck are one union, so no outline runs between them; the cord drawn next marks the
    // seam.
    Fill(Union(Circle({p.x, p.y}, 0.62f * s), Polygon({{p.x - 0.25f * s, p.y - 0.55f * s}, {p.x + 0.25f * s, p.y - 0.55f * s}, {p.x + 0.4f * s, p.y - 0.85f * s},
                                                      {p.x - 0.4f * s, p.y - 0.85f * s}}, 0.06f * s)),
         Body({0.8f, 0.6f, 0.35f}));
    Fill(Capsule({p.x - 0.28f * s, p.y - 0.58f * s}, {p.x + 0.28f * s, p.y - 0.58f * s}, 0.06f * s), Plain(look_.line));
    Coin({p.x, p.y + 0.05f * s}, 0.28f * s);
  } else if (kind == "pickaxe" || kind == "hammer" || kind == "shovel") {
    Fill(Capsule({p.x - 0.2f * s, p.y + 0.8f * s}, {p.x + 0.35f * s, p.y - 1.0f * s}, 0.12f * s), Body(kWood));
    // The upper end of the handle, repeated from the capsule above. The tool heads are placed
    // relative to it, so both must be changed together.
    const Vec2 top{p.x + 0.35f * s, p.y - 1.0f * s};
    if (kind == "pickaxe") {
      Fill(Stroke(Curve({top + Vec2{-0.9f * s, 0.35f * s}, top + Vec2{0, -0.15f * s}, top + Vec2{0.9f * s, 0.4f * s}}), 0.08f * s, 0.16f * s), Body(kSilver));
    } else if (kind == "hammer") {
      Fill(Rotate(RoundBox(top, 0.55f * s, 0.3f * s, 0.06f * s), top, 0.3f), Body(kSilver));
    } else {
      Fill(Ellipse(top + Vec2{0.15f * s, -0.3f * s}, 0.3f * s, 0.42f * s), Body(kSilver));
    }
  } else if (kind == "lantern" || kind == "candle" || kind == "torch") {
    if (kind == "lantern") {
      Fill(Ring(Ellipse({p.x, p.y - 0.75f * s}, 0.22f * s, 0.2f * s), 0.04f * s), Plain(look_.line));
      // The light goes under the glass, and the flame is drawn last because the glass is filled
      // opaquely and would hide it.
      Glow(Circle(p, 0.9f * s), kFlameCore, 0.8f * s, 0.5f);
      Fill(RoundBox(p, 0.38f * s, 0.5f * s, 0.14f * s), Body(Lighter(kFlameCore, 0.3f)));
      Fill(RoundBox({p.x, p.y - 0.52f * s}, 0.44f * s, 0.1f * s, 0.05f * s), Body(look_.detail));
      Fill(RoundBox({p.x, p.y + 0.52f * s}, 0.44f * s, 0.1f * s, 0.05f * s), Body(look_.detail));
      Aura({p.x, p.y + 0.05f * s}, 0.22f * s, "flame");
    } else if (kind == "candle") {
      Fill(RoundBox({p.x, p.y}, 0.22f * s, 0.5f * s, 0.08f * s), Body({0.98f, 0.93f, 0.8f}));
      Aura({p.x, p.y - 0.75f * s}, 0.25f * s, "flame");
    } else {
      Fill(Capsule({p.x, p.y + 0.8f * s}, {p.x, p.y - 0.4f * s}, 0.13f * s), Body(kWood));
      Aura({p.x, p.y - 0.75f * s}, 0.42f * s, "flame");
    }
  } else if (kind == "sword" || kind == "spear" || kind == "trident") {
    if (kind == "sword") {
      Fill(Polygon({{p.x - 0.14f * s, p.y - 0.2f * s}, {p.x - 0.14f * s, p.y - 1.8f * s}, {p.x, p.y - 2.1f * s}, {p.x + 0.14f * s, p.y - 1.8f * s},
                    {p.x + 0.14f * s, p.y - 0.2f * s}},
                   0.03f * s),
           Body(kSilver));
      Fill(RoundBox({p.x, p.y - 0.15f * s}, 0.45f * s, 0.09f * s, 0.05f * s), Body(kGold));
      Fill(Capsule({p.x, p.y}, {p.x, p.y + 0.4f * s}, 0.1f * s), Body(kWood));
    } else {
      Fill(Capsule({p.x, p.y + 1.0f * s}, {p.x, p.y - 1.6f * s}, 0.09f * s), Body(kind == "trident" ? kGold : kWood));
      if (kind == "trident") {
        for (float dx : {-0.35f, 0.0f, 0.35f}) {
          Fill(Polygon({{p.x + dx * s - 0.09f * s, p.y - 1.55f * s}, {p.x + dx * s, p.y - 2.1f * s}, {p.x + dx * s + 0.09f * s, p.y - 1.55f * s}}, 0.02f * s),
               Body(kGold));
        }
        // Laid over the feet of the three prongs at the same height, joining them to the shaft.
        Fill(RoundBox({p.x, p.y - 1.55f * s}, 0.42f * s, 0.07f * s, 0.05f * s), Body(kGold));
      } else {
        Fill(Polygon({{p.x - 0.2f * s, p.y - 1.55f * s}, {p.x, p.y - 2.2f * s}, {p.x + 0.2f * s, p.y - 1.55f * s}}, 0.03f * s), Body(kSilver));
      }
    }
  } else if (kind == "shield") {
    Fill(Polygon({{p.x - 0.7f * s, p.y - 0.75f * s}, {p.x + 0.7f * s, p.y - 0.75f * s}, {p.x + 0.6f * s, p.y + 0.3f * s}, {p.x, p.y + 0.9f * s},
                  {p.x - 0.6f * s, p.y + 0.3f * s}},
                 0.12f * s),
         Body(look_.accent));
    Fill(Star({p.x, p.y - 0.05f * s}, 5, 0.35f * s, 0.15f * s), Plain(Lighter(look_.accent, 0.5f)));
  } else if (kind == "staff" || kind == "orb") {
    if (kind == "staff") Fill(Capsule({p.x, p.y + 1.0f * s}, {p.x, p.y - 1.4f * s}, 0.1f * s), Body(kWood));
    // A staff carries its orb 1.75 s above the grip, over the end of the shaft; a bare orb sits at
    // p. Both then share the same drawing.
    const Vec2 o = kind == "staff" ? Vec2{p.x, p.y - 1.75f * s} : p;
    Glow(Circle(o, 0.5f * s), look_.accent, 0.6f * s, 0.6f);
    Fill(Circle(o, 0.42f * s), Body(Lighter(look_.accent, 0.2f)));
  } else if (kind == "book") {
    // Cover, pages and star turn by the same angle about p, so the book tilts as one piece.
    Fill(Rotate(RoundBox(p, 0.6f * s, 0.75f * s, 0.1f * s), p, -0.15f), Body(look_.detail));
    Fill(Rotate(RoundBox({p.x + 0.1f * s, p.y}, 0.45f * s, 0.62f * s, 0.05f * s), p, -0.15f), Plain({0.98f, 0.94f, 0.82f}));
    Fill(Rotate(Star({p.x + 0.1f * s, p.y}, 5, 0.25f * s, 0.1f * s), p, -0.15f), Plain(kGold));
  } else if (kind == "pearl") {
    Fill(Circle(p, 0.5f * s), Body({0.95f, 0.93f, 0.98f}));
  } else if (kind == "gem") {
    Gem(p, 0.6f * s, look_.accent);
  } else if (kind == "key") {
    Fill(Ring(Circle({p.x, p.y - 0.6f * s}, 0.3f * s), 0.1f * s), Body(kGold));
    Fill(Capsule({p.x, p.y - 0.3f * s}, {p.x, p.y + 0.7f * s}, 0.1f * s), Body(kGold));
    Fill(RoundBox({p.x + 0.18f * s, p.y + 0.55f * s}, 0.15f * s, 0.08f * s, 0.03f * s), Body(kGold));
  } else if (kind == "scroll") {
    Fill(RoundBox(p, 0.45f * s, 0.6f * s, 0.06f * s), Body({0.96f, 0.9f, 0.72f}));
    Fill(Capsule({p.x - 0.55f * s, p.y - 0.6f * s}, {p.x + 0.55f * s, p.y - 0.6f * s}, 0.14f * s), Body({0.9f, 0.82f, 0.6f}));
    Fill(Capsule({p.x - 0.55f * s, p.y + 0.6f * s}, {p.x + 0.55f * s, p.y + 0.6f * s}, 0.14f * s), Body({0.9f, 0.82f, 0.6f}));
  } else if (kind == "hourglass") {
    // The two bulbs are a single six-cornered shape with a neck 0.16 s wide. The wooden plates
    // come last and cover its ends.
    Fill(Polygon({{p.x - 0.45f * s, p.y - 0.7f * s}, {p.x + 0.45f * s, p.y - 0.7f * s}, {p.x + 0.08f * s, p.y}, {p.x + 0.45f * s, p.y + 0.7f * s},
                  {p.x - 0.45f * s, p.y + 0.7f * s}, {p.x - 0.08f * s, p.y}},
                 0.05f * s),
         Thin({0.85f, 0.95f, 1.0f}));
    Fill(Polygon({{p.x - 0.3f * s, p.y + 0.62f * s}, {p.x + 0.3f * s, p.y + 0.62f * s}, {p.x, p.y + 0.2f * s}}), Plain(kGold));
    Fill(RoundBox({p.x, p.y - 0.78f * s}, 0.55f * s, 0.1f * s, 0.05f * s), Body(kWood));
    Fill(RoundBox({p.x, p.y + 0.78f * s}, 0.55f * s, 0.1f * s, 0.05f * s), Body(kWood));
  } else if (kind == "acorn") {
    Fill(Ellipse({p.x, p.y + 0.15f * s}, 0.42f * s, 0.5f * s), Body({0.75f, 0.5f, 0.25f}));
    Fill(Intersect(Ellipse({p.x, p.y - 0.2f * s}, 0.5f * s, 0.35f * s), RoundBox({p.x, p.y - 0.45f * s}, s, 0.3f * s, 0)), Body({0.5f, 0.32f, 0.18f}));
  } else if (kind == "bone") {
    // Shaft and four knobs are united first, which gives the bone one continuous outline.
    Fill(Union(Capsule({p.x - 0.5f * s, p.y}, {p.x + 0.5f * s, p.y}, 0.14f * s),
               Union(Mirror(Circle({p.x - 0.55f * s, p.y - 0.14f * s}, 0.2f * s), p.x), Mirror(Circle({p.x - 0.55f * s, p.y + 0.14f * s}, 0.2f * s), p.x))),
         Body({0.95f, 0.92f, 0.82f}));
  } else if (kind == "notes") {
    for (int i = 0; i < 2; ++i) {
      const Vec2 q{p.x + 0.7f * s * static_cast<float>(i), p.y - 0.5f * s * static_cast<float>(i)};
      Fill(Ellipse(q, 0.25f * s, 0.2f * s), Plain(look_.accent));
      Fill(Capsule({q.x + 0.2f * s, q.y}, {q.x + 0.2f * s, q.y - 0.8f * s}, 0.06f * s), Plain(look_.accent));
    }
  } else if (kind == "scales") {
    Fill(Capsule({p.x, p.y + 0.8f * s}, {p.x, p.y - 0.9f * s}, 0.08f * s), Body(kGold));
    Fill(Capsule({p.x - 0.8f * s, p.y - 0.8f * s}, {p.x + 0.8f * s, p.y - 0.8f * s}, 0.07f * s), Body(kGold));
    for (float side : {-1.0f, 1.0f}) {
      // The box begins at the height of the circle's centre, so only the lower half is left as a
      // pan.
      Fill(Intersect(Circle({p.x + side * 0.8f * s, p.y - 0.45f * s}, 0.35f * s), RoundBox({p.x + side * 0.8f * s, p.y - 0.25f * s}, s, 0.2f * s, 0)),
           Body(kGold));
    }
  } else if (kind == "chest") {
    Fill(RoundBox(p, 0.75f * s, 0.5f * s, 0.12f * s), Body(kWood));
    Fill(RoundBox({p.x, p.y - 0.1f * s}, 0.78f * s, 0.08f * s, 0.04f * s), Plain(kGold));
    Fill(RoundBox({p.x, p.y}, 0.12f * s, 0.16f * s, 0.04f * s), Thin(kGold));
  }
}

// Positions are fractions of the body's box, which should therefore enclose the shape passed with
// it. Filled marks are intersected with the body so that they end at its edge; the glows of lava
// and runes are not.
void Kit::Marks(const Shape& body, const Box& a, std::string_view kind) {
  const Rgb dark = MixRgb(look_.body, look_.line, 0.35f);
  const Rgb pale = Lighter(look_.body, 0.45f);
  const float w = a.Width(), h = a.Height();
  const Vec2 c{(a.left + a.right) / 2, (a.top + a.bottom) / 2};
  if (kind == "none" || kind.empty()) return;
  if (kind == "spots" || kind == "patches") {
    const float r = (kind == "spots" ? 0.09f : 0.17f) * Min(w, h);
    const Vec2 places[] = {{-0.28f, -0.2f}, {0.25f, -0.28f}, {0.3f, 0.18f}, {-0.15f, 0.25f}, {0.02f, -0.02f}};
    // Offsets are measured from the middle of the box: -0.28 on a body 40 wide is 11.2 to the
    // left. The places are fixed, so the same recipe gives the same spots.
    for (const Vec2& q : places) Fill(Intersect(body, Circle({c.x + q.x * w, c.y + q.y * h}, r)), Plain(kind == "spots" ? pale : dark, 0.85f));
  } else if (kind == "stripes" || kind == "rings" || kind == "bandage") {
    const int n = kind == "bandage" ? 5 : 4;
    for (int i = 0; i < n; ++i) {
      // Spreads the bands evenly from 0.2 to 0.85 of the height; four of them fall at 0.2, 0.417,
      // 0.633 and 0.85. The divisor requires at least two bands.
      const float y = a.top + h * (0.2f + 0.65f * static_cast<float>(i) / static_cast<float>(n - 1));
      // Boxes as wide as this leave trimming to the body's outline. Bandages tilt alternately by
      // 0.12 either way so that they look wound.
      Shape band = Rotate(RoundBox({c.x, y}, w, h * (kind == "rings" ? 0.035f : 0.055f), 0), {c.x, y}, kind == "bandage" ? (i % 2 ? 0.12f : -0.12f) : 0);
      Fill(Intersect(body, band), Plain(kind == "bandage" ? Darker(look_.body, 0.15f) : dark, kind == "rings" ? 0.6f : 0.8f));
    }
  } else if (kind == "belly") {
    Fill(Intersect(body, Ellipse({c.x, c.y + 0.2f * h}, 0.33f * w, 0.36f * h)), Plain(look_.belly));
  } else if (kind == "stars") {
    const Vec2 places[] = {{-0.25f, -0.15f}, {0.22f, -0.25f}, {0.28f, 0.2f}, {-0.1f, 0.25f}, {0.0f, -0.32f}};
    for (const Vec2& q : places) Fill(Intersect(body, Star({c.x + q.x * w, c.y + q.y * h}, 4, 0.07f * w, 0.025f * w)), Plain(Lighter(look_.accent, 0.4f)));
  } else if (kind == "cracks" || kind == "lava") {
    const Rgb colour = kind == "lava" ? Rgb{1.0f, 0.55f, 0.15f} : dark;
    // Takes its points by value because it converts them in place from fractions to canvas
    // positions. For lava the glow goes beneath the bright line.
    const auto crack = [&](std::vector<Vec2> pts) {
      for (Vec2& q : pts) q = {c.x + q.x * w, c.y + q.y * h};
      if (kind == "lava") Glow(Stroke(pts, 0.01f * w, 0.01f * w), colour, 0.04f * w, 0.7f);
      Fill(Intersect(body, Stroke(pts, 0.018f * w, 0.01f * w)), Plain(kind == "lava" ? Lighter(colour, 0.3f) : colour));
    };
    crack({{-0.3f, -0.3f}, {-0.15f, -0.1f}, {-0.22f, 0.1f}, {-0.05f, 0.3f}});
    crack({{0.3f, -0.2f}, {0.15f, 0.0f}, {0.25f, 0.25f}});
  } else if (kind == "moss") {
    for (int i = 0; i < 6; ++i) {
      const float x = a.left + w * (0.1f + 0.16f * static_cast<float>(i));
      Fill(Intersect(body, Circle({x, a.top + h * (0.12f + 0.06f * static_cast<float>(i % 2))}, 0.13f * w)), Plain({0.45f, 0.7f, 0.3f}));
    }
  } else if (kind == "scales") {
    for (int row = 0; row < 3; ++row) {
      for (int col = -2; col <= 2; ++col) {
        // Every second row is shifted by half a column, 0.09 of the width, so the scales
        // interlock.
        const Vec2 q{c.x + (static_cast<float>(col) + (row % 2 ? 0.5f : 0)) * 0.18f * w, c.y + (static_cast<float>(row) - 0.6f) * 0.2f * h};
        // From the inside out: the circle is cut to its lower half, Ring turns that into a thin
        // contour, and the outer intersection trims it at the body's edge.
        Fill(Intersect(body, Ring(Intersect(Circle(q, 0.08f * w), RoundBox({q.x, q.y + 0.05f * w}, 0.1f * w, 0.05f * w, 0)), 0.008f * w)), Plain(dark, 0.7f));
      }
    }
  } else if (kind == "ribs") {
    Fill(Intersect(body, RoundBox({c.x, c.y}, 0.04f * w, 0.35f * h, 0.02f * w)), Plain(look_.line, 0.7f));
    for (int i = 0; i < 3; ++i) {
      // Angles between 0 and pi give the sagging lower half of an ellipse, so the ribs hang from
      // the breastbone.
      Fill(Intersect(body, Stroke(Arc({c.x, c.y - 0.25f * h + 0.17f * h * static_cast<float>(i)}, 0.3f * w, 0.08f * h, kPi * 0.1f, kPi * 0.9f, 8),
                                  0.02f * w, 0.02f * w)),
           Plain(look_.line, 0.7f));
    }
  } else if (kind == "runes") {
    for (int i = -1; i <= 1; ++i) {
      Glow(Star({c.x + 0.25f * w * static_cast<float>(i), c.y}, 4, 0.07f * w, 0.02f * w), look_.accent, 0.03f * w, 0.9f);
    }
  } else if (kind == "mask") {
    Fill(Intersect(body, RoundBox({c.x, c.y}, 0.12f * w, h, 0.1f * w)), Plain(kWhite));
  } else if (kind == "swirl") {
    std::vector<Vec2> spiral;
    for (int i = 0; i <= 24; ++i) {
      const float t = static_cast<float>(i) / 24.0f;
      // Two full turns with the radius growing from zero to 0.35 of the shorter side, so the swirl
      // fits the box in both directions.
      spiral.push_back(c + Polar(kPi * 4.0f * t, 0.35f * Min(w, h) * t));
    }
    Fill(Intersect(body, Stroke(spiral, 0.02f * w, 0.03f * w)), Plain(pale, 0.8f));
  }
}

// Sizes and distances scale with r, the reach of the effect around c. Tail, Hat and Prop use the
// flame as a part of their own, so a change to it shows on candles, torches and lanterns too.
void Kit::Aura(Vec2 c, float r, std::string_view kind) {
  if (kind == "none" || kind.empty()) return;
  if (kind == "flame") {
    Glow(Circle(c, r * 0.9f), kFlame, r * 0.8f, 0.55f);
    // SmoothUnion melts the round base into the pointed tip, where a plain union would leave a
    // crease at the sides.
    const Shape outer = SmoothUnion(Circle({c.x, c.y + 0.25f * r}, 0.62f * r),
                                    Polygon({{c.x - 0.45f * r, c.y}, {c.x, c.y - 1.25f * r}, {c.x + 0.45f * r, c.y}}, 0.05f * r), 0.3f * r);
    // Starts from Plain to keep fire free of body shading, then adds only a thin reddish outline.
    Style st = Plain(kFlame);
    st.line = MixRgb(look_.line, {0.6f, 0.15f, 0.05f}, 0.5f);
    st.lineWidth = look_.lineWidth * 0.6f;
    Fill(outer, st);
    // The core is the same construction at a smaller size, set low so that the orange shows
    // longest at the tip.
    Fill(SmoothUnion(Circle({c.x, c.y + 0.35f * r}, 0.35f * r), Polygon({{c.x - 0.25f * r, c.y + 0.2f * r}, {c.x, c.y - 0.55f * r}, {c.x + 0.25f * r, c.y + 0.2f * r}}),
                     0.2f * r),
         Plain(kFlameCore));
  } else if (kind == "glow") {
    Glow(Circle(c, r), look_.accent, r * 0.7f, 0.45f);
  } else if (kind == "sparks" || kind == "stars" || kind == "embers" || kind == "coins" || kind == "bubbles" || kind == "spores" ||
             kind == "leaves" || kind == "notes" || kind == "snow") {
    // Five fixed places, in units of r, at the sides and above; nothing lies below 0.35 r, which
    // keeps the area under the figure free.
    const Vec2 places[] = {{-0.95f, -0.55f}, {0.9f, -0.75f}, {-0.8f, 0.35f}, {0.95f, 0.25f}, {0.1f, -1.05f}};
    int i = 0;
    for (const Vec2& q : places) {
      const Vec2 p{c.x + q.x * r, c.y + q.y * r};
      // Alternating sizes avoid a regular look: with r = 30 the items measure 4.2 and 3. Notes
      // pass k * 0.09 because Prop() multiplies its size by ten, giving a unit of 0.9 k.
      const float k = (i % 2 == 0 ? 0.14f : 0.1f) * r;
      if (kind == "sparks" || kind == "stars") Sparkle(p, k * (kind == "stars" ? 1.1f : 0.9f), kind == "stars" ? Rgb{0.95f, 0.92f, 1.0f} : look_.accent);
      else if (kind == "embers") { Glow(Circle(p, k * 0.4f), kFlame, k * 0.6f, 0.8f); Fill(Circle(p, k * 0.3f), Plain(kFlameCore)); }
      else if (kind == "coins") Coin(p, k * 0.9f);
      else if (kind == "bubbles") { Style b = Thin(Lighter(look_.detail, 0.5f)); b.opacity = 0.6f; Fill(Circle(p, k * 0.7f), b); Fill(Circle({p.x - 0.25f * k, p.y - 0.25f * k}, 0.2f * k), Plain(kWhite)); }
      else if (kind == "spores") { Glow(Circle(p, k * 0.35f), look_.accent, k * 0.5f, 0.9f); }
      else if (kind == "leaves") Fill(Rotate(Ellipse(p, k, k * 0.45f), p, 0.6f * static_cast<float>(i)), Body(look_.detail));
      else if (kind == "notes") Prop(p, "notes", k * 0.09f);
      else if (kind == "snow") Fill(Circle(p, k * 0.35f), Plain(kWhite, 0.9f));
      // The counter sets both the alternating size and the angle of the leaves, so it must advance
      // once per place.
      ++i;
    }
  } else if (kind == "storm") {
    const Vec2 top{c.x, c.y - 1.05f * r};
    Glow(Circle(top, r * 0.6f), {0.4f, 0.45f, 0.6f}, r * 0.3f, 0.3f);
    const Rgb cloud{0.55f, 0.58f, 0.7f};
    // The puffs and the flat base form one union and so share one outline.
    Shape cl = Union(Union(Circle({top.x - 0.35f * r, top.y}, 0.28f * r), Circle({top.x + 0.05f * r, top.y - 0.12f * r}, 0.36f * r)),
                     Union(Circle({top.x + 0.42f * r, top.y + 0.02f * r}, 0.26f * r), RoundBox({top.x + 0.03f * r, top.y + 0.12f * r}, 0.6f * r, 0.15f * r, 0.15f * r)));
    Fill(cl, Body(cloud));
    // The bolt starts inside the cloud's underside and is drawn over it, so no gap opens between
    // them.
    Fill(Polygon({{top.x + 0.1f * r, top.y + 0.22f * r}, {top.x - 0.12f * r, top.y + 0.55f * r}, {top.x + 0.02f * r, top.y + 0.55f * r},
                  {top.x - 0.1f * r, top.y + 0.85f * r}, {top.x + 0.22f * r, top.y + 0.45f * r}, {top.x + 0.08f * r, top.y + 0.45f * r}, {top.x + 0.25f * r, top.y + 0.22f * r}},
                 0.01f * r),
         Thin({1.0f, 0.9f, 0.35f}));
  } else if (kind == "smoke") {
    for (int i = 0; i < 4; ++i) {
      // The puffs alternate between left and right and climb from 0.3 r to 1.05 r above the
      // centre.
      Glow(Circle({c.x + (i % 2 ? 0.7f : -0.7f) * r, c.y - (0.3f + 0.25f * static_cast<float>(i)) * r}, 0.25f * r), {0.6f, 0.6f, 0.65f}, 0.2f * r, 0.45f);
    }
  } else if (kind == "rainbow") {
    const Rgb colours[] = {{0.95f, 0.35f, 0.35f}, {0.98f, 0.7f, 0.3f}, {0.98f, 0.92f, 0.4f}, {0.45f, 0.8f, 0.45f}, {0.4f, 0.6f, 0.95f}};
    for (int i = 0; i < 5; ++i) {
      // The box ends 0.3 r below c, exactly at the rings' common centre, so each ring is cut to a
      // half circle. The radii step inwards from 1.15 r to 0.83 r.
      Fill(Intersect(Ring(Circle({c.x, c.y + 0.3f * r}, (1.15f - 0.08f * static_cast<float>(i)) * r), 0.04f * r), RoundBox({c.x, c.y - 0.5f * r}, 2 * r, 0.8f * r, 0)),
           Plain(colours[i], 0.8f));
    }
  } else if (kind == "void") {
    Glow(Circle(c, r), {0.25f, 0.15f, 0.5f}, r * 0.6f, 0.6f);
    // Calls itself once for the stars, which must come after the dark glow to stay bright; the
    // "stars" branch does not recurse further.
    Aura(c, r, "stars");
  } else if (kind == "lightning") {
    for (float side : {-1.0f, 1.0f}) {
      // The side only shifts the bolt and does not mirror it, so both have the same slant.
      const Vec2 p{c.x + side * 0.95f * r, c.y - 0.5f * r};
      Fill(Polygon({{p.x, p.y - 0.3f * r}, {p.x - 0.12f * r, p.y}, {p.x, p.y}, {p.x - 0.08f * r, p.y + 0.3f * r}, {p.x + 0.12f * r, p.y - 0.05f * r}, {p.x + 0.02f * r, p.y - 0.05f * r}}),
           Thin({1.0f, 0.9f, 0.35f}));
    }
  }
}

}  // namespace cavetap::art
