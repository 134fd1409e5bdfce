#include "art/shape.h"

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

Shape Make(ShapeNode node, Box box) { return {std::make_shared<const ShapeNode>(std::move(node)), box}; }

ShapeNode Of(ShapeNode::Kind kind, Shape first = {}, Shape second = {}) {
  ShapeNode node;
  node.kind = kind;
  node.first = std::move(first);
  node.second = std::move(second);
  return node;
}

void Evaluate(const ShapeNode& n, const Vec2* p, float* out, std::size_t count) {
  using K = ShapeNode::Kind;
  switch (n.kind) {
    case K::Circle:
      for (std::size_t i = 0; i < count; ++i) out[i] = Length(p[i] - n.at) - n.r;
      return;
    case K::Ellipse: {
      const float rx = n.a, ry = n.b;
      for (std::size_t i = 0; i < count; ++i) {
        const Vec2 q = p[i] - n.at;
        const float k0 = Length({q.x / rx, q.y / ry});
        const float k1 = Length({q.x / (rx * rx), q.y / (ry * ry)});
        out[i] = k1 < 1e-6f ? -Min(rx, ry) : k0 * (k0 - 1.0f) / k1;
      }
      return;
    }
    case K::RoundBox: {
      const float hw = n.a, hh = n.b, r = n.r;
      for (std::size_t i = 0; i < count; ++i) {
        const float qx = Abs(p[i].x - n.at.x) - hw + r;
        const float qy = Abs(p[i].y - n.at.y) - hh + r;
        const float outside = Length({Max(qx, 0.0f), Max(qy, 0.0f)});
        out[i] = outside + Min(Max(qx, qy), 0.0f) - r;
      }
      return;
    }
    case K::Stroke: {
      const auto& points = n.points;
      const auto& radius = n.radius;
      for (std::size_t i = 0; i < count; ++i) out[i] = 1e30f;
      for (std::size_t s = 0; s + 1 < points.size(); ++s) {
        const Vec2 ba = points[s + 1] - points[s];
        const float len2 = Dot(ba, ba);
        for (std::size_t i = 0; i < count; ++i) {
          const Vec2 pa = p[i] - points[s];
          const float h = len2 > 0 ? Clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
          const float d = Length(pa - ba * h) - Mix(radius[s], radius[s + 1], h);
          out[i] = Min(out[i], d);
        }
      }
      return;
    }
    case K::Polygon: {
      const auto& v = n.points;
      for (std::size_t i = 0; i < count; ++i) {
        const Vec2 pt = p[i];
        float d = Dot(pt - v[0], pt - v[0]);
        float sign = 1.0f;
        for (std::size_t k = 0, j = v.size() - 1; k < v.size(); j = k, ++k) {
          const Vec2 e = v[j] - v[k];
          const Vec2 w = pt - v[k];
          const float len2 = Dot(e, e);
          const float h = len2 > 0 ? Clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
          const Vec2 b = w - e * h;
          d = Min(d, Dot(b, b));
          const bool c1 = pt.y >= v[k].y, c2 = pt.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
          if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        out[i] = sign * std::sqrt(d) - n.r;
      }
      return;
    }
    case K::Union:
    case K::SmoothUnion:
    case K::Subtract:
    case K::Intersect: {
      std::vector<float> other(count);
      n.first.Distances(p, out, count);
      n.second.Distances(p, other.data(), count);
      for (std::size_t i = 0; i < count; ++i) {
        const float da = out[i], db = other[i];
        if (n.kind == K::Union) {
          out[i] = Min(da, db);
        } else if (n.kind == K::SmoothUnion) {
          const float k = n.r;
          const float h = Clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
          out[i] = Mix(db, da, h) - k * h * (1.0f - h);
        } else if (n.kind == K::Subtract) {
          out[i] = Max(da, -db);
        } else {
          out[i] = Max(da, db);
        }
      }
      return;
    }
    case K::Ring:
      n.first.Distances(p, out, count);
      for (std::size_t i = 0; i < count; ++i) out[i] = Abs(out[i]) - n.r;
      return;
    case K::Grow:
      n.first.Distances(p, out, count);
      for (std::size_t i = 0; i < count; ++i) out[i] = out[i] - n.r;
      return;
    case K::Mirror:
    case K::Rotate:
    case K::Move: {
      std::vector<Vec2> moved(count);
      for (std::size_t i = 0; i < count; ++i) {
        if (n.kind == K::Mirror) {
          const float axis = n.r;
          const float dx = Abs(p[i].x - axis);
          moved[i] = {n.flag ? axis + dx : axis - dx, p[i].y};
        } else if (n.kind == K::Rotate) {
          const Vec2 q = p[i] - n.at;
          moved[i] = {n.at.x + q.x * n.a + q.y * n.b, n.at.y - q.x * n.b + q.y * n.a};
        } else {
          moved[i] = p[i] - n.at;
        }
      }
      n.first.Distances(moved.data(), out, count);
      return;
    }
  }
}

}  // namespace

void Shape::Distances(const Vec2* points, float* out, std::size_t count) const {
  if (node == nullptr) {
    // An empty shape holds nothing: every point is far outside it.
    for (std::size_t i = 0; i < count; ++i) out[i] = 1e30f;
    return;
  }
  Evaluate(*node, points, out, count);
}

Shape Circle(Vec2 c, float r) {
  ShapeNode node = Of(ShapeNode::Kind::Circle);
  node.at = c;
  node.r = r;
  return Make(std::move(node), {c.x - r, c.y - r, c.x + r, c.y + r});
}

Shape Ellipse(Vec2 c, float rx, float ry) {
  if (Abs(rx - ry) < 1e-4f) return Circle(c, rx);
  ShapeNode node = Of(ShapeNode::Kind::Ellipse);
  node.at = c;
  node.a = rx;
  node.b = ry;
  return Make(std::move(node), {c.x - rx, c.y - ry, c.x + rx, c.y + ry});
}

Shape RoundBox(Vec2 c, float hw, float hh, float r) {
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
  if (points.size() == 1) points.push_back(points[0]);
  const Box box = BoxOf(points, Max(r0, r1));
  // Thickness at each point, by its share of the whole length.
  std::vector<float> radius(points.size(), r0);
  float total = 0;
  std::vector<float> along(points.size(), 0);
  for (std::size_t i = 1; i < points.size(); ++i) along[i] = total += Length(points[i] - points[i - 1]);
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
    const float angle = turn - 0.5f * kPi + kPi * static_cast<float>(i) / static_cast<float>(n);
    points.push_back(c + Polar(angle, i % 2 == 0 ? outer : inner));
  }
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
    const Vec2 p0 = c[i == 0 ? 0 : i - 1], p1 = c[i], p2 = c[i + 1], p3 = c[i + 2 < c.size() ? i + 2 : i + 1];
    for (int s = 0; s < steps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(steps);
      const float t2 = t * t, t3 = t2 * t;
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
