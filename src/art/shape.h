// Shapes as signed distance functions (negative inside), in the units of the
// picture being drawn, with a box that holds everything inside them. The
// painter draws them with anti-aliased edges, outlines and shading. A shape
// is a tree of primitives and combinations, walked once for a whole row of
// points rather than once per point, each step a plain loop over the points'
// x and y kept apart.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "art/art_math.h"

namespace cavetap::art {

struct Box {
  float left = 0, top = 0, right = 0, bottom = 0;
  float Width() const { return right - left; }
  float Height() const { return bottom - top; }
  Box Grown(float by) const { return {left - by, top - by, right + by, bottom + by}; }
};
Box Join(const Box& a, const Box& b);

struct ShapeNode;  // a primitive or a combination, in shape.cpp

struct Shape {
  std::shared_ptr<const ShapeNode> node;
  Box box;
  // The distances at `count` points, into `out`.
  void Distances(const Vec2* points, float* out, std::size_t count) const;
  // The same at the points (xs[i], ys[i]); `room` is working space the
  // caller keeps from one call to the next, so that a row costs no allocation.
  void Distances(const float* xs, const float* ys, float* out, std::size_t count, std::vector<float>& room) const;
  float operator()(Vec2 p) const {
    float d = 0;
    Distances(&p, &d, 1);
    return d;
  }
};

// Primitives.
Shape Circle(Vec2 centre, float radius);
Shape Ellipse(Vec2 centre, float rx, float ry);
Shape RoundBox(Vec2 centre, float halfWidth, float halfHeight, float radius);
Shape Capsule(Vec2 a, Vec2 b, float radius);
// A stroke through the points whose thickness goes from r0 at the first to r1 at the last.
Shape Stroke(std::vector<Vec2> points, float r0, float r1);
Shape Polygon(std::vector<Vec2> points, float rounding = 0);
// A regular star (or, with inner == outer, a polygon) of n points.
Shape Star(Vec2 centre, int points, float outer, float inner, float turn = 0, float rounding = 0);
// Smooth curve through control points (Catmull-Rom), as a list of points.
std::vector<Vec2> Curve(const std::vector<Vec2>& controls, int stepsPerSpan = 8);
std::vector<Vec2> Arc(Vec2 centre, float rx, float ry, float from, float to, int steps = 16);

// Combinations.
Shape Union(Shape a, Shape b);
Shape SmoothUnion(Shape a, Shape b, float k);
Shape Subtract(Shape a, Shape cut);
Shape Intersect(Shape a, Shape b);
Shape Ring(Shape a, float halfWidth);  // the band along a's edge
Shape Grow(Shape a, float by);
// The shape and its mirror image across the vertical line x = axis.
Shape Mirror(Shape a, float axis);
Shape Rotate(Shape a, Vec2 pivot, float angle);
Shape Move(Shape a, Vec2 by);

}  // namespace cavetap::art
