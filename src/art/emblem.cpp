#include "art/emblem.h"

#include "art/creatures.h"
#include "art/kit.h"

namespace cavetap::art {

void DrawEmblem(const Recipe& r, Canvas& canvas) {
  Look look;
  look.line = r.palette.deep;
  look.lineWidth = 1.6f;
  Kit k(canvas, look);
  const Rgb tile = r.Colour("tile", r.palette.mid);
  const Vec2 centre{50, 50};
  const Shape outline = RoundBox(centre, 45, 45, 19);

  // The tile: stone lit from the top, a dark cave mouth, a lit floor.
  Style stone = k.Body(tile);
  stone.shade = 0.2f;
  stone.vertical = true;
  stone.fill = Lighter(tile, 0.25f);
  stone.fillBottom = Darker(tile, 0.3f);
  k.Glow(Move(outline, {0, 2}), {0, 0, 0}, 2.5f, 0.35f);
  k.Fill(outline, stone);
  const Shape arch = Union(Ellipse({50, 48}, 32, 31), RoundBox({50, 74}, 32, 22, 2));
  // Stones around the mouth, lighter than the wall.
  k.Fill(Intersect(outline, Grow(arch, 5)), k.Flat(Lighter(tile, 0.35f)));
  for (int i = 0; i < 7; ++i) {
    const float angle = kPi * (1.0f + static_cast<float>(i) / 6.0f);
    const Vec2 at{50 + 34.5f * Cos(angle), 50 + 33.5f * Sin(angle)};
    k.Fill(Circle(at, 1.3f), k.Plain(Darker(tile, 0.15f), 0.8f));
  }
  const Shape mouth = Intersect(outline, arch);
  Style dark = k.Plain(Darker(r.palette.deep, 0.35f));
  dark.vertical = true;
  dark.fillBottom = Darker(r.palette.deep, 0.1f);
  k.Fill(mouth, dark);
  // Warm light from the gold inside the cave.
  k.Glow(Intersect(mouth, Ellipse({64, 76}, 20, 14)), r.palette.accent, 10, 0.45f);
  const Shape floor = Intersect(outline, Ellipse({50, 118}, 80, 32));
  Style ground = k.Flat(r.palette.mid);
  ground.vertical = true;
  ground.fill = Lighter(r.palette.mid, 0.2f);
  ground.fillBottom = Darker(r.palette.mid, 0.2f);
  k.Fill(floor, ground);

  // The heap of gold, the character in front of it, a glint.
  for (const auto& [at, radius] : {std::pair{Vec2{71, 82}, 8.5f}, {Vec2{84, 83}, 8.0f}, {Vec2{78, 72}, 8.5f}}) k.Coin(at, radius);
  constexpr float kZoom = 0.8f;
  canvas.PushFrame({38 - 50 * kZoom, 93 - 95 * kZoom}, kZoom);
  Recipe character = r;
  character.kind = "creature";
  character.grandeur = 0;
  DrawCreature(character, canvas);
  canvas.PopFrame();
  k.Sparkle({80, 24}, 5.5f, {1, 0.97f, 0.8f});
  k.Sparkle({89, 36}, 3, {1, 0.97f, 0.8f});
  // The rim again over everything, so no part leaves the tile's edge ragged.
  k.Fill(Ring(outline, 0.8f), k.Plain(r.palette.deep));
}

}  // namespace cavetap::art
