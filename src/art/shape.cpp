#include "art/shape.h"

#include <utility>

namespace cavetap::art {

Box Join(const Box& a, const Box& b) {
  return {Min(a.left, b.left), Min(a.top, b.top), Max(a.right, b.right), Max(a.bottom, b.bottom)};
}

namespace {
Box BoxOf(const std::vector<Vec2>& points, float grow) {
  Box box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Vec2& p : points) box = Join(box, {p.x, p.y, p.x, p.y});
  return box.Grown(grow);
}
}  // namespace

Shape Circle(Vec2 c, float r) {
  return {[c, r](Vec2 p) { return Length(p - c) - r; }, {c.x - r, c.y - r, c.x + r, c.y + r}};
}

Shape Ellipse(Vec2 c, float rx, float ry) {
  if (Abs(rx - ry) < 1e-4f) return Circle(c, rx);
  return {[c, rx, ry](Vec2 p) {
            const Vec2 q = p - c;
            const float k0 = Length({q.x / rx, q.y / ry});
            const float k1 = Length({q.x / (rx * rx), q.y / (ry * ry)});
            if (k1 < 1e-6f) return -Min(rx, ry);
            return k0 * (k0 - 1.0f) / k1;
          },
          {c.x - rx, c.y - ry, c.x + rx, c.y + ry}};
}

Shape RoundBox(Vec2 c, float hw, float hh, float r) {
  r = Min(r, Min(hw, hh));
  return {[c, hw, hh, r](Vec2 p) {
            const float qx = Abs(p.x - c.x) - hw + r;
            const float qy = Abs(p.y - c.y) - hh + r;
            const float outside = Length({Max(qx, 0.0f), Max(qy, 0.0f)});
            return outside + Min(Max(qx, qy), 0.0f) - r;
          },
          {c.x - hw, c.y - hh, c.x + hw, c.y + hh}};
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
  return {[points = std::move(points), radius = std::move(radius)](Vec2 p) {
            float best = 1e30f;
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
              const Vec2 pa = p - points[i];
              const Vec2 ba = points[i + 1] - points[i];
              const float len2 = Dot(ba, ba);
              const float h = len2 > 0 ? Clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
              const float d = Length(pa - ba * h) - Mix(radius[i], radius[i + 1], h);
              best = Min(best, d);
            }
            return best;
          },
          box};
}

Shape Polygon(std::vector<Vec2> v, float rounding) {
  const Box box = BoxOf(v, rounding);
  return {[v = std::move(v), rounding](Vec2 p) {
            float d = Dot(p - v[0], p - v[0]);
            float s = 1.0f;
            for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
              const Vec2 e = v[j] - v[i];
              const Vec2 w = p - v[i];
              const float len2 = Dot(e, e);
              const float h = len2 > 0 ? Clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
              const Vec2 b = w - e * h;
              d = Min(d, Dot(b, b));
              const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d) - rounding;
          },
          box};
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
  return {[a = std::move(a), b = std::move(b)](Vec2 p) { return Min(a(p), b(p)); }, box};
}

Shape SmoothUnion(Shape a, Shape b, float k) {
  const Box box = Join(a.box, b.box).Grown(k * 0.25f);
  return {[a = std::move(a), b = std::move(b), k](Vec2 p) {
            const float da = a(p), db = b(p);
            const float h = Clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
            return Mix(db, da, h) - k * h * (1.0f - h);
          },
          box};
}

Shape Subtract(Shape a, Shape cut) {
  const Box box = a.box;
  return {[a = std::move(a), cut = std::move(cut)](Vec2 p) { return Max(a(p), -cut(p)); }, box};
}

Shape Intersect(Shape a, Shape b) {
  const Box box{Max(a.box.left, b.box.left), Max(a.box.top, b.box.top), Min(a.box.right, b.box.right),
                Min(a.box.bottom, b.box.bottom)};
  return {[a = std::move(a), b = std::move(b)](Vec2 p) { return Max(a(p), b(p)); }, box};
}

Shape Ring(Shape a, float w) {
  const Box box = a.box.Grown(w);
  return {[a = std::move(a), w](Vec2 p) { return Abs(a(p)) - w; }, box};
}

Shape Grow(Shape a, float by) {
  const Box box = a.box.Grown(Max(by, 0.0f));
  return {[a = std::move(a), by](Vec2 p) { return a(p) - by; }, box};
}

Shape Mirror(Shape a, float axis) {
  const Box box{Min(a.box.left, 2 * axis - a.box.right), a.box.top, Max(a.box.right, 2 * axis - a.box.left),
                a.box.bottom};
  const bool rightSide = a.box.left + a.box.right > 2 * axis;
  return {[a = std::move(a), axis, rightSide](Vec2 p) {
            const float dx = Abs(p.x - axis);
            return a({rightSide ? axis + dx : axis - dx, p.y});
          },
          box};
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
  return {[a = std::move(a), pivot, c, s](Vec2 p) {
            const Vec2 q = p - pivot;
            return a({pivot.x + q.x * c + q.y * s, pivot.y - q.x * s + q.y * c});
          },
          box};
}

Shape Move(Shape a, Vec2 by) {
  const Box box{a.box.left + by.x, a.box.top + by.y, a.box.right + by.x, a.box.bottom + by.y};
  return {[a = std::move(a), by](Vec2 p) { return a(p - by); }, box};
}

}  // namespace cavetap::art
