/*
 * Builds shapes as trees of fixed nodes and measures their signed distance at many points at once.
 * The builder functions fill in a node, work out a box for the result and end in Make, which
 * records how many working rows a walk needs. Distances sizes the space from that record, then
 * EvaluateShape and Evaluate call each other down the tree. Primitives compute distances directly,
 * combinations merge those of their parts, and mirrors, turns and moves shift the points instead
 * of the shape.
 */
#include "art/shape.h"

#include <algorithm>
#include <utility>

namespace cavetap::art {

struct ShapeNode {
  enum class Kind { Circle, Ellipse, RoundBox, Stroke, Polygon, Union, SmoothUnion, Subtract, Intersect, Ring, Grow,
                    Mirror, Rotate, Move };
  Kind kind = Kind::Circle;
  Vec2 at;              // a centre, a pivot or a move
  float a = 0, b = 0;   // radii, half sizes, or the cosine and sine of a turn
  float r = 0;          // a radius, a rounding, a smoothness, a width or a growth
  bool flag = false;    // a mirror: the shape lies right of its axis
  std::vector<Vec2> points;
  std::vector<float> radius;  // a stroke's thickness at each point
  Shape first, second;        // what a combination is made of
  std::size_t rows = 0;       // the working rows (each as long as the points) its walk needs
};

Box Join(const Box& a, const Box& b) {
  return {Min(a.left, b.left), Min(a.top, b.top), Max(a.right, b.right), Max(a.bottom, b.bottom)};
}

namespace {

Box BoxOf(const std::vector<Vec2>& points, float grow) {
  Box box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Vec2& p : points) box = Join(box, {p.x, p.y, p.x, p.y});
  return box.Grown(grow);
}

std::size_t RowsOf(const Shape& shape) { return shape.node == nullptr ? 0 : shape.node->rows; }

// The working rows a walk of the node needs: a combination keeps its second
// part's distances in one while the first's are in the answer; a move keeps
// the moved points.
std::size_t RowsNeeded(const ShapeNode& node) {
  using K = ShapeNode::Kind;
  switch (node.kind) {
    case K::Polygon:
      return 1;  // the signs
    case K::Union:
    case K::SmoothUnion:
    case K::Subtract:
    case K::Intersect:
      // The first part runs before the extra row is in use, so the two needs overlap instead of
      // adding up: a union of two polygons takes max(1, 1 + 1) = 2 rows.
      return std::max(RowsOf(node.first), 1 + RowsOf(node.second));
    case K::Ring:
    case K::Grow:
      return RowsOf(node.first);
    case K::Mirror:
      return 1 + RowsOf(node.first);
    case K::Rotate:
    case K::Move:
      return 2 + RowsOf(node.first);
    default:
      return 0;
  }
}

Shape Make(ShapeNode node, Box box) {
  node.rows = RowsNeeded(node);
  return {std::make_shared<const ShapeNode>(std::move(node)), box};
}

ShapeNode Of(ShapeNode::Kind kind, Shape first = {}, Shape second = {}) {
  ShapeNode node;
  node.kind = kind;
  node.first = std::move(first);
  node.second = std::move(second);
  return node;
}

CAVETAP_ART_ROWS void Evaluate(const ShapeNode& n, const float* x, const float* y, float* out, std::size_t count, float* room);

void EvaluateShape(const Shape& shape, const float* x, const float* y, float* out, std::size_t count, float* room) {
  if (shape.node == nullptr) {
    // An empty shape holds nothing: every point is far outside it.
    for (std::size_t i = 0; i < count; ++i) out[i] = 1e30f;
    return;
  }
  Evaluate(*shape.node, x, y, out, count, room);
}

// The distance to a stroke's segment from a to a + ba, its thickness going from r0 to r1, where closer than out.
CAVETAP_ART_ROWS void StrokeSegment(Vec2 a, Vec2 ba, float r0, float r1, const float* x, const float* y, float* out, std::size_t count) {
  const float len2 = Dot(ba, ba);
  // A segment without length would divide by zero, so it becomes a disc of radius r0.
  if (len2 > 0) {
    for (std::size_t i = 0; i < count; ++i) {
      const float pax = x[i] - a.x, pay = y[i] - a.y;
      const float h = Clamp((pax * ba.x + pay * ba.y) / len2, 0.0f, 1.0f);
      const float ex = pax - ba.x * h, ey = pay - ba.y * h;
      const float d = std::sqrt(ex * ex + ey * ey) - Mix(r0, r1, h);
      out[i] = Min(out[i], d);
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      const float pax = x[i] - a.x, pay = y[i] - a.y;
      const float ex = pax - ba.x * 0.0f, ey = pay - ba.y * 0.0f;
      const float d = std::sqrt(ex * ex + ey * ey) - Mix(r0, r1, 0.0f);
      out[i] = Min(out[i], d);
    }
  }
}

// A polygon's squared distance (into d) and inside sign (into sign), one edge from vk to vj at a time.
CAVETAP_ART_ROWS void PolygonEdge(Vec2 vk, Vec2 vj, const float* x, const float* y, float* d, float* sign, std::size_t count) {
  const Vec2 e = vj - vk;
  const float len2 = Dot(e, e);
  for (std::size_t i = 0; i < count; ++i) {
    const float wx = x[i] - vk.x, wy = y[i] - vk.y;
    // Two equal points divide by zero here, but the next line then drops the result.
    const float along = (wx * e.x + wy * e.y) / len2;
    const float h = len2 > 0 ? Clamp(along, 0.0f, 1.0f) : 0.0f;
    const float bx = wx - e.x * h, by = wy - e.y * h;
    d[i] = Min(d[i], bx * bx + by * by);
    // An edge flips the sign when it crosses the line from the point toward larger x. Its smaller
    // y counts as part of it and its larger doesn't, so passing through a corner between two edges
    // counts once. In a square from 0 to 10, (5, 5) meets only the edge at x = 10 and ends up
    // inside.
    const bool c1 = y[i] >= vk.y, c2 = y[i] < vj.y, c3 = e.x * wy > e.y * wx;
    const bool flips = (c1 && c2 && c3) || (!c1 && !c2 && !c3);
    sign[i] = flips ? -sign[i] : sign[i];
  }
}

// out must not overlap x or y, which are read again after out is written, and room must hold
// n.rows * count floats.
CAVETAP_ART_ROWS void Evaluate(const ShapeNode& n, const float* x, const float* y, float* out, std::size_t count, float* room) {
  using K = ShapeNode::Kind;
  switch (n.kind) {
    case K::Circle:
      for (std::size_t i = 0; i < count; ++i) {
        const float qx = x[i] - n.at.x, qy = y[i] - n.at.y;
        out[i] = std::sqrt(qx * qx + qy * qy) - n.r;
      }
      return;
    case K::Ellipse: {
      const float rx = n.a, ry = n.b;
      const float rx2 = rx * rx, ry2 = ry * ry, inside = -Min(rx, ry);
      for (std::size_t i = 0; i < count; ++i) {
        const float qx = x[i] - n.at.x, qy = y[i] - n.at.y;
        const float ax = qx / rx, ay = qy / ry;
        const float k0 = std::sqrt(ax * ax + ay * ay);
        // k1 turns the scaled distance k0 into picture units, as an estimate. With radii 4 and 2,
        // the point (8, 0) gives k0 = 2, k1 = 0.5 and d = 2 * 1 / 0.5 = 4.
        const float bx = qx / rx2, by = qy / ry2;
        const float k1 = std::sqrt(bx * bx + by * by);
        const float d = k0 * (k0 - 1.0f) / k1;
        // At the centre d would be 0 / 0, so the depth to the nearest edge is used.
        out[i] = k1 < 1e-6f ? inside : d;
      }
      return;
    }
    case K::RoundBox: {
      const float hw = n.a, hh = n.b, r = n.r;
      for (std::size_t i = 0; i < count; ++i) {
        // Folds the point into one quarter and measures from a box smaller by r on each side;
        // taking r off at the end rounds the corners. With half sizes 10 and 5 and r = 2, a point
        // 13 to the right gives qx = 5, qy = -3 and 5 - 2 = 3.
        const float qx = Abs(x[i] - n.at.x) - hw + r;
        const float qy = Abs(y[i] - n.at.y) - hh + r;
        const float ox = Max(qx, 0.0f), oy = Max(qy, 0.0f);
        const float outside = std::sqrt(ox * ox + oy * oy);
        out[i] = outside + Min(Max(qx, qy), 0.0f) - r;
      }
      return;
    }
    case K::Stroke: {
      for (std::size_t i = 0; i < count; ++i) out[i] = 1e30f;
      for (std::size_t s = 0; s + 1 < n.points.size(); ++s) {
        StrokeSegment(n.points[s], n.points[s + 1] - n.points[s], n.radius[s], n.radius[s + 1], x, y, out, count);
      }
      return;
    }
    case K::Polygon: {
      const auto& v = n.points;
      float* sign = room;
      for (std::size_t i = 0; i < count; ++i) {
        const float wx = x[i] - v[0].x, wy = y[i] - v[0].y;
        out[i] = wx * wx + wy * wy;
        sign[i] = 1.0f;
      }
      // j starts at the last corner to bring in the closing edge, and must take the old k before k
      // moves on.
      for (std::size_t k = 0, j = v.size() - 1; k < v.size(); j = k, ++k) PolygonEdge(v[k], v[j], x, y, out, sign, count);
      for (std::size_t i = 0; i < count; ++i) out[i] = sign[i] * std::sqrt(out[i]) - n.r;
      return;
    }
    case K::Union:
    case K::SmoothUnion:
    case K::Subtract:
    case K::Intersect: {
      float* other = room;
      // The first part must go first: it may use all of room, including the row that then receives
      // the second part's distances.
      EvaluateShape(n.first, x, y, out, count, room);
      EvaluateShape(n.second, x, y, other, count, room + count);
      if (n.kind == K::Union) {
        for (std::size_t i = 0; i < count; ++i) out[i] = Min(out[i], other[i]);
      } else if (n.kind == K::SmoothUnion) {
        const float k = n.r;
        for (std::size_t i = 0; i < count; ++i) {
          const float da = out[i], db = other[i];
          // Where the distances differ by k or more, h is 0 or 1 and this is a plain union. The
          // dip is deepest where they're equal: with k = 4 and both at 1, h = 0.5 and the result
          // is 1 - 1 = 0. k must not be 0.
          const float h = Clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
          out[i] = Mix(db, da, h) - k * h * (1.0f - h);
        }
      } else if (n.kind == K::Subtract) {
        for (std::size_t i = 0; i < count; ++i) out[i] = Max(out[i], -other[i]);
      } else {
        for (std::size_t i = 0; i < count; ++i) out[i] = Max(out[i], other[i]);
      }
      return;
    }
    case K::Ring:
      EvaluateShape(n.first, x, y, out, count, room);
      // The band reaches n.r to either side of the edge: with n.r = 2, a distance of -1 stays
      // inside at -1, while -5 becomes 3.
      for (std::size_t i = 0; i < count; ++i) out[i] = Abs(out[i]) - n.r;
      return;
    case K::Grow:
      EvaluateShape(n.first, x, y, out, count, room);
      for (std::size_t i = 0; i < count; ++i) out[i] = out[i] - n.r;
      return;
    case K::Mirror: {
      const float axis = n.r;
      float* mx = room;
      for (std::size_t i = 0; i < count; ++i) {
        // Folds the points onto the side that holds the shape, so one walk answers for both
        // halves. With the axis at 50 and the shape on the right, x = 30 is measured as 70.
        const float dx = Abs(x[i] - axis);
        mx[i] = n.flag ? axis + dx : axis - dx;
      }
      EvaluateShape(n.first, mx, y, out, count, room + count);
      return;
    }
    case K::Rotate: {
      float* mx = room;
      float* my = room + count;
      for (std::size_t i = 0; i < count; ++i) {
        const float qx = x[i] - n.at.x, qy = y[i] - n.at.y;
        // Turns the point back, the inverse of the corner turn in Rotate. For a quarter turn about
        // (0, 0), a = 0 and b = 1, so (0, 5) is measured at (5, 0).
        mx[i] = n.at.x + qx * n.a + qy * n.b;
        my[i] = n.at.y - qx * n.b + qy * n.a;
      }
      EvaluateShape(n.first, mx, my, out, count, room + 2 * count);
      return;
    }
    case K::Move: {
      float* mx = room;
      float* my = room + count;
      for (std::size_t i = 0; i < count; ++i) {
        mx[i] = x[i] - n.at.x;
        my[i] = y[i] - n.at.y;
      }
      EvaluateShape(n.first, mx, my, out, count, room + 2 * count);
      return;
    }
  }
}

}  // namespace

void Shape::Distances(const float* xs, const float* ys, float* out, std::size_t count, std::vector<float>& room) const {
  const std::size_t need = RowsOf(*this) * count;
  // Old contents don't matter, because each row is written before it's read.
  if (room.size() < need) room.resize(need);
  EvaluateShape(*this, xs, ys, out, count, room.data());
}

void Shape::Distances(const Vec2* points, float* out, std::size_t count) const {
  std::vector<float> xs(count), ys(count), room;
  for (std::size_t i = 0; i < count; ++i) xs[i] = points[i].x, ys[i] = points[i].y;
  Distances(xs.data(), ys.data(), out, count, room);
}

Shape Circle(Vec2 c, float r) {
  ShapeNode node = Of(ShapeNode::Kind::Circle);
  node.at = c;
  node.r = r;
  return Make(std::move(node), {c.x - r, c.y - r, c.x + r, c.y + r});
}

Shape Ellipse(Vec2 c, float rx, float ry) {
  // Near-equal radii go to the circle, whose distance is exact.
  if (Abs(rx - ry) < 1e-4f) return Circle(c, rx);
  ShapeNode node = Of(ShapeNode::Kind::Ellipse);
  node.at = c;
  node.a = rx;
  node.b = ry;
  return Make(std::move(node), {c.x - rx, c.y - ry, c.x + rx, c.y + ry});
}

Shape RoundBox(Vec2 c, float hw, float hh, float r) {
  // A larger radius would turn the inner box in Evaluate negative; half sizes 10 and 3 with r = 5
  // get r = 3.
  r = Min(r, Min(hw, hh));
  ShapeNode node = Of(ShapeNode::Kind::RoundBox);
  node.at = c;
  node.a = hw;
  node.b = hh;
  node.r = r;
  return Make(std::move(node), {c.x - hw, c.y - hh, c.x + hw, c.y + hh});
}

Shape Capsule(Vec2 a, Vec2 b, float r) { return Stroke({a, b}, r, r); }

Shape Stroke(std::vector<Vec2> points, float r0, float r1) {
  // A single point becomes a segment of no length, which gives a disc.
  if (points.size() == 1) points.push_back(points[0]);
  const Box box = BoxOf(points, Max(r0, r1));
  // Thickness at each point, by its share of the whole length.
  std::vector<float> radius(points.size(), r0);
  float total = 0;
  std::vector<float> along(points.size(), 0);
  for (std::size_t i = 1; i < points.size(); ++i) along[i] = total += Length(points[i] - points[i - 1]);
  // Points at x = 0, 3 and 12 with thickness 1 to 4 have shares 0, 0.25 and 1, so thicknesses 1,
  // 1.75 and 4.
  for (std::size_t i = 0; i < points.size(); ++i) radius[i] = total > 0 ? Mix(r0, r1, along[i] / total) : r0;
  ShapeNode node = Of(ShapeNode::Kind::Stroke);
  node.points = std::move(points);
  node.radius = std::move(radius);
  return Make(std::move(node), box);
}

Shape Polygon(std::vector<Vec2> v, float rounding) {
  const Box box = BoxOf(v, rounding);
  ShapeNode node = Of(ShapeNode::Kind::Polygon);
  node.points = std::move(v);
  node.r = rounding;
  return Make(std::move(node), box);
}

Shape Star(Vec2 c, int n, float outer, float inner, float turn, float rounding) {
  std::vector<Vec2> points;
  for (int i = 0; i < 2 * n; ++i) {
    // Starts a quarter turn back, which is straight up as y grows downward; five points give ten
    // corners 36 degrees apart.
    const float angle = turn - 0.5f * kPi + kPi * static_cast<float>(i) / static_cast<float>(n);
    points.push_back(c + Polar(angle, i % 2 == 0 ? outer : inner));
  }
  // With equal radii the inner corners would make a hexagon twelve-sided, so only the even ones
  // are kept.
  if (Abs(outer - inner) < 1e-4f) {
    std::vector<Vec2> even;
    for (std::size_t i = 0; i < points.size(); i += 2) even.push_back(points[i]);
    points = even;
  }
  return Polygon(std::move(points), rounding);
}

std::vector<Vec2> Curve(const std::vector<Vec2>& c, int steps) {
  if (c.size() < 3) return c;
  std::vector<Vec2> out;
  for (std::size_t i = 0; i + 1 < c.size(); ++i) {
    // Each span needs a neighbour on either side, so the end controls are repeated.
    const Vec2 p0 = c[i == 0 ? 0 : i - 1], p1 = c[i], p2 = c[i + 1], p3 = c[i + 2 < c.size() ? i + 2 : i + 1];
    for (int s = 0; s < steps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(steps);
      const float t2 = t * t, t3 = t2 * t;
      // At t = 0 this gives b, so each span starts on its control and leaves its end to the next;
      // the last control is added after the loop. Four controls at 8 steps give 3 * 8 + 1 = 25
      // points.
      const auto axis = [&](float a, float b, float cc, float d) {
        return 0.5f * (2 * b + (-a + cc) * t + (2 * a - 5 * b + 4 * cc - d) * t2 + (-a + 3 * b - 3 * cc + d) * t3);
      };
      out.push_back({axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  out.push_back(c.back());
  return out;
}

std::vector<Vec2> Arc(Vec2 c, float rx, float ry, float from, float to, int steps) {
  std::vector<Vec2> out;
  for (int i = 0; i <= steps; ++i) {
    const float a = Mix(from, to, static_cast<float>(i) / static_cast<float>(steps));
    out.push_back({c.x + Cos(a) * rx, c.y + Sin(a) * ry});
  }
  return out;
}

Shape Union(Shape a, Shape b) {
  const Box box = Join(a.box, b.box);
  return Make(Of(ShapeNode::Kind::Union, std::move(a), std::move(b)), box);
}

Shape SmoothUnion(Shape a, Shape b, float k) {
  // The blend reaches out by at most k / 4, the deepest dip in Evaluate.
  const Box box = Join(a.box, b.box).Grown(k * 0.25f);
  ShapeNode node = Of(ShapeNode::Kind::SmoothUnion, std::move(a), std::move(b));
  node.r = k;
  return Make(std::move(node), box);
}

Shape Subtract(Shape a, Shape cut) {
  const Box box = a.box;
  return Make(Of(ShapeNode::Kind::Subtract, std::move(a), std::move(cut)), box);
}

Shape Intersect(Shape a, Shape b) {
  // Boxes that don't meet give an inside-out one: 0..10 and 20..30 become left 20, right 10.
  const Box box{Max(a.box.left, b.box.left), Max(a.box.top, b.box.top), Min(a.box.right, b.box.right),
                Min(a.box.bottom, b.box.bottom)};
  return Make(Of(ShapeNode::Kind::Intersect, std::move(a), std::move(b)), box);
}

Shape Ring(Shape a, float w) {
  const Box box = a.box.Grown(w);
  ShapeNode node = Of(ShapeNode::Kind::Ring, std::move(a));
  node.r = w;
  return Make(std::move(node), box);
}

Shape Grow(Shape a, float by) {
  const Box box = a.box.Grown(Max(by, 0.0f));
  ShapeNode node = Of(ShapeNode::Kind::Grow, std::move(a));
  node.r = by;
  return Make(std::move(node), box);
}

Shape Mirror(Shape a, float axis) {
  const Box box{Min(a.box.left, 2 * axis - a.box.right), a.box.top, Max(a.box.right, 2 * axis - a.box.left),
                a.box.bottom};
  // The middle of the box picks the side, and a middle exactly on the axis counts as left. Only
  // what lies on that side is mirrored.
  const bool rightSide = a.box.left + a.box.right > 2 * axis;
  ShapeNode node = Of(ShapeNode::Kind::Mirror, std::move(a));
  node.r = axis;
  node.flag = rightSide;
  return Make(std::move(node), box);
}

Shape Rotate(Shape a, Vec2 pivot, float angle) {
  const float c = Cos(angle), s = Sin(angle);
  // The box of the rotated box's corners.
  Box box{1e30f, 1e30f, -1e30f, -1e30f};
  // The inside-out start lets the first corner set all four sides. The result holds the turned box
  // rather than the shape's tight outline, so repeated turns can widen it.
  for (Vec2 corner : {Vec2{a.box.left, a.box.top}, Vec2{a.box.right, a.box.top}, Vec2{a.box.left, a.box.bottom},
                      Vec2{a.box.right, a.box.bottom}}) {
    const Vec2 q = corner - pivot;
    const Vec2 r{pivot.x + q.x * c - q.y * s, pivot.y + q.x * s + q.y * c};
    box = Join(box, {r.x, r.y, r.x, r.y});
  }
  ShapeNode node = Of(ShapeNode::Kind::Rotate, std::move(a));
  node.at = pivot;
  node.a = c;
  node.b = s;
  return Make(std::move(node), box);
}

Shape Move(Shape a, Vec2 by) {
  const Box box{a.box.left + by.x, a.box.top + by.y, a.box.right + by.x, a.box.bottom + by.y};
  ShapeNode node = Of(ShapeNode::Kind::Move, std::move(a));
  node.at = by;
  return Make(std::move(node), box);
}

}  // namespace cavetap::art
