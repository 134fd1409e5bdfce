/*
 * Draws a building by running one plan, chosen by name from a table, on a canvas frame 100 units
 * wide whose y grows downwards, with the ground near y 90. DrawBuilding settles the colours from
 * the recipe, lays the shadow, scales the frame about the ground and calls the plan. A plan paints
 * from back to front, so the order of its calls decides what hides what. Coordinates are fixed
 * numbers that depend on one another: moving a wall usually means moving the roof, door and marks
 * that meet it.
 */
#include <map>
#include <functional>

#include "art/kit.h"
#include "art/scenery.h"

namespace cavetap::art {
namespace {

const Rgb kWhite{1, 1, 1};
const Rgb kGold{0.97f, 0.77f, 0.19f};
const Rgb kWindow{1.0f, 0.86f, 0.45f};
const Rgb kDark{0.16f, 0.12f, 0.18f};

// Four colours that a plan spends as it likes rather than strict parts: the mine paints its hill
// with wall and its cart with roof.
struct Walls {
  Rgb wall, roof, trim, accent;
};

// Here w and h are half sizes, measured from the centre c. The glow goes first so that it shows as
// a halo around the pane, and the dark bar last so that it divides it.
void Window(Kit& k, Vec2 c, float w, float h, bool arched = true) {
  k.Glow(RoundBox(c, w, h, w * 0.8f), kWindow, w, 0.5f);
  k.Fill(RoundBox(c, w, h, arched ? w * 0.9f : w * 0.2f), k.Thin(kWindow));
  k.Fill(RoundBox({c.x, c.y + h * 0.1f}, w * 0.12f + 0.2f, h, 0), k.Plain(Darker(kWindow, 0.35f), 0.7f));
}

// Stands on the point bottom: w is half the width but h the full height. A door at {50, 90} with w
// 7 and h 20 spans x 43 to 57 and y 70 to 90, with its knob at {53.5, 81}.
void Door(Kit& k, Vec2 bottom, float w, float h, Rgb colour) {
  k.Fill(RoundBox({bottom.x, bottom.y - h / 2}, w, h / 2, w * 0.9f), k.Body(colour));
  k.Fill(Circle({bottom.x + w * 0.5f, bottom.y - h * 0.45f}, 0.9f), k.Plain(kGold));
}

using BuildingPlan = std::function<void(Kit&, const Walls&)>;

// Built once, on the first call, which C++ makes safe when several threads draw at once. The keys
// are the values a recipe's "plan" may have.
const std::map<std::string, BuildingPlan>& Plans() {
  static const std::map<std::string, BuildingPlan> plans = {
      {"hut", [](Kit& k, const Walls& w) {  // a mushroom house
         k.Fill(RoundBox({50, 72}, 22, 18, 8), k.Body(w.wall));
         Door(k, {50, 90}, 7, 20, w.trim);
         Window(k, {34, 70}, 4, 5);
         Window(k, {66, 70}, 4, 5);
         // The box ends at y 58, the ellipse's centre, so only the upper half of the ellipse
         // remains as a dome. The low box is then blended in as a brim.
         Shape cap = SmoothUnion(Intersect(Ellipse({50, 58}, 40, 34), RoundBox({50, 38}, 42, 20, 0)), RoundBox({50, 57}, 38, 2, 2), 3);
         k.Fill(cap, k.Body(w.roof));
         k.Marks(cap, cap.box, "spots");
         k.Fill(Capsule({70, 30}, {70, 20}, 2.5f), k.Body(w.trim));
       }},
      {"house", [](Kit& k, const Walls& w) {
         k.Fill(RoundBox({50, 70}, 26, 20, 2), k.Body(w.wall));
         // The roof's base at y 52 lies below the wall's top at 50, so the overlap leaves no gap
         // between them.
         k.Fill(Polygon({{18, 52}, {50, 22}, {82, 52}}, 2), k.Body(w.roof));
         Door(k, {50, 90}, 7, 22, w.trim);
         Window(k, {33, 68}, 5, 5, false);
         Window(k, {67, 68}, 5, 5, false);
         Window(k, {50, 40}, 4, 4);
       }},
      {"tower", [](Kit& k, const Walls& w) {
         k.Fill(RoundBox({50, 62}, 16, 29, 2), k.Body(w.wall));
         k.Fill(Polygon({{30, 36}, {50, 6}, {70, 36}}, 2), k.Body(w.roof));
         k.Fill(RoundBox({50, 36}, 20, 2.5f, 1), k.Body(w.trim));
         Window(k, {50, 50}, 4.5f, 6);
         Window(k, {50, 70}, 3.5f, 4.5f);
         Door(k, {50, 91}, 6, 14, w.trim);
         k.Fill(Capsule({50, 6}, {50, 0}, 0.8f), k.Plain(w.trim));
         k.Fill(Polygon({{50, 1}, {58, 3}, {50, 5}}), k.Plain(w.accent));
       }},
      {"mine", [](Kit& k, const Walls& w) {
         // The box cuts the ellipse at its centre line, y 92, leaving a hill with a flat foot that
         // rises to y 42.
         Shape hill = Intersect(Ellipse({50, 92}, 46, 50), RoundBox({50, 66}, 48, 26, 0));
         k.Fill(hill, k.Body(w.wall));
         k.Fill(RoundBox({50, 75}, 15, 17, 12), k.Plain(kDark));
         k.Fill(Ring(RoundBox({50, 75}, 16, 18, 13), 2), k.Body(w.trim));
         k.Fill(RoundBox({50, 56}, 20, 3, 1), k.Body(w.trim));
         k.Fill(RoundBox({74, 84}, 9, 5, 1.5f), k.Body(w.roof));
         for (float x : {68.0f, 80.0f}) k.Fill(Circle({x, 90}, 2.5f), k.Body(kDark));
         for (float x : {70.0f, 74.0f, 78.0f}) k.Coin({x, 78}, 2.6f);
         // Painted after the dark mouth so that the light lies on it; before it, the fill would
         // hide the glow.
         k.Glow(Circle({50, 80}, 5), kWindow, 5, 0.5f);
       }},
      {"well", [](Kit& k, const Walls& w) {
         k.Fill(Capsule({30, 40}, {30, 76}, 2.2f), k.Body(w.trim));
         k.Fill(Capsule({70, 40}, {70, 76}, 2.2f), k.Body(w.trim));
         k.Fill(Polygon({{22, 42}, {50, 22}, {78, 42}}, 2), k.Body(w.roof));
         k.Fill(Capsule({50, 44}, {50, 58}, 0.5f), k.Plain(kDark));
         k.Fill(RoundBox({50, 60}, 4, 3, 1), k.Body(w.trim));
         // Comes after the posts to hide their feet: they run down to y 76, and this wall covers y
         // 67 to 91. The bucket hangs above it, ending at y 63.
         k.Fill(RoundBox({50, 79}, 24, 12, 4), k.Body(w.wall));
         k.Fill(Ellipse({50, 68}, 23, 4), k.Body(Darker(w.accent, 0.2f)));
         k.Fill(Ellipse({50, 68}, 19, 2.5f), k.Plain(w.accent));
       }},
      {"lamp", [](Kit& k, const Walls& w) {
         k.Fill(Capsule({50, 88}, {50, 30}, 2.4f), k.Body(w.trim));
         k.Fill(Stroke(Curve({{50, 32}, {60, 24}, {66, 30}}), 1.8f, 1.5f), k.Body(w.trim));
         k.Fill(RoundBox({50, 89}, 10, 3, 1.5f), k.Body(w.wall));
         k.Prop({66, 42}, "lantern", 1.0f);
         k.Prop({38, 28}, "lantern", 0.8f);
         k.Fill(Stroke(Curve({{50, 34}, {42, 20}, {38, 20}}), 1.5f, 1.2f), k.Body(w.trim));
       }},
      {"tent", [](Kit& k, const Walls& w) {
         k.Fill(Polygon({{14, 90}, {50, 22}, {86, 90}}, 2), k.Body(w.wall));
         // The four numbers are the triangle's left, top, right and bottom, and must be changed
         // together with its corners.
         k.Marks(Polygon({{14, 90}, {50, 22}, {86, 90}}), {14, 22, 86, 90}, "stripes");
         k.Fill(Polygon({{40, 90}, {50, 60}, {60, 90}}, 1), k.Plain(kDark));
         k.Fill(Capsule({50, 22}, {50, 12}, 0.8f), k.Plain(w.trim));
         k.Fill(Polygon({{50, 12}, {60, 15}, {50, 18}}), k.Flat(w.accent));
       }},
      {"pyramid", [](Kit& k, const Walls& w) {
         Shape body = Polygon({{8, 90}, {50, 18}, {92, 90}}, 1.5f);
         k.Fill(body, k.Body(w.wall));
         // Lines between the courses at y 32.5, 47, 61.5 and 76. Intersecting with the body ends
         // them at the sloping sides.
         for (int i = 1; i < 5; ++i) k.Fill(Intersect(body, RoundBox({50, 18.0f + 14.5f * static_cast<float>(i)}, 50, 0.5f, 0)), k.Plain(Darker(w.wall, 0.2f)));
         k.Fill(Polygon({{44, 26}, {50, 18}, {56, 26}}, 0.5f), k.Body(kGold));
         Door(k, {50, 90}, 6, 16, kDark);
         k.Fill(Circle({50, 54}, 4), k.Body(w.accent));
       }},
      {"obelisk", [](Kit& k, const Walls& w) {
         k.Fill(RoundBox({50, 86}, 18, 5, 1.5f), k.Body(w.trim));
         k.Fill(Polygon({{42, 82}, {44, 22}, {50, 12}, {56, 22}, {58, 82}}, 1), k.Body(w.wall));
         // The outline leaves out the point at {50, 12}, so the runes stay on the shaft below the
         // golden tip.
         k.Marks(Polygon({{42, 82}, {44, 22}, {56, 22}, {58, 82}}), {42, 22, 58, 82}, "runes");
         k.Fill(Polygon({{44, 22}, {50, 12}, {56, 22}}, 0.6f), k.Body(kGold));
       }},
      {"temple", [](Kit& k, const Walls& w) {
         k.Fill(RoundBox({50, 87}, 40, 4, 1), k.Body(w.trim));
         // Columns centred at x 23, 41, 59 and 77, evenly about the middle. They stand in front of
         // the base, and the beam painted next covers their tops.
         for (int i = 0; i < 4; ++i) k.Fill(RoundBox({23.0f + 18 * static_cast<float>(i), 63}, 4, 21, 1), k.Body(w.wall));
         k.Fill(RoundBox({50, 40}, 38, 4, 1), k.Body(w.trim));
         k.Fill(Polygon({{10, 37}, {50, 16}, {90, 37}}, 1.5f), k.Body(w.roof));
         k.Fill(Circle({50, 30}, 3.5f), k.Body(w.accent));
       }},
      {"treehouse", [](Kit& k, const Walls& w) {
         k.Fill(Polygon({{42, 90}, {44, 40}, {56, 40}, {58, 90}}, 2), k.Body(Rgb{0.5f, 0.33f, 0.2f}));
         Shape crown = Union(Union(Circle({30, 30}, 16), Circle({70, 30}, 16)), Circle({50, 20}, 19));
         k.Fill(crown, k.Body(w.roof));
         k.Marks(crown, crown.box, "spots");
         k.Fill(RoundBox({50, 52}, 16, 9, 2), k.Body(w.wall));
         k.Fill(Polygon({{30, 45}, {50, 34}, {70, 45}}, 1), k.Body(w.trim));
         Window(k, {50, 53}, 3.5f, 4);
         // Rungs at y 66, 72, 78 and 84, reaching from x 62 to 70, where the two rails are painted
         // over their ends.
         for (int i = 0; i < 4; ++i) k.Fill(RoundBox({66, 66.0f + 6 * static_cast<float>(i)}, 4, 0.8f, 0.4f), k.Flat(w.trim));
         k.Fill(Capsule({62, 62}, {62, 90}, 0.7f), k.Plain(w.trim));
         k.Fill(Capsule({70, 62}, {70, 90}, 0.7f), k.Plain(w.trim));
       }},
      {"mill", [](Kit& k, const Walls& w) {
         k.Fill(RoundBox({42, 66}, 22, 24, 2), k.Body(w.wall));
         k.Fill(Polygon({{16, 44}, {42, 24}, {68, 44}}, 2), k.Body(w.roof));
         Window(k, {36, 60}, 4, 5);
         Door(k, {46, 90}, 6, 16, w.trim);
         const Vec2 c{72, 70};
         k.Fill(Ring(Circle(c, 16), 1.6f), k.Body(w.trim));
         // Eight paddles an eighth of a turn apart, 14 units from the hub. The boxes are moved
         // round the wheel but not turned themselves.
         for (int i = 0; i < 8; ++i) k.Fill(RoundBox(c + Polar(kPi * 0.25f * static_cast<float>(i), 14), 2.5f, 2.5f, 0.5f), k.Body(w.trim));
         k.Fill(Circle(c, 3), k.Body(w.accent));
         k.Fill(RoundBox({72, 90}, 20, 3, 1), k.Plain(Lighter(w.accent, 0.3f), 0.7f));
       }},
      {"boat", [](Kit& k, const Walls& w) {
         k.Fill(RoundBox({50, 90}, 44, 3, 1.5f), k.Plain(Lighter(w.accent, 0.3f), 0.7f));
         k.Fill(Capsule({50, 78}, {50, 18}, 1.4f), k.Body(w.trim));
         // The sails stop at x 52 and x 48, which leaves the mast between them in sight: it is 2.8
         // units thick, from 48.6 to 51.4. The hull is painted later and hides its foot.
         k.Fill(Polygon({{52, 20}, {80, 64}, {52, 64}}, 1), k.Body(w.wall));
         k.Fill(Polygon({{48, 26}, {26, 64}, {48, 64}}, 1), k.Body(Lighter(w.wall, 0.1f)));
         k.Fill(Polygon({{14, 70}, {86, 70}, {74, 88}, {26, 88}}, 2), k.Body(w.roof));
         for (float x : {34.0f, 50.0f, 66.0f}) k.Fill(Circle({x, 78}, 2.4f), k.Thin(kWindow));
       }},
      {"lighthouse", [](Kit& k, const Walls& w) {
         k.Glow(Circle({50, 22}, 10), kWindow, 14, 0.6f);
         k.Fill(Polygon({{36, 90}, {40, 32}, {60, 32}, {64, 90}}, 1.5f), k.Body(w.wall));
         k.Marks(Polygon({{36, 90}, {40, 32}, {60, 32}, {64, 90}}), {36, 32, 64, 90}, "stripes");
         k.Fill(RoundBox({50, 26}, 9, 6, 1.5f), k.Thin(kWindow));
         k.Fill(Polygon({{38, 21}, {50, 10}, {62, 21}}, 1), k.Body(w.roof));
         // The gallery covers the seam at y 32, where the lamp room meets the top of the tower.
         k.Fill(RoundBox({50, 32}, 14, 2, 1), k.Body(w.trim));
         Door(k, {50, 90}, 5, 12, w.trim);
       }},
      {"forge", [](Kit& k, const Walls& w) {
         k.Fill(RoundBox({36, 40}, 6, 22, 1), k.Body(w.trim));
         k.Aura({36, 14}, 6, "smoke");
         k.Fill(RoundBox({54, 68}, 32, 22, 3), k.Body(w.wall));
         k.Fill(RoundBox({54, 46}, 35, 3, 1.5f), k.Body(w.roof));
         // From outside in: the glow, the orange opening, then a smaller pale core, so the fire
         // looks hottest in the middle. These colours are fixed and do not follow the recipe.
         k.Glow(RoundBox({44, 74}, 9, 9, 8), {1.0f, 0.5f, 0.15f}, 6, 0.7f);
         k.Fill(RoundBox({44, 76}, 9, 11, 8), k.Plain({1.0f, 0.6f, 0.2f}));
         k.Fill(RoundBox({44, 80}, 6, 6, 5), k.Plain({1.0f, 0.88f, 0.5f}));
         k.Fill(Polygon({{62, 70}, {80, 70}, {76, 76}, {66, 76}}, 0.8f), k.Body(Rgb{0.35f, 0.35f, 0.4f}));
         k.Fill(RoundBox({71, 84}, 3, 8, 1), k.Body(Rgb{0.35f, 0.35f, 0.4f}));
       }},
      {"statue", [](Kit& k, const Walls& w) {
         k.Fill(RoundBox({50, 84}, 20, 7, 1.5f), k.Body(w.trim));
         k.Fill(RoundBox({50, 73}, 15, 4, 1), k.Body(w.trim));
         k.Fill(RoundBox({50, 56}, 11, 13, 6), k.Body(w.wall));
         k.Fill(Circle({50, 34}, 11), k.Body(w.wall));
         // The circle repeats the head's centre and radius, so the two must change together.
         k.Hat({{50, 34}, 11}, "crown");
         // One arm is given and mirrored about x 50, which puts the other from {60, 50} to {66,
         // 62}.
         k.Fill(Mirror(Capsule({40, 50}, {34, 62}, 3), 50), k.Body(w.wall));
       }},
      {"mausoleum", [](Kit& k, const Walls& w) {
         k.Fill(RoundBox({50, 66}, 28, 24, 2), k.Body(w.wall));
         k.Fill(Polygon({{18, 44}, {50, 24}, {82, 44}}, 1.5f), k.Body(w.roof));
         k.Fill(RoundBox({50, 76}, 10, 14, 9), k.Plain(kDark));
         k.Glow(Circle({50, 80}, 4), w.accent, 5, 0.7f);
         for (float x : {28.0f, 72.0f}) k.Fill(RoundBox({x, 66}, 3, 22, 1), k.Body(Lighter(w.wall, 0.1f)));
         k.Fill(Union(RoundBox({50, 18}, 1.2f, 6, 0.4f), RoundBox({50, 16}, 4, 1.2f, 0.4f)), k.Body(w.trim));
       }},
      {"altar", [](Kit& k, const Walls& w) {
         k.Fill(RoundBox({50, 82}, 30, 8, 2), k.Body(w.wall));
         k.Fill(RoundBox({50, 72}, 34, 3, 1.5f), k.Body(w.trim));
         for (float x : {26.0f, 74.0f}) k.Prop({x, 60}, "candle", 0.9f);
         k.Glow(Circle({50, 52}, 12), w.accent, 10, 0.6f);
         k.Gem({50, 56}, 9, w.accent);
       }},
      {"castle", [](Kit& k, const Walls& w) {
         k.Fill(RoundBox({50, 70}, 30, 20, 1), k.Body(w.wall));
         for (float x : {20.0f, 80.0f}) {
           k.Fill(RoundBox({x, 58}, 9, 32, 1), k.Body(w.wall));
           k.Fill(Polygon({{x - 11, 28}, {x, 10}, {x + 11, 28}}, 1), k.Body(w.roof));
           Window(k, {x, 44}, 3, 4);
         }
         // Battlements 5 wide and 3 apart, centred at x 34 to 66. They reach y 51, one unit into
         // the wall whose top is at y 50.
         for (int i = 0; i < 5; ++i) k.Fill(RoundBox({34.0f + 8 * static_cast<float>(i), 48}, 2.5f, 3, 0.5f), k.Body(w.wall));
         k.Fill(RoundBox({50, 80}, 9, 11, 8), k.Plain(kDark));
         k.Fill(Polygon({{80, 10}, {92, 13}, {80, 16}}), k.Flat(w.accent));
       }},
      {"windmill", [](Kit& k, const Walls& w) {
         k.Fill(Polygon({{34, 90}, {40, 36}, {60, 36}, {66, 90}}, 1.5f), k.Body(w.wall));
         k.Fill(Polygon({{36, 38}, {50, 24}, {64, 38}}, 1), k.Body(w.roof));
         Door(k, {50, 90}, 5, 12, w.trim);
         const Vec2 c{50, 40};
         for (int i = 0; i < 4; ++i) {
           // Quarter turns plus 0.4 radians, so the sails stand at a slant rather than as an
           // upright cross. Each blade is centred 16 units out with half length 15, so it runs
           // from 1 to 31 units from the hub, whose disc hides the inner ends.
           const float a = kPi * 0.5f * static_cast<float>(i) + 0.4f;
           k.Fill(Rotate(RoundBox(c + Polar(a, 16), 15, 4, 1), c + Polar(a, 16), a), k.Body(Lighter(w.trim, 0.3f)));
         }
         k.Fill(Circle(c, 3), k.Body(w.accent));
       }},
      {"portal", [](Kit& k, const Walls& w) {
         k.Glow(Ellipse({50, 56}, 22, 30), w.accent, 12, 0.7f);
         k.Fill(Ellipse({50, 56}, 20, 28), k.Plain(Darker(w.roof, 0.4f)));
         k.Fill(Intersect(Ellipse({50, 56}, 20, 28), Ring(Circle({50, 56}, 12), 2)), k.Plain(w.accent, 0.6f));
         k.Fill(Ring(Ellipse({50, 56}, 22, 30), 3), k.Body(w.wall));
         // The angles go from half a turn to a full turn, where sine is negative and so points up:
         // the gems follow the upper rim from {28, 56} to {72, 56}. Polar would not do, as the
         // frame is 22 wide but 30 high from its centre.
         for (int i = 0; i < 6; ++i) k.Gem(Vec2{50, 56} + Vec2{Cos(kPi * (1.0f + 0.2f * static_cast<float>(i))) * 22, Sin(kPi * (1.0f + 0.2f * static_cast<float>(i))) * 30}, 3, w.accent);
         k.Fill(RoundBox({50, 88}, 26, 4, 2), k.Body(w.trim));
       }},
      {"crystal", [](Kit& k, const Walls& w) {
         k.Glow(Circle({50, 50}, 28), w.accent, 14, 0.5f);
         const float xs[] = {30, 44, 56, 70};
         const float hs[] = {30, 62, 50, 26};
         for (int i = 0; i < 4; ++i) {
           // The heights are measured up from the ground at y 90, giving tops at 60, 28, 40 and
           // 64. Colours alternate, beginning with the accent, and the translucent sliver to the
           // left of the middle is the glint.
           const float x = xs[i], top = 90 - hs[i];
           k.Fill(Polygon({{x - 7, 90}, {x - 6, top + 8}, {x, top}, {x + 6, top + 8}, {x + 7, 90}}, 0.8f), k.Body(i % 2 ? w.wall : w.accent));
           k.Fill(Polygon({{x - 3, 88}, {x - 2.5f, top + 9}, {x, top + 4}, {x, 88}}), k.Plain(kWhite, 0.35f));
         }
       }},
      {"observatory", [](Kit& k, const Walls& w) {
         k.Fill(RoundBox({50, 72}, 26, 18, 2), k.Body(w.wall));
         // The box ends at y 54, the circle's centre and the wall's top, so half a circle sits on
         // the wall as a dome.
         k.Fill(Intersect(Circle({50, 54}, 24), RoundBox({50, 42}, 26, 12, 0)), k.Body(w.roof));
         k.Fill(Rotate(RoundBox({62, 38}, 14, 4, 2), {50, 46}, -0.5f), k.Body(w.trim));
         Door(k, {50, 90}, 6, 14, w.trim);
         k.Aura({50, 30}, 26, "stars");
       }},
      {"balloon", [](Kit& k, const Walls& w) {
         // The ropes come first, so that the balloon's neck covers their upper ends and the basket
         // their lower ones.
         k.Fill(Capsule({42, 60}, {44, 78}, 0.5f), k.Plain(kDark));
         k.Fill(Capsule({58, 60}, {56, 78}, 0.5f), k.Plain(kDark));
         Shape ball = SmoothUnion(Circle({50, 36}, 26), Polygon({{36, 54}, {64, 54}, {54, 64}, {46, 64}}), 6);
         k.Fill(ball, k.Body(w.wall));
         k.Marks(ball, ball.box, "stripes");
         k.Fill(RoundBox({50, 82}, 10, 7, 2), k.Body(w.trim));
       }},
      {"nest", [](Kit& k, const Walls& w) {
         k.Fill(Polygon({{26, 86}, {74, 86}, {84, 60}, {16, 60}}, 3), k.Body(w.trim));
         // With y growing downwards, angles between 0 and pi give the lower half of an ellipse, so
         // the twigs sag. The five rows lie 5 units apart, from y 62 to 82.
         for (int i = 0; i < 5; ++i) k.Fill(Stroke(Arc({50, 62.0f + 5 * static_cast<float>(i)}, 32, 3, 0.1f, kPi - 0.1f, 8), 0.6f, 0.6f), k.Plain(Darker(w.trim, 0.3f)));
         for (float x : {38.0f, 50.0f, 62.0f}) {
           k.Fill(Ellipse({x, 54}, 8, 10), k.Body(kGold));
         }
         k.Aura({50, 50}, 30, "sparks");
       }},
      {"gate", [](Kit& k, const Walls& w) {
         // The inner box reaches y 92, beyond the outer one's foot at 90, so the opening goes
         // right through to the ground instead of leaving a sill.
         Shape arch = Subtract(RoundBox({50, 60}, 32, 30, 20), RoundBox({50, 70}, 18, 22, 16));
         k.Fill(arch, k.Body(w.wall));
         k.Marks(arch, arch.box, "runes");
         k.Glow(RoundBox({50, 72}, 16, 20, 14), w.accent, 8, 0.5f);
         k.Fill(Circle({50, 34}, 5), k.Body(w.accent));
       }},
  };
  return plans;
}

}  // namespace

// The names come in alphabetical order, since they are read from a map, and the list is built only
// once.
const std::vector<std::string>& BuildingPlans() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, plan] : Plans()) out.push_back(name);
    return out;
  }();
  return names;
}

void DrawBuilding(const Recipe& r, Canvas& canvas) {
  Look look;
  look.line = r.palette.deep;
  look.body = r.palette.mid;
  look.belly = r.palette.light;
  look.detail = r.palette.light;
  look.accent = r.palette.accent;
  Kit k(canvas, look);
  Walls w;
  // A colour the recipe does not give falls back on its palette; the trim then lies halfway
  // between the deep and the middle tone.
  w.wall = r.Colour("wall", r.palette.light);
  w.roof = r.Colour("roof", r.palette.mid);
  w.trim = r.Colour("trim", MixRgb(r.palette.deep, r.palette.mid, 0.5f));
  w.accent = r.Colour("accent", r.palette.accent);
  const float zoom = 0.8f + 0.2f * r.grandeur;
  // The shadow is painted before the frame is pushed, so its width has to be scaled by hand.
  k.Shadow({50, 92}, 34 * zoom);
  // The offset keeps the ground point {50, 92} in place while the building shrinks. Grandeur 0
  // gives zoom 0.8 and offset {10, 18.4}: 50 * 0.8 + 10 = 50 and 92 * 0.8 + 18.4 = 92. Grandeur 1
  // gives full size and no offset.
  canvas.PushFrame({50 * (1 - zoom), 92 * (1 - zoom)}, zoom);
  // The recipe's plan must be a key of the table, as the result of find is used directly; a recipe
  // without one gets "house". The aura below is drawn inside the same frame and so shrinks with
  // the building.
  Plans().find(r.Text("plan", "house"))->second(k, w);
  k.Aura({50, 52}, 42, r.Text("aura", "none"));
  canvas.PopFrame();
}

}  // namespace cavetap::art
