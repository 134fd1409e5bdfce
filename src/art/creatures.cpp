/*
 * Draws a creature from a recipe by turning its settings into colours (Look) and named options
 * (Dress), then running one plan function chosen by name from a table. A plan composes shapes
 * through a Kit in painter's order, so whatever must look nearer is filled later, and moving a
 * call changes what hides what. Plans work in a space about 100 units wide, centred near x 50,
 * with y growing downwards and the ground shadow at y 91. DrawCreature scales that space around
 * the feet and keeps the frame and the sparkles outside the scaling.
 */
#include "art/creatures.h"

#include <functional>
#include <map>

#include "art/kit.h"

namespace cavetap::art {
namespace {

// Fixed colours that ignore the recipe's palette, with channels from 0 to 1.
const Rgb kWhite{1, 1, 1};
const Rgb kGold{0.97f, 0.77f, 0.19f};
const Rgb kBone{0.93f, 0.89f, 0.8f};
const Rgb kPink{0.96f, 0.60f, 0.69f};

// The knobs every plan may read.
struct Dress {
  // Plans compare these by exact text, and a value that no test matches falls into the plan's
  // default branch. DrawCreature's fallback is "none" for the optional parts, "big" for eyes,
  // "smile" for mouth and an empty string for variant. A plan reads only the fields it has a use
  // for; hair, for example, matters to Person alone.
  std::string variant, eyes, mouth, ears, horns, snout, tail, wings, hat, prop, marks, aura, hair;
};

using Plan = std::function<void(Kit&, const Dress&)>;

// The plan used when a recipe names none. Tail, wings, ears and horns are filled first so that the
// body and the skull cover their roots. "low" has no separate torso, "tall" raises the head and
// enlarges the body, and other variants, "spiky" included, keep the middle sizes.
void Critter(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const bool low = d.variant == "low";
  const bool tall = d.variant == "tall";
  // Head and torso positions must overlap or a gap shows at the neck. In the middle size the head
  // spans y 23 to 65 and the body 54 to 88; in "tall" the head spans 15 to 57 and the body starts
  // at 45.
  const Head head{{50, low ? 56.0f : (tall ? 36.0f : 44.0f)}, low ? 26.0f : 21.0f};
  const Vec2 bodyCentre{50, tall ? 66.0f : 71.0f};
  const float bw = tall ? 22.0f : 21.0f, bh = tall ? 21.0f : 17.0f;
  k.Shadow({50, 91}, 26);
  k.Tail({64, 80}, d.tail, l.body);
  k.Wings({50, 64}, 38, d.wings, l.detail);
  k.Ears(head, d.ears, l.body);
  k.Horns(head, d.horns);
  // Filled before the body, so only the part of the star outside the body and the skull remains
  // visible.
  if (d.variant == "spiky") {
    Shape spikes = Star({50, 58}, 14, 38, 27, 0.1f, 1.2f);
    k.Fill(spikes, k.Body(l.detail));
  }
  // Multiplying offsets by side, -1 then +1, is how the plans place pairs: here the feet land at x
  // 39 and 61. They precede the body so that it overlaps their tops.
  for (float side : {-1.0f, 1.0f}) k.Fill(Ellipse({50 + side * 11, 87}, 8, 5), k.Body(Darker(l.body, 0.1f)));
  Shape body = Ellipse(bodyCentre, bw, bh);
  if (!low) {
    k.Fill(body, k.Body(l.body));
    // Intersecting a patch with the shape under it keeps the patch inside the outline even when
    // sizes change. The other plans use the same step for bellies, seams and stripes.
    k.Fill(Intersect(body, Ellipse({50, bodyCentre.y + 4}, bw * 0.6f, bh * 0.75f)), k.Plain(l.belly));
    // "mask" is left out here because it belongs on the face and is painted on the skull further
    // down.
    if (d.marks != "mask") k.Marks(body, body.box, d.marks);
    // The pivot lies 6 units above the centre of the arm, near its shoulder end, and the angle
    // takes the opposite sign on each side so that the arms mirror each other.
    for (float side : {-1.0f, 1.0f}) {
      k.Fill(Rotate(Ellipse({50 + side * (bw - 1), bodyCentre.y - 2}, 5, 8), {50 + side * (bw - 1), bodyCentre.y - 8}, -side * 0.5f),
             k.Body(l.body));
    }
  }
  // For "low" the head circle is blended with a wide ellipse that reaches y 91, so this one shape
  // serves as head and torso together. Its belly and marks therefore go on the skull below.
  Shape skull = low ? SmoothUnion(Circle(head.centre, head.radius), Ellipse({50, 76}, 28, 15), 8) : Circle(head.centre, head.radius);
  k.Fill(skull, k.Body(l.body));
  if (low) k.Fill(Intersect(skull, Ellipse({50, 80}, 18, 10)), k.Plain(l.belly));
  // The mask stripe must come after the skull fill and before the face, or it would be hidden or
  // would cover the eyes.
  if (d.marks == "mask") {
    k.Fill(Intersect(skull, RoundBox({50, head.centre.y - 4}, 5, head.radius, 5)), k.Plain(kWhite));
  } else if (low) {
    k.Marks(skull, skull.box, d.marks);
  }
  // A snout other than "none", "nose" or "beak" takes up the place of the mouth, so the face is
  // drawn without one and the mouth is handled after the snout.
  k.Face(head, d.eyes, d.snout == "none" || d.snout == "nose" || d.snout == "beak" ? d.mouth : "none");
  k.Snout(head, d.snout);
  // The mouth goes on top of the snout, at 0.62 of the head radius below the centre: with the head
  // at y 44 and radius 21 that is y 57. A plain "smile" is skipped, so the default mouth adds
  // nothing over such a snout.
  if (d.snout != "none" && d.snout != "nose" && d.snout != "beak" && d.mouth != "smile") {
    k.Mouth({50, head.centre.y + 0.62f * head.radius}, 0.25f * head.radius, d.mouth);
  }
  k.Hat(head, d.hat);
  k.Prop({73, 70}, d.prop, 0.9f);
}

// Head and body are one blended shape, and folded side wings are always added over it. The "wings"
// option therefore only adds a second kind behind the body, and "bird" there changes nothing. The
// "big" variant is what gives large bird wings.
void Bird(Kit& k, const Dress& d) {
  const Look& l = k.look();
  k.Shadow({50, 91}, 22);
  k.Tail({60, 80}, d.tail == "none" ? "feather" : d.tail, l.detail, 0.9f);
  const bool big = d.variant == "big";
  if (d.wings != "bird" && d.wings != "none") k.Wings({50, 56}, 44, d.wings, l.detail);
  if (big) k.Wings({50, 54}, 44, "bird", Darker(l.body, 0.1f));
  // The body reaches down to y 87 and is filled later, so of each leg, which runs from y 82 to 89,
  // only the last bit and the foot stay visible.
  for (float side : {-1.0f, 1.0f}) {
    k.Fill(Stroke({{50 + side * 8, 82}, {50 + side * 9, 89}}, 1.6f, 1.4f), k.Flat({0.98f, 0.7f, 0.25f}));
    k.Fill(Ellipse({50 + side * 10, 89.5f}, 4.5f, 2), k.Flat({0.98f, 0.7f, 0.25f}));
  }
  const Head head{{50, 47}, 21};
  k.Ears(head, d.ears, l.body);
  k.Horns(head, d.horns);
  if (d.variant == "crest") {
    // Three feathers at x 46, 50 and 54 turn by -0.35, 0 and 0.35 around the shared point (50,
    // 29), which makes a fan. The top of the head is at y 26, so the later body fill hides where
    // they meet.
    for (int i = -1; i <= 1; ++i) {
      k.Fill(Rotate(Ellipse({50.0f + 4.0f * static_cast<float>(i), 22}, 2.6f, 7), {50, 29}, 0.35f * static_cast<float>(i)), k.Body(l.detail));
    }
  }
  Shape body = SmoothUnion(Circle(head.centre, head.radius), Ellipse({50, 68}, 25, 19), 10);
  k.Fill(body, k.Body(l.body));
  k.Fill(Intersect(body, Ellipse({50, 72}, 15, 15)), k.Plain(l.belly));
  // The box is narrower than body.box and starts at y 55, which aims the marks at the chest
  // instead of the face.
  k.Marks(body, {30, 55, 70, 85}, d.marks);
  // The pale discs lie over the body but under the eyes, so they have to stay between the body
  // fill and the face.
  if (d.variant == "owl") {
    for (float side : {-1.0f, 1.0f}) k.Fill(Circle({50 + side * 9, 46}, 9.5f), k.Plain(Lighter(l.body, 0.45f)));
  }
  for (float side : {-1.0f, 1.0f}) {
    k.Fill(Rotate(Ellipse({50 + side * 24, 64}, 7, 14), {50 + side * 22, 54}, side * 0.25f), k.Body(Darker(l.body, 0.08f)));
  }
  // No mouth is requested because the beak stands in for it: a recipe with snout "none" still gets
  // a beak, and the recipe's mouth setting is not used.
  k.Face(head, d.eyes, "none", 1.0f, 0.05f);
  k.Snout({{50, 45}, 21}, d.snout == "none" ? "beak" : d.snout);
  k.Hat(head, d.hat);
  k.Prop({74, 74}, d.prop, 0.85f);
}

// The variant first settles the body outline and the matching head position, then a common ending
// adds colour, marks, face and extras. A new variant has to set both, since ears, face and hat
// follow the head. A name without a branch keeps the plain ellipse set up here.
void Blob(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  // Floating variants get a smaller shadow and, once their shape is known, a lift of 4 units.
  const bool floats = v == "ghost" || v == "cloud" || v == "mote" || v == "jelly" || v == "wisp";
  k.Shadow({50, 91}, floats ? 16 : 26);
  Shape body = Ellipse({50, 64}, 28, 24);
  Head head{{50, 62}, 22};
  // An empty or "plain" variant shares the outline of "slime" but not its slight transparency or
  // highlight, since those tests name "slime" itself.
  if (v == "slime" || v.empty() || v == "plain") {
    body = SmoothUnion(Ellipse({50, 72}, 31, 18), Polygon({{38, 60}, {50, 30}, {62, 60}}, 2), 12);
    head = {{50, 66}, 20};
  } else if (v == "ghost") {
    std::vector<Vec2> hem;
    body = Union(Circle({50, 48}, 24), RoundBox({50, 66}, 24, 16, 2));
    // Scallops the lower edge: circles of radius 5 at x 32, 44, 56 and 68 sit at y 84, just under
    // the edge at y 82, so each bites up to y 79.
    for (int i = 0; i < 4; ++i) body = Subtract(body, Circle({32.0f + 12.0f * static_cast<float>(i), 84}, 5));
    head = {{50, 50}, 22};
  } else if (v == "cloud") {
    body = Union(Union(Circle({36, 60}, 15), Circle({52, 50}, 19)), Union(Circle({66, 60}, 14), RoundBox({51, 66}, 27, 9, 9)));
    head = {{51, 58}, 20};
  } else if (v == "flame" || v == "wisp") {
    body = SmoothUnion(Circle({50, 66}, 20), Polygon({{34, 60}, {44, 28}, {50, 40}, {58, 20}, {66, 60}}, 1), 9);
    head = {{50, 64}, 18};
    // The glow goes down before the body so that it shows as light around the outline instead of a
    // haze over the face.
    k.Glow(Circle({50, 55}, 28), {1.0f, 0.6f, 0.2f}, 12, 0.4f);
  } else if (v == "mote") {
    k.Glow(Circle({50, 58}, 30), l.accent, 14, 0.5f);
    body = Circle({50, 58}, 24);
    head = {{50, 58}, 22};
  } else if (v == "jelly") {
    // The tentacles are filled right away and so miss the later lift. They still look attached,
    // because their roots at y 60 stay under the rim, whose lower edge moves from 65.5 to 61.5.
    for (int i = 0; i < 5; ++i) {
      const float x = 34.0f + 8.0f * static_cast<float>(i);
      k.Fill(Stroke(Curve({{x, 60}, {x + 3, 72}, {x - 2, 80}, {x + 1, 88}}), 1.8f, 0.8f), k.Flat(Lighter(l.body, 0.2f)));
    }
    // The ellipse is cut flat at y 65 by the box, and the rounded bar blended on next turns that
    // cut into a soft rim.
    body = Intersect(Ellipse({50, 58}, 26, 22), RoundBox({50, 48}, 30, 17, 0));
    body = SmoothUnion(body, RoundBox({50, 63}, 25, 2.5f, 2.5f), 3);
    head = {{50, 50}, 18};
  } else if (v == "puff") {
    body = Circle({50, 62}, 27);
    head = {{50, 64}, 22};
  } else if (v == "whirl") {
    // Stacks five open rings into a funnel: half-widths shrink 30, 25, 20, 15, 10 while y goes
    // from 30 to 78, and the centres swing 3 units left and right in turn.
    for (int i = 0; i < 5; ++i) {
      const float y = 30.0f + 12.0f * static_cast<float>(i);
      const float w = 30.0f - 5.0f * static_cast<float>(i);
      k.Fill(Stroke(Arc({50.0f + (i % 2 ? 3.0f : -3.0f), y}, w, 5, kPi * 0.05f, kPi * 1.9f, 16), 2.2f, 1.2f), k.Flat(i % 2 ? l.body : l.belly));
    }
    k.Face({{50, 44}, 18}, d.eyes, d.mouth);
    // A whirl has no single body to decorate, so it leaves before ears, horns, wings, marks, hat
    // and prop.
    return;
  } else if (v == "star") {
    body = Star({50, 58}, 5, 32, 16, 0, 4);
    head = {{50, 60}, 20};
  }
  // Body and head must move together, or the face would slide off the shape.
  if (floats) body = Move(body, {0, -4});
  if (floats) head.centre.y -= 4;
  Style st = k.Body(l.body);
  if (v == "slime" || v == "jelly" || v == "ghost") st.opacity = 0.94f;
  k.Ears(head, d.ears, l.body);
  k.Horns(head, d.horns);
  k.Wings({50, 60}, 36, d.wings, l.detail);
  k.Fill(body, st);
  k.Marks(body, body.box, d.marks);
  if (v == "slime" || v == "jelly" || v == "mote" || v == "puff") {
    k.Fill(Rotate(Ellipse({37, 50}, 5, 2.6f), {37, 50}, -0.6f), k.Plain(kWhite, 0.75f));
  }
  // The pale core comes after the marks and covers them where they meet, but stays under the face.
  if (v == "flame" || v == "wisp") k.Fill(Intersect(body, Ellipse({50, 72}, 13, 12)), k.Plain({1.0f, 0.9f, 0.5f}));
  k.Face(head, d.eyes, d.mouth);
  k.Hat(head, d.hat);
  k.Prop({76, 70}, d.prop, 0.8f);
}

// Seen from above except for the face. Everything but the shadow and the prop is drawn inside a
// scaled frame, which is how "mite" and "flea" become smaller without numbers of their own.
void Bug(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  k.Shadow({50, 91}, 28);
  const float s = v == "mite" || v == "flea" ? 0.82f : 1.0f;
  // The offset keeps the point (50, 92) where it was, so a small bug still stands on the ground.
  // For s = 0.82 the offset is (9, 16.56), and 92 * 0.82 + 16.56 = 92.
  k.canvas().PushFrame({50 * (1 - s), 92 * (1 - s)}, s);
  // Legs: three pairs.
  for (int i = 0; i < 3; ++i) {
    const float y = 60.0f + 9.0f * static_cast<float>(i);
    // Only the last pair of a flea's legs is stretched: its knee goes from (22, 82) to (17.8, 75)
    // and its foot from x 18 to 12.4, which gives a jumper's raised hind leg.
    const float reach = v == "flea" && i == 2 ? 14 : 0;
    // Mirror adds the reflection across x = 50, so a single stroke describes both legs of a pair.
    k.Fill(Mirror(Stroke({{36, y}, {22 - reach * 0.3f, y + 4 - reach * 0.5f}, {18 - reach * 0.4f, y + 14}}, 1.8f, 1.4f), 50), k.Flat(l.line));
  }
  const Head head{{50, v == "pill" ? 48.0f : 42.0f}, v == "pill" ? 16.0f : 15.0f};
  if (v == "stag") {
    for (float side : {-1.0f, 1.0f}) {
      k.Fill(Stroke(Curve({{50 + side * 5, 34}, {50 + side * 16, 24}, {50 + side * 17, 12}, {50 + side * 10, 6}}), 3.2f, 1.0f), k.Body(Darker(l.detail, 0.1f)));
      k.Fill(Stroke({{50 + side * 15.5f, 20}, {50 + side * 11, 18}}, 1.2f, 0.6f), k.Body(Darker(l.detail, 0.1f)));
    }
  }
  if (v == "horn") k.Fill(Stroke(Curve({{50, 34}, {52, 22}, {46, 12}}), 4, 1), k.Body(Darker(l.detail, 0.1f)));
  // A bug without horns in its recipe still gets antennae. They precede the head circle, which
  // covers their base.
  k.Horns(head, d.horns == "none" ? "antennae" : d.horns);
  Shape shell = Ellipse({50, 66}, 25, 22);
  if (v == "pill") shell = Ellipse({50, 66}, 30, 24);
  k.Fill(Circle(head.centre, head.radius), k.Body(l.detail));
  k.Fill(shell, k.Body(l.body));
  // "pill" replaces the seam and the recipe's marks with rings, as its face is placed on the
  // shell.
  if (v == "pill") {
    k.Marks(shell, shell.box, "rings");
  } else {
    k.Fill(Intersect(shell, RoundBox({50, 70}, 0.9f, 30, 0)), k.Plain(l.line));
    k.Marks(shell, shell.box, d.marks);
  }
  if (v == "acorn") {
    k.Fill(Intersect(Ellipse({50, 54}, 27, 15), RoundBox({50, 48}, 30, 10, 0)), k.Body({0.5f, 0.32f, 0.18f}));
    k.Fill(Capsule({50, 38}, {52, 32}, 1.6f), k.Flat({0.45f, 0.28f, 0.15f}));
  }
  k.Fill(Ellipse({42, 56}, 5, 3), k.Plain(kWhite, 0.55f));
  // A pill bug wears its face on the curled shell at y 70, while its hat stays on the head at y
  // 48. Other variants have the face on the head itself.
  k.Face({{50, v == "pill" ? 70.0f : 42.0f}, v == "pill" ? 16.0f : 15.0f}, d.eyes, d.mouth, v == "pill" ? 1.0f : 1.15f);
  k.Hat(head, d.hat);
  // Closes the frame opened near the top, so no path in between may return early. The prop comes
  // after it and keeps its full size on a small bug.
  k.canvas().PopFrame();
  k.Prop({76, 74}, d.prop, 0.85f);
}

// Wings come first, then feelers, body and head over them. The body is always ringed, and the
// recipe's marks go to the upper wings.
void Moth(Kit& k, const Dress& d) {
  const Look& l = k.look();
  k.Shadow({50, 91}, 14);
  const Rgb wing = l.detail;
  // Upper and lower wings turn in opposite directions around points near the body, which spreads
  // them apart. The lower one is filled first so that the upper one overlaps it.
  for (float side : {-1.0f, 1.0f}) {
    Shape top = Rotate(Ellipse({50 + side * 22, 42}, 20, 15), {50 + side * 4, 52}, side * -0.35f);
    Shape low = Rotate(Ellipse({50 + side * 17, 68}, 13, 12), {50 + side * 4, 60}, side * 0.4f);
    k.Fill(low, k.Body(Darker(wing, 0.1f)));
    k.Fill(top, k.Body(wing));
    k.Fill(Intersect(top, Circle({50 + side * 25, 40}, 6)), k.Plain(l.accent));
    k.Fill(Intersect(top, Circle({50 + side * 25, 40}, 3)), k.Plain(l.line));
    k.Fill(Intersect(low, Circle({50 + side * 18, 70}, 4)), k.Plain(Lighter(wing, 0.5f)));
  }
  // The wing shapes no longer exist after the loop, so two circles centred on the upper wings, at
  // x 28 and 72, take the marks in their place. A change to the wing positions has to be repeated
  // here.
  k.Marks(Union(Circle({28, 42}, 20), Circle({72, 42}, 20)), {10, 22, 90, 62}, d.marks);
  const Head head{{50, 40}, 12};
  for (float side : {-1.0f, 1.0f}) {
    k.Fill(Stroke(Curve({{50 + side * 4, 30}, {50 + side * 10, 18}, {50 + side * 18, 14}}), 1.2f, 0.9f), k.Plain(l.line));
    k.Fill(Rotate(Ellipse({50 + side * 16, 16}, 4, 2), {50 + side * 16, 16}, side * 0.4f), k.Flat(l.belly));
  }
  k.Fill(Ellipse({50, 66}, 9, 20), k.Body(l.body));
  k.Marks(Ellipse({50, 66}, 9, 20), {41, 50, 59, 86}, "rings");
  k.Fill(Circle(head.centre, head.radius), k.Body(l.belly));
  k.Face(head, d.eyes, d.mouth, 1.25f);
  k.Hat(head, d.hat);
  k.Prop({70, 80}, d.prop, 0.7f);
}

// Wings and ears are fixed to "bat", whatever the recipe asks for.
void Bat(Kit& k, const Dress& d) {
  const Look& l = k.look();
  k.Shadow({50, 91}, 16);
  k.Wings({50, 56}, 46, "bat", Darker(l.body, 0.15f));
  const Head head{{50, 52}, 20};
  k.Ears(head, "bat", l.body);
  k.Horns(head, d.horns);
  Shape body = SmoothUnion(Circle(head.centre, head.radius), Ellipse({50, 70}, 14, 13), 8);
  k.Fill(body, k.Body(l.body));
  k.Fill(Intersect(body, Ellipse({50, 73}, 9, 9)), k.Plain(l.belly));
  k.Marks(body, body.box, d.marks);
  for (float side : {-1.0f, 1.0f}) k.Fill(Ellipse({50 + side * 6, 84}, 3.5f, 2.5f), k.Flat(Darker(l.body, 0.2f)));
  // "smile" is the fallback mouth, so it is turned into fangs here; as a result a recipe cannot
  // give a bat a plain smile.
  k.Face(head, d.eyes, d.mouth == "smile" ? "fangs" : d.mouth);
  k.Snout(head, d.snout);
  k.Hat(head, d.hat);
  k.Prop({72, 78}, d.prop, 0.8f);
}

// A side view facing left. The variants differ in the shell, and "slug" has none, in which case
// the marks go on the foot.
void Snail(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  k.Shadow({50, 91}, 32);
  // A flat capsule for the sole and an upright one for the neck are blended into one outline, so
  // no seam shows where they meet.
  Shape foot = SmoothUnion(Capsule({24, 82}, {80, 84}, 7), Capsule({26, 82}, {24, 56}, 10), 6);
  for (float side : {-1.0f, 1.0f}) {
    const Vec2 tip{24 + side * 7, 34};
    k.Fill(Capsule({24 + side * 3, 52}, tip, 1.6f), k.Flat(l.belly));
    k.Fill(Circle(tip, 3), k.Flat(l.belly));
  }
  k.Fill(foot, k.Body(l.belly));
  const Vec2 c{58, 60};
  const float r = 24;
  if (v != "slug") {
    Shape shell = Circle(c, r);
    Rgb colour = l.body;
    if (v == "gold") colour = kGold;
    k.Fill(shell, k.Body(colour));
    if (v == "pebble") {
      const Vec2 stones[] = {{-10, -10}, {8, -14}, {14, 4}, {-2, 10}, {-14, 6}, {2, -2}};
      for (const Vec2& q : stones) {
        // Stones to the right of the shell's centre are mixed 0.35 towards grey and the others
        // 0.1, which makes neighbours easy to tell apart.
        Style st = k.Thin(MixRgb(colour, {0.8f, 0.8f, 0.78f}, (q.x > 0 ? 0.35f : 0.1f)));
        k.Fill(Intersect(shell, Ellipse(c + q, 7, 5.5f)), st);
      }
    } else if (v == "crystal") {
      for (int i = 0; i < 4; ++i) {
        // Negative angles point upwards because y grows downwards. The crystal is modelled
        // pointing straight up, so turning it by a + pi / 2 makes it point away from the shell's
        // centre; at a = -pi / 2 the turn is zero.
        const float a = -kPi * (0.15f + 0.22f * static_cast<float>(i));
        const Vec2 base = c + Polar(a, r * 0.7f);
        k.Fill(Rotate(Polygon({{base.x - 4, base.y}, {base.x, base.y - 16}, {base.x + 4, base.y}}, 0.5f), base, a + kPi * 0.5f), k.Body(l.accent));
      }
    } else {
      // Walks 41 points inwards: the angle covers 4.2 pi, a little over two turns, while the
      // radius falls from 20.4 to about 1.6. It stops short of zero so that the line does not
      // collapse to a point.
      std::vector<Vec2> spiral;
      for (int i = 0; i <= 40; ++i) {
        const float t = static_cast<float>(i) / 40.0f;
        spiral.push_back(c + Vec2{1.5f, 1.5f} + Polar(kPi * (0.5f + 4.2f * t), r * 0.85f * (1.0f - t * 0.92f)));
      }
      k.Fill(Stroke(spiral, 1.3f, 0.9f), k.Plain(v == "lava" ? Rgb{1.0f, 0.6f, 0.2f} : MixRgb(colour, l.line, 0.5f)));
    }
    k.Marks(shell, shell.box, d.marks);
    k.Fill(Ellipse({50, 46}, 6, 3.5f), k.Plain(kWhite, 0.6f));
  } else {
    k.Marks(foot, foot.box, d.marks);
  }
  k.Face({{24, 58}, 12}, d.eyes, d.mouth, 1.1f);
  k.Hat({{24, 52}, 12}, d.hat);
  k.Prop({82, 72}, d.prop, 0.8f);
}

// Two builds share this plan. "newt" and "axolotl" have a tail, a rounded head and an ordinary
// face, while the others have eyes set on bumps and a wide fixed mouth.
void Frog(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  k.Shadow({50, 91}, 30);
  if (v == "newt" || v == "axolotl") k.Tail({66, 82}, "lizard", l.body, 0.9f);
  for (float side : {-1.0f, 1.0f}) k.Fill(Ellipse({50 + side * 24, 85}, 10, 5), k.Body(Darker(l.body, 0.1f)));
  if (v == "axolotl") k.Ears({{50, 58}, 26}, "gills", l.body);
  Shape body = v == "toad" ? Ellipse({50, 68}, 34, 21) : Ellipse({50, 68}, 30, 20);
  if (v != "axolotl" && v != "newt") {
    // The bumps at x 37 and 63 carry the eyes that are drawn later 13 units either side of x 50,
    // so these numbers must change together.
    body = Union(body, Mirror(Circle({37, 47}, 10), 50));
  } else {
    body = SmoothUnion(Ellipse({50, 72}, 24, 16), Circle({50, 52}, 20), 8);
  }
  k.Fill(body, k.Body(l.body));
  k.Fill(Intersect(body, Ellipse({50, 78}, 20, 10)), k.Plain(l.belly));
  // A toad whose recipe has no marks gets spots.
  k.Marks(body, {20, 40, 80, 88}, d.marks == "none" && v == "toad" ? "spots" : d.marks);
  for (float side : {-1.0f, 1.0f}) k.Fill(Ellipse({50 + side * 13, 84}, 6, 4), k.Body(l.body));
  if (v == "axolotl" || v == "newt") {
    k.Face({{50, 54}, 20}, d.eyes, d.mouth);
  } else {
    k.Eyes({50, 46}, 13, 6.5f, d.eyes);
    k.Cheeks({50, 62}, 19, 2.8f);
    // With y growing downwards, angles from 0.1 pi to 0.9 pi trace the lower half of the oval,
    // which reads as a smile. The recipe's mouth is not used in this branch.
    k.Fill(Stroke(Arc({50, 58}, 14, 6, kPi * 0.1f, kPi * 0.9f, 12), 0.9f, 0.9f), k.Plain(l.line));
  }
  k.Hat({{50, 48}, 16}, d.hat);
  k.Prop({80, 74}, d.prop, 0.85f);
}

// A side view facing left. Legs, tail, neck and head go down before the shell, which hides where
// they join it; what a variant carries on its back comes after the shell.
void Turtle(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  k.Shadow({52, 91}, 34);
  for (float x : {30.0f, 46.0f, 62.0f, 76.0f}) k.Fill(Ellipse({x, 84}, 6, 7), k.Body(l.belly));
  k.Fill(Polygon({{84, 78}, {92, 80}, {84, 83}}, 1), k.Body(l.belly));
  const Head head{{20, 62}, 12};
  k.Fill(Capsule({22, 68}, {34, 72}, 7), k.Body(l.belly));
  k.Fill(Circle(head.centre, head.radius), k.Body(l.belly));
  // The box cuts the ellipse at y 80, leaving a dome with a flat base. The bar filled at y 79 then
  // covers the cut edge.
  Shape shell = Intersect(Ellipse({55, 74}, 32, 30), RoundBox({55, 60}, 34, 20, 0));
  const Rgb shellColour = v == "geode" ? Rgb{0.6f, 0.6f, 0.65f} : l.body;
  k.Fill(shell, k.Body(shellColour));
  k.Fill(RoundBox({55, 79}, 33, 2.5f, 2.5f), k.Body(Darker(shellColour, 0.15f)));
  if (v == "geode") {
    for (int i = 0; i < 5; ++i) {
      const float x = 35.0f + 10.0f * static_cast<float>(i);
      // Crystal tips alternate between y 52 and 48 so that the row looks grown and not like a
      // fence.
      k.Fill(Polygon({{x - 3, 66}, {x, 52 - 4.0f * static_cast<float>(i % 2)}, {x + 3, 66}}, 0.4f), k.Body(l.accent));
    }
  } else {
    for (int i = -1; i <= 1; ++i) {
      // With equal inner and outer radii a six-pointed star turns into a regular polygon, which
      // gives the shell plates at x 41, 55 and 69.
      k.Fill(Intersect(shell, Star({55.0f + 14.0f * static_cast<float>(i), 64}, 6, 6.5f, 6.5f, 0, 0.8f)), k.Plain(MixRgb(shellColour, l.detail, 0.45f)));
    }
  }
  if (v == "moss") k.Marks(shell, shell.box, "moss");
  if (v == "island") {
    k.Fill(Intersect(shell, RoundBox({55, 44}, 34, 6, 0)), k.Plain({0.45f, 0.75f, 0.4f}));
    k.Fill(Capsule({58, 42}, {60, 24}, 2), k.Flat({0.55f, 0.35f, 0.2f}));
    k.Fill(Union(Circle({54, 22}, 7), Union(Circle({64, 22}, 7), Circle({59, 16}, 7))), k.Body({0.4f, 0.72f, 0.35f}));
  } else if (v == "volcano") {
    k.Fill(Polygon({{44, 46}, {51, 26}, {59, 26}, {66, 46}}, 1), k.Body({0.45f, 0.3f, 0.28f}));
    // The flames sit at y 22, just above the crater's rim at y 26.
    k.Aura({55, 22}, 8, "flame");
  }
  // "moss" already has its own pattern, so the recipe's marks are dropped to avoid two patterns on
  // one shell.
  k.Marks(shell, shell.box, v == "moss" ? "none" : d.marks);
  k.Face(head, d.eyes, d.mouth, 1.05f);
  k.Hat(head, d.hat);
  k.Prop({10, 80}, d.prop, 0.7f);
}

// A side view facing left for most variants. "whale", "shrimp", "ray" and "eel" are complete
// drawings that return early, so a change to the common ending does not reach them. The rest share
// one body whose centre and half-sizes place the fins, eye, mouth and hat.
void Fish(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  k.Shadow({50, 91}, 18);
  if (v == "whale") {
    Shape body = SmoothUnion(Ellipse({46, 58}, 36, 24), Capsule({60, 64}, {86, 50}, 6), 8);
    k.Fill(Polygon({{82, 50}, {96, 36}, {92, 50}, {97, 60}}, 1.5f), k.Body(l.body));
    k.Fill(body, k.Body(l.body));
    k.Fill(Intersect(body, Ellipse({40, 76}, 32, 12)), k.Plain(l.belly));
    k.Marks(body, body.box, d.marks);
    for (int i = 0; i < 4; ++i) k.Fill(Intersect(body, Capsule({20.0f + 7 * static_cast<float>(i), 70}, {26.0f + 7 * static_cast<float>(i), 80}, 0.7f)), k.Plain(Darker(l.belly, 0.2f)));
    k.Fill(Rotate(Ellipse({48, 74}, 9, 4), {48, 74}, 0.5f), k.Body(Darker(l.body, 0.1f)));
    k.Eyes({26, 56}, 0, 5.5f, d.eyes == "big" ? "big" : d.eyes);
    k.Mouth({20, 66}, 10, d.mouth);
    // The water spout is left out when the recipe has an aura, which would otherwise compete with
    // it.
    if (d.aura == "none") {
      for (float dx : {-3.0f, 3.0f}) k.Fill(Stroke(Curve({{34, 34}, {34 + dx, 24}, {34 + dx * 2.2f, 20}}), 1.3f, 1), k.Plain({0.75f, 0.9f, 1.0f}));
    }
    k.Hat({{36, 44}, 14}, d.hat);
    return;
  }
  if (v == "shrimp") {
    // The arc starts at the left, goes over the top and ends at the lower right, so its first
    // point is the head and its last the tail.
    const auto back = Arc({54, 58}, 22, 22, -kPi * 0.95f, kPi * 0.35f, 12);
    for (int i = 0; i < 4; ++i) {
      // Legs hang from points 8 to 11, so the arc has to yield at least 12 points; lowering its
      // last argument would break this indexing.
      const Vec2 p = back[static_cast<std::size_t>(8 + i)];
      k.Fill(Stroke({{p.x - 4, p.y}, {p.x - 8, p.y + 10}}, 1.2f, 0.8f), k.Flat(Darker(l.body, 0.1f)));
    }
    const Vec2 tail = back.back();
    k.Fill(Polygon({tail, {tail.x - 14, tail.y + 6}, {tail.x - 6, tail.y + 12}}, 1), k.Body(l.detail));
    // Overlapping discs in alternating shades make the segments, shrinking by 0.55 each from a
    // radius of 11. The last point is left to the tail fan, and the face follows the loop because
    // later discs overlap the first.
    for (std::size_t i = 0; i + 1 < back.size(); ++i) {
      k.Fill(Circle(back[i], 11.0f - 0.55f * static_cast<float>(i)), k.Body(i % 2 ? Darker(l.body, 0.06f) : l.body));
    }
    const Vec2 head = back.front();
    for (float side : {-1.0f, 1.0f}) k.Fill(Stroke(Curve({head + Vec2{-2, -8}, head + Vec2{-8 + side * 6, -24}, head + Vec2{4 + side * 12, -36}}), 0.8f, 0.5f), k.Plain(l.line));
    k.Face({{head.x + 2, head.y - 1}, 11}, d.eyes, d.mouth, 1.0f);
    k.Hat({head + Vec2{2, -4}, 11}, d.hat);
    return;
  }
  if (v == "ray") {
    Shape body = Polygon({{50, 36}, {90, 58}, {56, 72}, {50, 80}, {44, 72}, {10, 58}}, 4);
    k.Fill(Stroke(Curve({{50, 74}, {56, 84}, {70, 88}, {88, 84}}), 1.6f, 0.6f), k.Flat(l.body));
    k.Fill(body, k.Body(l.body));
    k.Marks(body, body.box, d.marks);
    k.Face({{50, 56}, 14}, d.eyes, d.mouth);
    return;
  }
  const bool longBody = v == "long" || v == "eel";
  const bool tadpole = v == "tadpole";
  Vec2 c{50, 56};
  float rx = longBody ? 34 : 27, ry = longBody ? 13 : 20;
  // A tadpole is round and moved left to leave room for a tail that runs to x 94.
  if (tadpole) rx = ry = 20, c = {42, 56};
  if (v == "eel") {
    const auto spine = Curve({{18, 54}, {40, 46}, {60, 62}, {80, 52}, {92, 40}});
    k.Fill(Stroke(spine, 10, 3), k.Body(l.body));
    k.Fill(Stroke(Curve({{30, 42}, {50, 40}, {70, 52}, {86, 38}}), 1.6f, 1), k.Flat(l.detail));
    k.Face({{20, 53}, 11}, d.eyes, d.mouth, 1.2f);
    return;
  }
  if (tadpole) {
    k.Fill(Stroke(Curve({{56, 58}, {70, 52}, {82, 62}, {94, 54}}), 7, 1.5f), k.Body(Darker(l.body, 0.05f)));
  } else {
    // The tail is rooted 3 units inside the body's edge, at x 74 for the ordinary fish, and the
    // body fill afterwards hides the joint.
    k.Tail({c.x + rx - 3, c.y}, "fish", l.detail, 1.2f);
    k.Fill(Polygon({{c.x - 8, c.y - ry + 2}, {c.x + 2, c.y - ry - 10}, {c.x + 14, c.y - ry + 4}}, 1.5f), k.Body(l.detail));
  }
  Shape body = Ellipse(c, rx, ry);
  if (v == "angler") body = SmoothUnion(body, Circle({c.x - 8, c.y}, 22), 6);
  k.Fill(body, k.Body(l.body));
  k.Fill(Intersect(body, Ellipse({c.x, c.y + ry * 0.7f}, rx * 0.8f, ry * 0.5f)), k.Plain(l.belly));
  k.Marks(body, body.box, d.marks);
  k.Fill(Rotate(Ellipse({c.x + 2, c.y + 6}, 7, 3.5f), {c.x + 2, c.y + 6}, 0.5f), k.Body(l.detail));
  // The eye is placed by proportion, so it follows a change of body size. For the ordinary fish it
  // is (50 - 13.5, 56 - 4) = (36.5, 52).
  const Vec2 eye{c.x - rx * 0.5f, c.y - ry * 0.2f};
  if (v == "angler" || v == "lantern") {
    const auto stalk = Curve({{c.x - 10, c.y - ry - 2}, {c.x - 10, c.y - ry - 16}, {c.x - 24, c.y - ry - 18}, {c.x - 30, c.y - ry - 8}});
    k.Fill(Stroke(stalk, 1.3f, 1.0f), k.Plain(l.line));
    // The glow and the bulb take their place from the end of the stalk, so the lure stays attached
    // if the curve is reshaped.
    k.Glow(Circle(stalk.back(), 6), l.accent, 6, 0.7f);
    k.Fill(Circle(stalk.back(), 3.5f), k.Thin(Lighter(l.accent, 0.4f)));
  }
  if (v == "angler") {
    Shape mouth = Intersect(Ellipse({c.x - 22, c.y + 8}, 12, 8), RoundBox({c.x - 22, c.y + 12}, 14, 5, 0));
    k.Fill(mouth, k.Thin({0.4f, 0.1f, 0.15f}));
    // Four teeth, 5 units apart, point down from y + 7 to y + 12. This jaw replaces the ordinary
    // mouth, which is skipped for "angler" below.
    for (int i = 0; i < 4; ++i) k.Fill(Polygon({{c.x - 31.0f + 5.0f * static_cast<float>(i), c.y + 7}, {c.x - 28.5f + 5.0f * static_cast<float>(i), c.y + 12}, {c.x - 26.0f + 5.0f * static_cast<float>(i), c.y + 7}}), k.Plain(kWhite));
  }
  if (d.eyes == "none") {
    // A fish without eyes gets a small dark spot in their place.
    k.Fill(Circle(eye, 2), k.Plain(Darker(l.body, 0.3f)));
  } else {
    // A spacing of 0 gives the single eye of a side view, where front views pass the distance from
    // the middle.
    k.Eyes(eye, 0, tadpole ? 6.5f : 6, d.eyes);
  }
  if (v != "angler") k.Mouth({c.x - rx * 0.85f, c.y + ry * 0.25f}, 6, d.mouth);
  k.Hat({{eye.x + 4, c.y - 6}, 14}, d.hat);
}

// Claws and legs are filled before the body, which covers their inner ends, while eyes and mouth
// sit on top. Among tails only "stinger" has an effect.
void Crab(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  k.Shadow({50, 91}, 32);
  for (int i = 0; i < 3; ++i) {
    const float y = 70.0f + 4.0f * static_cast<float>(i);
    k.Fill(Mirror(Stroke({{34, y}, {20 - 2.0f * static_cast<float>(i), y + 4}, {16 - 2.0f * static_cast<float>(i), y + 14}}, 2, 1.3f), 50), k.Flat(Darker(l.body, 0.1f)));
  }
  const float claw = v == "titan" ? 1.3f : 1.0f;
  for (float side : {-1.0f, 1.0f}) {
    k.Fill(Stroke({{50 + side * 24, 66}, {50 + side * 32, 52}}, 3, 2.5f), k.Body(l.body));
    const Vec2 cc{50 + side * 33, 40};
    // Cuts a wedge with its tip at the circle's centre, so the claw opens upwards and outwards.
    // Circle and wedge both grow with claw: "titan" raises the radius from 11 to 14.3.
    Shape pincer = Subtract(Circle(cc, 11 * claw), Polygon({{cc.x, cc.y}, {cc.x + side * 4, cc.y - 16 * claw}, {cc.x + side * 16, cc.y - 8 * claw}}));
    k.Fill(pincer, k.Body(l.body));
  }
  if (v == "hermit") {
    std::vector<Vec2> spiral;
    const Vec2 sc{60, 50};
    k.Fill(Circle(sc, 22), k.Body(l.detail));
    for (int i = 0; i <= 30; ++i) {
      const float t = static_cast<float>(i) / 30.0f;
      // The spiral makes 1.8 turns while its radius falls from 19 to 1.9, inside the shell's
      // radius of 22.
      spiral.push_back(sc + Polar(kPi * (0.7f + 3.6f * t), 19 * (1.0f - 0.9f * t)));
    }
    k.Fill(Stroke(spiral, 1.2f, 0.8f), k.Plain(MixRgb(l.detail, l.line, 0.5f)));
  }
  if (d.tail == "stinger") {
    const auto arch = Curve({{56, 70}, {70, 62}, {72, 42}, {64, 26}, {52, 22}});
    // Places a disc on every third point, with radii falling from 6 towards 3, so the tail looks
    // jointed and tapers to the sting.
    for (std::size_t i = 0; i < arch.size(); i += 3) {
      k.Fill(Circle(arch[i], 6.0f - 3.0f * static_cast<float>(i) / static_cast<float>(arch.size())), k.Body(l.body));
    }
    const Vec2 t = arch.back();
    k.Fill(Polygon({{t.x + 3, t.y - 3}, {t.x - 8, t.y + 3}, {t.x + 2, t.y + 5}}, 0.6f), k.Body(l.accent));
  }
  for (float side : {-1.0f, 1.0f}) {
    // The stalks end at x 40 and 60, y 44, just under the eyes drawn later at y 42 with a spacing
    // of 10. Move both together.
    k.Fill(Capsule({50 + side * 8, 58}, {50 + side * 10, 44}, 1.6f), k.Flat(l.body));
  }
  Shape body = Ellipse({50, 68}, 26, 16);
  if (v == "titan") body = Union(body, Mirror(Polygon({{30, 60}, {26, 50}, {36, 56}}, 0.5f), 50));
  k.Fill(body, k.Body(l.body));
  k.Marks(body, body.box, d.marks);
  k.Eyes({50, 42}, 10, 5.5f, d.eyes);
  k.Mouth({50, 72}, 8, d.mouth);
  k.Cheeks({50, 68}, 14, 2.5f);
  k.Hat({{50, 56}, 13}, d.hat);
}

// The body is one stroke along a curve that starts at the tail on the lower right and ends under
// the head. The same curve carries the back spikes and the belly stripe, so reshaping it moves
// them as well.
void Serpent(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  k.Shadow({50, 91}, 30);
  const auto spine = Curve({{86, 86}, {70, 88}, {44, 86}, {26, 78}, {32, 66}, {56, 62}, {66, 52}, {56, 40}, {44, 36}});
  const float thick = v == "wyrm" ? 10.5f : 8.5f;
  // The width grows from 2.5 at the tail to the full thickness at the neck, which is why the curve
  // must run from tail to head.
  Shape body = Stroke(spine, 2.5f, thick);
  if (v == "wyrm" || v == "dragon") {
    // Takes every eighth point and stops before the neck. The test adds 4 to i because size() - 4
    // is unsigned and would wrap round on a very short curve.
    for (std::size_t i = 8; i + 4 < spine.size(); i += 8) {
      const Vec2 p = spine[i];
      k.Fill(Polygon({{p.x - 3, p.y - thick * 0.6f}, {p.x + 1, p.y - thick - 6}, {p.x + 4, p.y - thick * 0.6f}}, 0.5f), k.Body(l.detail));
    }
  }
  k.Fill(body, k.Body(l.body));
  // The same curve with a thinner stroke gives a stripe that follows each bend, clipped to the
  // body.
  k.Fill(Intersect(body, Stroke(spine, 1.0f, thick * 0.45f)), k.Plain(l.belly, 0.9f));
  k.Marks(body, body.box, d.marks);
  const Head head{{42, 34}, 15};
  if (v == "hydra") {
    // More heads on necks of their own, behind the first.
    for (float side : {-1.0f, 1.0f}) {
      // The side heads sit at x 22 and 78. They get horns and a face of their own but no ears or
      // hat, which go to the main head.
      const Vec2 top{50 + side * 28, 30};
      k.Fill(Stroke(Curve({{50 + side * 6, 66}, {50 + side * 22, 54}, top}), thick * 0.8f, 6), k.Body(Darker(l.body, 0.08f)));
      const Head extra{top, 11};
      k.Horns(extra, d.horns);
      k.Fill(Ellipse(top, 12, 10.5f), k.Body(Darker(l.body, 0.08f)));
      k.Face(extra, d.eyes, d.mouth, 1.1f);
    }
  }
  k.Ears(head, d.ears, l.body);
  k.Horns(head, d.horns);
  k.Fill(Ellipse(head.centre, 16, 14), k.Body(l.body));
  k.Fill(Stroke({{36, 44}, {32, 50}, {29, 49}}, 0.6f, 0.5f), k.Plain({0.85f, 0.2f, 0.3f}));
  k.Face(head, d.eyes, d.mouth, 1.1f);
  k.Hat(head, d.hat);
}

// Dressed from back to front: wings, tail and cape, then feet, arms and body, then the head with
// its hair. "robe" changes the body's outline, while "armor" and "bones" change its colour and put
// their own detail in place of the recipe's marks.
void Person(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  k.Shadow({50, 91}, 24);
  const Head head{{50, 40}, 20};
  k.Wings({50, 56}, 40, d.wings, l.detail);
  k.Tail({62, 80}, d.tail, l.body);
  if (v == "cape") k.Fill(Polygon({{34, 52}, {66, 52}, {78, 90}, {22, 90}}, 2), k.Body(l.accent));
  for (float side : {-1.0f, 1.0f}) k.Fill(Ellipse({50 + side * 8, 88}, 6.5f, 4), k.Body(Darker(l.detail, 0.2f)));
  Shape body = v == "robe" ? Polygon({{38, 55}, {62, 55}, {70, 88}, {30, 88}}, 3) : RoundBox({50, 72}, 15, 15, 7);
  Rgb cloth = v == "armor" ? Rgb{0.78f, 0.81f, 0.86f} : l.body;
  if (v == "bones") cloth = kBone;
  k.Fill(Mirror(Rotate(Capsule({36, 62}, {30, 74}, 4.5f), {36, 62}, 0), 50), k.Body(cloth));
  k.Fill(body, k.Body(cloth));
  if (v == "bones") k.Marks(body, body.box, "ribs");
  else if (v == "armor") k.Fill(Intersect(body, RoundBox({50, 66}, 15, 2, 0)), k.Plain(l.accent));
  else k.Marks(body, body.box, d.marks);
  k.Fill(Mirror(Circle({30, 75}, 4), 50), k.Body(l.belly));
  k.Ears(head, d.ears, l.belly);
  k.Horns(head, d.horns);
  const Rgb hair = l.detail;
  // Long locks go behind the head so that they frame the face; the top of the hair is added after
  // the head.
  if (d.hair == "long") {
    k.Fill(Mirror(Capsule({33, 36}, {31, 62}, 6), 50), k.Body(Darker(hair, 0.08f)));
  }
  k.Fill(Circle(head.centre, head.radius), k.Body(l.belly));
  if (d.hair == "short" || d.hair == "long") {
    Shape cap = Intersect(Circle({50, 38}, 21.5f), RoundBox({50, 26}, 24, 9, 0));
    // Five circles from x 37 to 63 give the fringe a wavy lower edge. The cap is then cut to a
    // circle of 21.5 around the head, so hair stands out at most 1.5 units beyond the head's
    // radius of 20.
    for (int i = -2; i <= 2; ++i) cap = Union(cap, Circle({50.0f + 6.5f * static_cast<float>(i), 33.5f}, 4.2f));
    k.Fill(Intersect(cap, Circle({50, 40}, 21.5f)), k.Flat(hair));
  } else if (d.hair == "spiky") {
    // The box cuts the star off at y 36, which keeps the spikes on top of the head and out of the
    // face.
    Shape spikes = Intersect(Star({50, 36}, 9, 26, 17, 0.2f, 1), RoundBox({50, 24}, 26, 12, 0));
    k.Fill(Union(spikes, Intersect(Circle({50, 40}, 21), RoundBox({50, 26}, 24, 8, 0))), k.Flat(hair));
  }
  // The beard covers the place of the mouth, so eyes, nose and cheeks are drawn one by one and the
  // recipe's mouth is not used.
  if (v == "beard") {
    Shape beard = Intersect(Ellipse({50, 56}, 17, 18), RoundBox({50, 62}, 20, 14, 0));
    beard = SmoothUnion(beard, Circle({50, 50}, 9), 4);
    k.Fill(beard, k.Body(l.detail));
    k.Eyes({50, 38}, 8, 4.8f, d.eyes);
    k.Fill(Ellipse({50, 46}, 3.5f, 3), k.Flat(MixRgb(l.belly, kPink, 0.5f)));
    k.Cheeks({50, 44}, 13, 2.6f);
  } else {
    k.Face(head, d.eyes, d.mouth);
  }
  k.Hat(head, d.hat);
  k.Prop({73, 74}, d.prop, 0.9f);
}

// Built from rounded boxes, with the arms under the body and the head over it. Horns are filled
// before the skull so that it covers their roots.
void Golem(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  k.Shadow({50, 91}, 30);
  const Rgb stone = l.body;
  for (float side : {-1.0f, 1.0f}) k.Fill(RoundBox({50 + side * 12, 84}, 8, 6, 3), k.Body(Darker(stone, 0.1f)));
  for (float side : {-1.0f, 1.0f}) {
    k.Fill(Capsule({50 + side * 26, 56}, {50 + side * 32, 72}, 6.5f), k.Body(stone));
    k.Fill(Circle({50 + side * 32, 76}, 8), k.Body(Darker(stone, 0.05f)));
  }
  Shape body = RoundBox({50, 64}, 24, 19, 8);
  k.Fill(body, k.Body(stone));
  k.Marks(body, body.box, d.marks);
  const Head head{{50, 38}, 15};
  Shape skull = RoundBox(head.centre, 16, 13, 6);
  k.Horns(head, d.horns);
  k.Fill(skull, k.Body(Lighter(stone, 0.08f)));
  if (v == "wax") {
    // Drips start at y 50, at the lower edge of the head, and end at y 54 and 57 in turn, so that
    // they look uneven.
    for (int i = 0; i < 4; ++i) k.Fill(Capsule({38.0f + 8 * static_cast<float>(i), 50}, {38.0f + 8 * static_cast<float>(i), 54.0f + 3 * static_cast<float>(i % 2)}, 2), k.Flat(Lighter(stone, 0.1f)));
  }
  k.Eyes({50, 38}, 7, 4.5f, d.eyes);
  k.Mouth({50, 45}, 6, d.mouth);
  k.Hat({{50, 40}, 15}, d.hat);
}

// The face lies on the stem and is filled before the cap, so a low cap may hang over its upper
// edge.
void Mushroom(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  k.Shadow({50, 91}, 22);
  const bool tall = v == "tall" || v == "matriarch";
  if (v == "matriarch") k.Fill(Polygon({{36, 60}, {64, 60}, {76, 90}, {24, 90}}, 3), k.Body(l.belly));
  // Centre and half-height change together, so both stems end at y 89: 70 + 19 and 73 + 16.
  Shape stem = RoundBox({50, tall ? 70.0f : 73.0f}, 14, tall ? 19.0f : 16.0f, 9);
  k.Fill(stem, k.Body(l.belly));
  k.Fill(Mirror(Ellipse({38, 76}, 3.5f, 5), 50), k.Flat(l.belly));
  k.Face({{50, 70}, 15}, d.eyes, d.mouth);
  Rgb cap = l.body;
  Shape top;
  if (v == "puff") {
    top = Circle({50, 44}, 24);
  } else if (v == "button") {
    top = Intersect(Ellipse({50, 56}, 30, 26), RoundBox({50, 42}, 32, 16, 0));
  } else {
    const float w = tall ? 40.0f : 34.0f;
    // An ellipse cut flat at y 56 gives the dome, and a thin bar blended on below it rounds the
    // rim. The widths come from w, so the rim keeps matching the cap.
    top = SmoothUnion(Intersect(Ellipse({50, 56}, w, 30), RoundBox({50, 40}, w + 2, 16, 0)), RoundBox({50, 55}, w - 2, 2, 2), 3);
  }
  k.Fill(top, k.Body(cap));
  // Ordinary caps are always spotted, while "puff" and "button" take the recipe's marks. A puff
  // then gets spots over those marks, and a cloud of spores.
  if (v != "puff" && v != "button") k.Marks(top, top.box, "spots");
  else k.Marks(top, top.box, d.marks);
  if (v == "puff") {
    k.Marks(top, top.box, "spots");
    k.Aura({50, 44}, 30, "spores");
  }
  k.Hat({{50, 42}, 20}, d.hat);
  k.Prop({76, 76}, d.prop, 0.85f);
}

// Each variant is a drawing of its own with its own face, and only the prop at the end is shared.
// A hat is drawn for the cactus and the sprout alone, and the recipe's marks show on the sprout
// alone.
void Plant(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  k.Shadow({50, 91}, 24);
  const Rgb leaf = l.detail;
  if (v == "cactus") {
    for (float side : {-1.0f, 1.0f}) {
      k.Fill(Stroke(Curve({{50 + side * 12, 66}, {50 + side * 26, 64}, {50 + side * 27, 48}}), 5, 5), k.Body(l.body));
    }
    Shape body = RoundBox({50, 62}, 16, 27, 15);
    k.Fill(body, k.Body(l.body));
    for (int i = -1; i <= 1; ++i) k.Fill(Intersect(body, Capsule({50.0f + 8 * static_cast<float>(i), 40}, {50.0f + 8 * static_cast<float>(i), 86}, 0.6f)), k.Plain(Darker(l.body, 0.25f)));
    // The pot is filled after the cactus so that it covers the lower end.
    k.Fill(RoundBox({50, 86}, 18, 6, 3), k.Body({0.8f, 0.45f, 0.3f}));
    k.Face({{50, 56}, 15}, d.eyes, d.mouth);
    // A cactus without a hat wears a flower.
    k.Hat({{50, 44}, 14}, d.hat == "none" ? "flower" : d.hat);
  } else if (v == "tumbleweed") {
    Shape ball = Circle({50, 62}, 26);
    k.Fill(ball, k.Body(l.body));
    for (int i = 0; i < 7; ++i) {
      const float a = kPi * 0.3f * static_cast<float>(i);
      // Rings of radius 14 are centred 12 units from the middle, so they just reach the ball's
      // edge at 26 and cross each other like tangled twigs.
      k.Fill(Intersect(ball, Ring(Circle(Vec2{50, 62} + Polar(a, 12), 14), 0.7f)), k.Plain(Darker(l.body, 0.3f)));
    }
    k.Face({{50, 62}, 17}, d.eyes, d.mouth);
  } else if (v == "dandelion") {
    k.Fill(Stroke(Curve({{50, 90}, {48, 72}, {52, 58}}), 1.6f, 1.4f), k.Flat(leaf));
    k.Fill(Mirror(Rotate(Ellipse({40, 84}, 8, 3), {48, 86}, -0.4f), 50), k.Body(leaf));
    k.Glow(Circle({52, 40}, 24), kWhite, 8, 0.5f);
    // Sixteen seeds stand 22.5 degrees apart, their stems running from radius 8 to 22. The disc of
    // radius 12 that follows hides the inner ends.
    for (int i = 0; i < 16; ++i) {
      const float a = kPi * 2.0f * static_cast<float>(i) / 16.0f;
      k.Fill(Capsule(Vec2{52, 40} + Polar(a, 8), Vec2{52, 40} + Polar(a, 22), 0.6f), k.Plain(kWhite, 0.9f));
      k.Fill(Circle(Vec2{52, 40} + Polar(a, 22), 2.2f), k.Plain(kWhite));
    }
    k.Fill(Circle({52, 40}, 12), k.Body(l.belly));
    k.Face({{52, 40}, 12}, d.eyes, d.mouth);
  } else if (v == "treant" || v == "spirit") {
    const Rgb bark = l.body;
    k.Fill(Mirror(Stroke(Curve({{40, 86}, {32, 90}, {24, 91}}), 4, 2), 50), k.Body(bark));
    for (float side : {-1.0f, 1.0f}) k.Fill(Stroke(Curve({{50 + side * 14, 50}, {50 + side * 26, 40}, {50 + side * 30, 28}}), 4.5f, 2), k.Body(bark));
    Shape crown = Union(Union(Circle({34, 26}, 16), Circle({66, 26}, 16)), Union(Circle({50, 18}, 18), Circle({50, 34}, 14)));
    if (v == "spirit") k.Glow(crown, l.accent, 10, 0.6f);
    // The crown comes before the trunk, whose top at y 42 overlaps the leaves that hang down to y
    // 48.
    k.Fill(crown, k.Body(leaf));
    k.Marks(crown, crown.box, "spots");
    Shape trunk = Polygon({{36, 90}, {38, 42}, {62, 42}, {64, 90}}, 4);
    k.Fill(trunk, k.Body(bark));
    for (int i = -1; i <= 1; ++i) k.Fill(Intersect(trunk, Capsule({50.0f + 8 * static_cast<float>(i), 46}, {50.0f + 9 * static_cast<float>(i), 88}, 0.7f)), k.Plain(Darker(bark, 0.25f)));
    k.Face({{50, 60}, 15}, d.eyes, d.mouth);
  } else if (v == "seedling") {
    k.Fill(Stroke({{50, 64}, {50, 40}}, 1.6f, 1.4f), k.Flat(leaf));
    // The two leaves turn by opposite angles around (50, 40), the tip of the stem, so they stay
    // attached to it.
    k.Fill(Rotate(Ellipse({39, 36}, 12, 6), {50, 40}, 0.35f), k.Body(leaf));
    k.Fill(Rotate(Ellipse({61, 34}, 12, 6), {50, 40}, -0.35f), k.Body(Lighter(leaf, 0.1f)));
    Shape body = Ellipse({50, 74}, 18, 16);
    k.Fill(body, k.Body(l.body));
    k.Face({{50, 74}, 15}, d.eyes, d.mouth);
  } else {  // sprout: a tuft of moss
    Shape tuft = Union(Union(Circle({36, 70}, 14), Circle({64, 70}, 14)), Union(Circle({50, 60}, 18), RoundBox({50, 78}, 24, 10, 8)));
    // Five blades turn from -0.6 to 0.6 as i goes from -2 to 2, so they lean outwards. The tuft is
    // filled after them and hides their lower ends.
    for (int i = -2; i <= 2; ++i) {
      k.Fill(Rotate(Ellipse({50.0f + 7 * static_cast<float>(i), 40}, 3, 9), {50.0f + 7 * static_cast<float>(i), 48}, 0.3f * static_cast<float>(i)), k.Body(Lighter(leaf, 0.15f)));
    }
    k.Fill(tuft, k.Body(l.body));
    k.Marks(tuft, tuft.box, d.marks);
    k.Face({{50, 68}, 16}, d.eyes, d.mouth);
    k.Hat({{50, 58}, 16}, d.hat);
  }
  k.Prop({76, 76}, d.prop, 0.85f);
}

void Squid(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const bool kraken = d.variant == "kraken";
  k.Shadow({50, 91}, 26);
  const int arms = kraken ? 8 : 6;
  for (int i = 0; i < arms; ++i) {
    // Spreads the arms evenly from -0.5 to 0.5, which needs at least two arms. Both counts are
    // even, so none has t = 0 and equal numbers curl left and right.
    const float t = static_cast<float>(i) / static_cast<float>(arms - 1) - 0.5f;
    const float x = 50 + t * 40;
    const float curl = t < 0 ? -1.0f : 1.0f;
    const auto pts = Curve({{50 + t * 14, 56}, {x, 72}, {x + curl * 8, 84}, {x + curl * 14, 80}});
    k.Fill(Stroke(pts, 5, 1.6f), k.Body(i % 2 ? l.body : Darker(l.body, 0.08f)));
    if (kraken) k.Fill(Circle(pts[pts.size() / 2], 1.2f), k.Plain(l.belly));
  }
  // Only the variant "squid" has the pointed mantle; any other, "kraken" included, gets the round
  // one. Filled after the arms, it hides where they begin.
  Shape mantle = d.variant == "squid" ? SmoothUnion(Ellipse({50, 46}, 20, 22), Polygon({{34, 36}, {50, 6}, {66, 36}}, 2), 6)
                                      : Ellipse({50, 44}, 26, 24);
  k.Fill(mantle, k.Body(l.body));
  k.Marks(mantle, mantle.box, d.marks == "none" ? "spots" : d.marks);
  k.Face({{50, 50}, 19}, d.eyes, d.mouth);
  k.Hat({{50, 34}, 18}, d.hat);
}

// Tail and wings are fixed for this plan, and horns fall back to "long". The "bone" variant swaps
// the skin colour and the belly colour and shows ribs where the living dragon has rings; the
// recipe's marks are not used.
void Dragon(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const bool bones = d.variant == "bone";
  const Rgb skin = bones ? kBone : l.body;
  k.Shadow({50, 91}, 28);
  k.Tail({64, 80}, "spade", skin, 1.1f);
  k.Wings({50, 58}, 48, "dragon", bones ? Darker(l.detail, 0.1f) : l.detail);
  const Head head{{48, 42}, 19};
  k.Horns(head, d.horns == "none" ? "long" : d.horns);
  k.Ears(head, d.ears, skin);
  for (float side : {-1.0f, 1.0f}) k.Fill(Ellipse({50 + side * 11, 87}, 7.5f, 5), k.Body(Darker(skin, 0.08f)));
  Shape body = Ellipse({50, 70}, 20, 17);
  k.Fill(body, k.Body(skin));
  if (bones) k.Marks(body, body.box, "ribs");
  else k.Marks(body, body.box, "rings");
  // The belly is slightly see-through, so the ribs or rings filled just before still show.
  k.Fill(Intersect(body, Ellipse({50, 74}, 10, 12)), k.Plain(bones ? Darker(kBone, 0.1f) : l.belly, 0.85f));
  Shape skull = SmoothUnion(Circle(head.centre, head.radius), Ellipse({48, 53}, 13, 8), 5);
  k.Fill(skull, k.Body(skin));
  // The head's centre is at x 48, so the nostrils mirror around 48 and not around the picture's
  // middle.
  k.Fill(Mirror(Circle({44, 53}, 1.3f), 48), k.Plain(l.line));
  // The face leaves out the mouth because it belongs lower, on the muzzle, where the next call
  // puts it at y 57.
  k.Face({{48, 40}, 19}, d.eyes, "none");
  k.Mouth({48, 57}, 8, d.mouth);
  k.Hat(head, d.hat);
  k.Prop({74, 74}, d.prop, 0.9f);
}

// The whole creature is one eyeball, so the recipe's eyes and mouth have no effect.
void Eye(Kit& k, const Dress& d) {
  const Look& l = k.look();
  k.Shadow({50, 91}, 20);
  for (int i = 0; i < 5; ++i) {
    const float t = static_cast<float>(i) / 4.0f - 0.5f;
    k.Fill(Stroke(Curve({{50 + t * 20, 70}, {50 + t * 36, 80}, {50 + t * 44, 88}}), 4, 1.2f), k.Body(l.body));
  }
  if (d.variant == "watcher") {
    for (int i = 0; i < 4; ++i) {
      // The four stalks run from -0.15 pi to about -0.85 pi, evenly spread around straight up, and
      // end 36 units from the centre. The ball is filled later and covers their roots.
      const Vec2 p = Vec2{50, 50} + Polar(-kPi * (0.15f + 0.233f * static_cast<float>(i)), 36);
      k.Fill(Stroke({{50, 50}, p}, 2.4f, 1.4f), k.Body(l.body));
      k.Fill(Circle(p, 6), k.Body(kWhite));
      k.Fill(Circle(p, 3.4f), k.Plain(l.accent));
      k.Fill(Circle(p, 1.6f), k.Plain(l.line));
    }
  }
  Shape ball = Circle({50, 52}, 26);
  k.Fill(ball, k.Body(l.body));
  k.Fill(Ellipse({50, 52}, 20, 17), k.Body({0.97f, 0.96f, 1.0f}));
  k.Glow(Circle({50, 52}, 10), l.accent, 5, 0.7f);
  k.Fill(Circle({50, 52}, 10), k.Plain(l.accent));
  k.Fill(Ellipse({50, 52}, 3.5f, 7), k.Plain(l.line));
  k.Fill(Circle({45, 47}, 3), k.Plain(kWhite));
  // Leaves a darker lid around the eye. The hole's centre is 2 units lower than the ball's, so the
  // lid is 9 units thick at the top but only 5 at the bottom.
  k.Fill(Intersect(ball, Subtract(Circle({50, 52}, 27), Ellipse({50, 54}, 22, 19))), k.Plain(Darker(l.body, 0.1f)));
  k.Hat({{50, 50}, 24}, d.hat);
}

// The head is in front of the abdomen and lower, as if the spider faced the viewer. The legs go
// down first and come out from behind.
void Spider(Kit& k, const Dress& d) {
  const Look& l = k.look();
  k.Shadow({50, 91}, 30);
  for (int i = 0; i < 4; ++i) {
    const float y = 56.0f + 6.0f * static_cast<float>(i);
    const float out = 34.0f + 4.0f * static_cast<float>(i % 2);
    // Knees alternate between x 16 and 12, so the four legs of a side do not line up, and the feet
    // share y 88.
    k.Fill(Mirror(Stroke({{40, y}, {50 - out, y - 14 + 4 * static_cast<float>(i)}, {50 - out - 6, 88}}, 2.0f, 1.2f), 50), k.Flat(Darker(l.body, 0.1f)));
  }
  Shape abdomen = Ellipse({50, 62}, 22, 19);
  k.Fill(abdomen, k.Body(l.body));
  k.Marks(abdomen, abdomen.box, d.marks);
  const Head head{{50, 70}, 14};
  k.Fill(Circle(head.centre, head.radius), k.Body(Lighter(l.body, 0.08f)));
  // The fallback settings "big" and "smile" become many eyes and fangs, so a recipe without a face
  // of its own still looks like a spider.
  k.Face(head, d.eyes == "big" ? "many" : d.eyes, d.mouth == "smile" ? "fangs" : d.mouth, 1.0f, -0.1f);
  k.Hat({{50, 58}, 20}, d.hat);
  k.Prop({78, 76}, d.prop, 0.8f);
}

void Worm(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const bool wyrm = d.variant == "wyrm";
  k.Shadow({50, 91}, 32);
  const int n = wyrm ? 6 : 5;
  Vec2 last{};
  // Runs from the tail to the head so that each segment overlaps the one behind it. It also leaves
  // last on the head segment: at i = 0 that is (40, 46), and the tail at t = 1 is (84, 82). The
  // sine term arches the back by up to 8 units.
  for (int i = n - 1; i >= 0; --i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    const Vec2 p{Mix(40, 84, t), Mix(46, 82, t) - Sin(t * kPi) * 8};
    const float r = Mix(wyrm ? 22.0f : 18.0f, 9.0f, t);
    k.Fill(Circle(p, r), k.Body(i % 2 ? Darker(l.body, 0.06f) : l.body));
    // Repaints the tail segment over its glow. As it is the first one drawn, the next segment
    // still overlaps it.
    if (i == n - 1 && d.variant == "glow") {
      k.Glow(Circle(p, r * 1.3f), l.accent, r, 0.8f);
      k.Fill(Circle(p, r), k.Body(Lighter(l.accent, 0.3f)));
    }
    last = p;
  }
  const Head head{last, wyrm ? 22.0f : 18.0f};
  k.Horns(head, d.horns);
  // Instead of a face the "wyrm" has a round maw with eight teeth, 45 degrees apart and just
  // inside its edge, and its eyes move above it. The recipe's mouth is not used.
  if (wyrm) {
    k.Fill(Circle({head.centre.x - 6, head.centre.y + 6}, 11), k.Thin({0.35f, 0.1f, 0.12f}));
    for (int i = 0; i < 8; ++i) {
      const Vec2 p = Vec2{head.centre.x - 6, head.centre.y + 6} + Polar(kPi * 0.25f * static_cast<float>(i), 10);
      k.Fill(Circle(p, 1.6f), k.Plain(kWhite));
    }
    k.Eyes({head.centre.x, head.centre.y - 12}, 8, 4.5f, d.eyes);
  } else {
    k.Face(head, d.eyes, d.mouth);
  }
  k.Hat(head, d.hat);
}

// A container with a toothed grin. Each variant sets its outline and the point mouth, and teeth,
// tongue and eyes are placed from that point, so a new container needs only these two. "clam" is
// drawn separately and returns early.
void Mimic(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  k.Shadow({50, 91}, 28);
  Shape thing;
  Vec2 mouth{50, 62};
  if (v == "clam") {
    Shape lower = Intersect(Ellipse({50, 70}, 32, 18), RoundBox({50, 78}, 34, 10, 0));
    Shape upper = Intersect(Ellipse({50, 58}, 32, 26), RoundBox({50, 46}, 34, 14, 0));
    k.Fill(upper, k.Body(l.body));
    for (int i = -2; i <= 2; ++i) k.Fill(Intersect(upper, Capsule({50, 60}, {50.0f + 12 * static_cast<float>(i), 32}, 0.6f)), k.Plain(Darker(l.body, 0.2f)));
    k.Fill(Ellipse({50, 68}, 28, 6), k.Plain({0.35f, 0.12f, 0.2f}));
    // The pearl lies between the two halves: over the dark gap, but under the lower shell, which
    // hides its bottom from y 68.
    k.Fill(Circle({50, 64}, 7), k.Body({0.96f, 0.94f, 1.0f}));
    k.Fill(lower, k.Body(Darker(l.body, 0.05f)));
    for (int i = -2; i <= 2; ++i) k.Fill(Intersect(lower, Capsule({50, 66}, {50.0f + 12 * static_cast<float>(i), 90}, 0.6f)), k.Plain(Darker(l.body, 0.2f)));
    k.Eyes({50, 44}, 10, 5, d.eyes);
    k.Cheeks({50, 52}, 16, 2.5f);
    return;
  }
  if (v == "pot") {
    thing = SmoothUnion(Ellipse({50, 66}, 26, 22), RoundBox({50, 40}, 12, 8, 3), 6);
    thing = Union(thing, RoundBox({50, 32}, 16, 4, 3));
    mouth = {50, 70};
  } else if (v == "coffin") {
    thing = Polygon({{38, 14}, {62, 14}, {74, 34}, {66, 90}, {34, 90}, {26, 34}}, 3);
    mouth = {50, 62};
  } else {
    thing = RoundBox({50, 66}, 30, 20, 5);
    mouth = {50, 56};
  }
  k.Fill(thing, k.Body(l.body));
  if (v == "coffin") {
    k.Fill(Intersect(thing, Union(RoundBox({50, 34}, 2, 12, 1), RoundBox({50, 30}, 8, 2, 1))), k.Plain(kGold));
  } else if (v == "pot") {
    k.Fill(Intersect(thing, RoundBox({50, 58}, 30, 2.5f, 0)), k.Plain(l.detail));
    k.Fill(Intersect(thing, RoundBox({50, 80}, 30, 2.5f, 0)), k.Plain(l.detail));
  } else {
    k.Fill(Intersect(thing, RoundBox({50, 56}, 32, 2.5f, 0)), k.Plain(kGold));
  }
  // The grin full of teeth.
  Shape grin = Intersect(Ellipse(mouth, 16, 9), RoundBox({mouth.x, mouth.y + 3}, 18, 6, 0));
  k.Fill(grin, k.Thin({0.35f, 0.08f, 0.12f}));
  // Teeth hang at x offsets -12 to 12 from the mouth, 6 apart. Clipping them to the grin makes the
  // outer ones follow its curve.
  for (int i = 0; i < 5; ++i) {
    const float x = mouth.x - 12 + 6 * static_cast<float>(i);
    k.Fill(Intersect(grin, Polygon({{x - 2.5f, mouth.y - 4}, {x + 2.5f, mouth.y - 4}, {x, mouth.y + 2}})), k.Plain(kWhite));
  }
  k.Fill(Intersect(grin, Ellipse({mouth.x + 4, mouth.y + 8}, 6, 4)), k.Plain(kPink));
  // The eyes keep 14 units above the mouth. On a chest that is y 42, above the box's top edge at
  // 46, so they peer over the lid.
  k.Eyes({50, mouth.y - 14}, 9, 5, d.eyes);
}

// A side view facing left, with the head blended into the body. Tail, legs, frill and crest are
// filled before it and appear to grow from behind.
void Lizard(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  k.Shadow({52, 91}, 32);
  k.Tail({62, 78}, d.tail == "none" ? "lizard" : d.tail, l.body, 1.1f);
  for (float x : {34.0f, 64.0f}) {
    // Mirrors around x itself and not around the picture's middle, so each pass makes two legs
    // splayed about x = 34 or x = 64.
    k.Fill(Mirror(Stroke({{x, 76}, {x - 6, 86}, {x - 9, 88}}, 3, 2), x), k.Body(Darker(l.body, 0.08f)));
  }
  const Head head{{32, 54}, 16};
  if (v == "frill") {
    k.Fill(Star(head.centre, 9, 27, 20, 0, 1.5f), k.Body(l.detail));
    k.Fill(Star(head.centre, 9, 20, 15, 0, 1), k.Plain(l.accent, 0.7f));
  }
  Shape body = SmoothUnion(Ellipse({54, 72}, 24, 12), Circle(head.centre, head.radius), 8);
  if (v == "crest" || v == "frill") {
    for (int i = 0; i < 4; ++i) {
      const float x = 40.0f + 9.0f * static_cast<float>(i);
      // The spikes' bases at y 62 lie just below the top of the back at y 60, so the body fill
      // hides them. Their tips alternate between 53 and 51.
      k.Fill(Polygon({{x - 4, 62}, {x, 53 - static_cast<float>(i % 2) * 2}, {x + 4, 62}}, 0.6f), k.Body(l.detail));
    }
  }
  k.Fill(body, k.Body(l.body));
  k.Fill(Intersect(body, Ellipse({54, 80}, 20, 6)), k.Plain(l.belly));
  k.Marks(body, {34, 58, 78, 86}, d.marks);
  k.Face(head, d.eyes, d.mouth, 1.1f);
  k.Hat(head, d.hat);
  k.Prop({84, 62}, d.prop, 0.8f);
}

// "djinn" is a separate figure rising from a lamp and returns early. The others are a body of
// flame, or a star for "spark", with a pale core.
void Elemental(Kit& k, const Dress& d) {
  const Look& l = k.look();
  const std::string& v = d.variant;
  k.Shadow({50, 91}, 22);
  if (v == "djinn") {
    k.Fill(Ellipse({50, 86}, 16, 5), k.Body(kGold));
    // The stroke widens from 3 to 12 on its way up, so the smoke is thin at the lamp and broad
    // where it meets the chest.
    k.Fill(Stroke(Curve({{52, 84}, {44, 76}, {56, 68}, {50, 60}}), 3, 12), k.Body(l.body));
    Shape chest = Ellipse({50, 50}, 18, 14);
    for (float side : {-1.0f, 1.0f}) k.Fill(Capsule({50 + side * 15, 46}, {50 + side * 24, 56}, 4.5f), k.Body(l.body));
    k.Fill(chest, k.Body(l.body));
    const Head head{{50, 30}, 15};
    k.Fill(Circle(head.centre, head.radius), k.Body(l.body));
    k.Face(head, d.eyes, d.mouth);
    k.Hat(head, d.hat);
    return;
  }
  // A body of fire (or of light) with little arms.
  Rgb outer = v == "spark" ? l.accent : Rgb{1.0f, 0.5f, 0.15f};
  k.Glow(Circle({50, 56}, 30), outer, 14, 0.45f);
  Shape flame = SmoothUnion(Circle({50, 66}, 22), Polygon({{30, 62}, {38, 30}, {46, 44}, {52, 14}, {60, 40}, {68, 28}, {72, 62}}, 1), 10);
  if (v == "spark") flame = Star({50, 58}, 6, 28, 13, 0, 3);
  for (float side : {-1.0f, 1.0f}) {
    if (v != "spark") k.Fill(Capsule({50 + side * 18, 66}, {50 + side * 28, 56}, 4.5f), k.Body(outer));
  }
  k.Fill(flame, k.Body(outer));
  k.Fill(Intersect(flame, Ellipse({50, 72}, 15, 16)), k.Plain({1.0f, 0.86f, 0.45f}));
  k.Face({{50, 64}, 17}, d.eyes, d.mouth);
  k.Hat({{50, 54}, 16}, d.hat);
}

// Maps the plan names used in recipes to the functions above. The table is built on the first call
// and lives until the program ends, so references to it stay valid. To add a plan, add its entry
// here; CreaturePlans picks up the name by itself.
const std::map<std::string, Plan>& PlanTable() {
  static const std::map<std::string, Plan> table = {
      {"critter", Critter}, {"bird", Bird},     {"blob", Blob},         {"bug", Bug},       {"moth", Moth},   {"bat", Bat},
      {"snail", Snail},     {"frog", Frog},     {"turtle", Turtle},     {"fish", Fish},     {"crab", Crab},   {"serpent", Serpent},
      {"person", Person},   {"golem", Golem},   {"mushroom", Mushroom}, {"plant", Plant},   {"squid", Squid}, {"dragon", Dragon},
      {"eye", Eye},         {"spider", Spider}, {"worm", Worm},         {"mimic", Mimic},   {"lizard", Lizard}, {"elemental", Elemental}};
  return table;
}

// The glow and frame of a hidden or an event character: a halo in the cave's accent and a ring of light.
void Frame(Kit& k, bool front) {
  const Look& l = k.look();
  // Called twice around the creature: with false for the halo and ring behind it, then with true
  // for the sparkles in front.
  if (!front) {
    k.Glow(Circle({50, 52}, 40), l.accent, 18, 0.55f);
    Style ring = k.Plain(kGold);
    ring.line = l.line;
    ring.lineWidth = 0.9f;
    k.Fill(Ring(Circle({50, 52}, 45), 1.6f), ring);
    // Gems sit 45 degrees apart on the ring's radius of 45. The extra 22.5 degrees keeps the top,
    // bottom and sides of the ring free.
    for (int i = 0; i < 8; ++i) k.Gem(Vec2{50, 52} + Polar(kPi * 0.25f * static_cast<float>(i) + kPi * 0.125f, 45), 2.6f, l.accent);
  } else {
    k.Sparkle({14, 20}, 5, kGold);
    k.Sparkle({88, 30}, 4, kGold);
    k.Sparkle({84, 84}, 3.5f, kGold);
  }
}

}  // namespace

// Lists the plan names in alphabetical order, since the map keeps its keys sorted. The lambda runs
// once, on the first call, and later calls return the same list.
const std::vector<std::string>& CreaturePlans() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, plan] : PlanTable()) out.push_back(name);
    return out;
  }();
  return names;
}

// Settles colours and options, then draws from back to front: rear frame, a rear aura if there is
// one, creature, front aura, and the front frame or the sparkles.
void DrawCreature(const Recipe& r, Canvas& canvas) {
  Look look;
  look.line = r.palette.deep;
  // The body colour has to come first, because the fallback for the belly is a lighter version of
  // it. A recipe that sets only the body colour gets a matching belly.
  look.body = r.Colour("body", r.palette.mid);
  look.belly = r.Colour("belly", Lighter(look.body, 0.5f));
  look.detail = r.Colour("detail", r.palette.light);
  look.accent = r.Colour("accent", r.palette.accent);
  Kit kit(canvas, look);
  Dress d;
  d.variant = r.Text("variant", "");
  d.eyes = r.Text("eyes", "big");
  d.mouth = r.Text("mouth", "smile");
  d.ears = r.Text("ears", "none");
  d.horns = r.Text("horns", "none");
  d.snout = r.Text("snout", "none");
  d.tail = r.Text("tail", "none");
  d.wings = r.Text("wings", "none");
  d.hat = r.Text("hat", "none");
  d.prop = r.Text("prop", "none");
  d.marks = r.Text("marks", "none");
  d.aura = r.Text("aura", "none");
  d.hair = r.Text("hair", "none");
  const bool framed = r.Flag("frame");
  // Drawn before the frame is pushed, so the ring keeps its size and place whatever scale the
  // creature has.
  if (framed) Frame(kit, false);
  // Later characters of a cave stand larger in their picture.
  const float zoom = r.Number("scale", framed ? 0.8f : 0.8f + 0.18f * r.grandeur);
  const float feet = framed ? 88.0f : 95.0f;
  // Scales around the feet: the plan's point (50, 92) lands on (50, feet) for any zoom. At zoom
  // 0.8 and feet 88 the offset is (10, 14.4), and 92 * 0.8 + 14.4 = 88.
  canvas.PushFrame({50 - 50 * zoom, feet - 92 * zoom}, zoom);
  // These three kinds fill the space behind the creature and would cover it if drawn last. Other
  // kinds are drawn over it.
  const bool behind = d.aura == "rainbow" || d.aura == "glow" || d.aura == "void";
  if (behind) kit.Aura({50, 56}, 40, d.aura);
  PlanTable().find(r.Text("plan", "critter"))->second(kit, d);
  if (!behind) kit.Aura({50, 56}, 40, d.aura);
  // Ends the scaling before the front sparkles, which are placed in picture coordinates like the
  // ring.
  canvas.PopFrame();
  if (framed) Frame(kit, true);
  // The grandest of a cave (short of its hidden one) shine a little.
  if (!framed && r.grandeur >= 0.8f && d.aura == "none") {
    kit.Sparkle({16, 26}, 3.5f, look.accent);
    kit.Sparkle({85, 18}, 2.8f, look.accent);
    kit.Sparkle({88, 62}, 2.2f, look.accent);
  }
}

}  // namespace cavetap::art
