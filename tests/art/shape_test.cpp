#include "art/shape.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cavetap {
namespace {

using art::Shape;
using art::Vec2;

// A row of points across the parts below, inside, on and outside their edges;
// 37 of them, so that a row is not a whole number of the points worked on at once.
std::vector<Vec2> Row() {
  std::vector<Vec2> points;
  for (int i = 0; i < 37; ++i) {
    points.push_back({-12.0f + 1.25f * static_cast<float>(i), 2.0f + 1.5f * static_cast<float>(i % 7)});
  }
  return points;
}

float Min(float a, float b) { return a < b ? a : b; }
float Max(float a, float b) { return a > b ? a : b; }

// A combination walks its parts over the whole row at once, keeping the parts'
// distances and the moved points in working rows shared down the tree: its
// distance must be its parts' distances, each taken alone at the point, combined,
// however deep the tree and whatever the working rows held before.
TEST(Shapes, ACombinationIsItsPartsCombinedHoweverDeep) {
  const Shape circle = art::Circle({10, 5}, 6);
  const Shape triangle = art::Polygon({{0, 0}, {30, 2}, {12, 20}}, 0.5f);
  const Shape box = art::RoundBox({20, 10}, 8, 4, 1);
  const Shape stroke = art::Stroke({{-5, 0}, {-5, 0}, {25, 15}}, 1, 3);  // its first segment has no length
  const Shape ellipse = art::Ellipse({5, 12}, 9, 4);
  Shape wall = art::RoundBox({0, 10}, 3, 10, 0);
  std::vector<Shape> stones;
  for (int i = 0; i < 7; ++i) {
    stones.push_back(art::Circle({2.0f + 3.0f * static_cast<float>(i), 1.5f * static_cast<float>(i)}, 2.5f));
    wall = art::Union(wall, stones.back());
  }
  const Shape wallAlone = art::RoundBox({0, 10}, 3, 10, 0);
  const Vec2 by{3, -2};
  const float axis = 8;

  struct Case {
    std::string name;
    Shape shape;
    std::function<float(Vec2)> expected;
  };
  const std::vector<Case> cases = {
      {"union", art::Union(circle, triangle), [&](Vec2 p) { return Min(circle(p), triangle(p)); }},
      {"an empty part", art::Union(Shape{}, box), [&](Vec2 p) { return box(p); }},
      {"a union cut from a union", art::Subtract(art::Union(circle, box), art::Union(triangle, ellipse)),
       [&](Vec2 p) { return Max(Min(circle(p), box(p)), -Min(triangle(p), ellipse(p))); }},
      {"intersect", art::Intersect(box, ellipse), [&](Vec2 p) { return Max(box(p), ellipse(p)); }},
      {"a ring of a grown part", art::Ring(art::Grow(triangle, 2), 0.5f),
       [&](Vec2 p) {
         const float grown = triangle(p) - 2;
         return (grown < 0 ? -grown : grown) - 0.5f;
       }},
      {"a moved union", art::Move(art::Union(circle, stroke), by),
       [&](Vec2 p) {
         const Vec2 q{p.x - by.x, p.y - by.y};
         return Min(circle(q), stroke(q));
       }},
      {"a mirrored cut inside a union", art::Union(ellipse, art::Mirror(art::Subtract(triangle, circle), axis)),
       [&](Vec2 p) {
         const Vec2 q{p.x >= axis ? p.x : 2 * axis - p.x, p.y};  // the triangle lies right of the axis
         return Min(ellipse(p), Max(triangle(q), -circle(q)));
       }},
      {"a long chain of unions", wall,
       [&](Vec2 p) {
         float d = wallAlone(p);
         for (const Shape& stone : stones) d = Min(d, stone(p));
         return d;
       }},
  };

  const std::vector<Vec2> row = Row();
  std::vector<float> xs, ys;
  for (const Vec2& p : row) xs.push_back(p.x), ys.push_back(p.y);
  std::vector<float> room(3, -7.0f);  // left over from elsewhere, and too short
  for (const Case& c : cases) {
    std::vector<float> distances(row.size(), 0.0f);
    c.shape.Distances(xs.data(), ys.data(), distances.data(), row.size(), room);
    for (std::size_t i = 0; i < row.size(); ++i) {
      const float want = c.expected(row[i]);
      EXPECT_EQ(distances[i], want) << c.name << " at (" << row[i].x << ", " << row[i].y << ")";
      EXPECT_EQ(c.shape(row[i]), want) << c.name << ", one point, at (" << row[i].x << ", " << row[i].y << ")";
    }
  }
}

}  // namespace
}  // namespace cavetap
