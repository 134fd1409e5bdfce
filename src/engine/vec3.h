// Vec3: a point or scale in the scene's space. The engine has no rotation, so
// positions and scales are all a transform needs.
#pragma once

namespace cavetap {

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  // Component-wise product, as a parent's scale applies to a child's offset.
  friend constexpr Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  friend constexpr Vec3 operator/(Vec3 a, Vec3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
  friend constexpr bool operator==(Vec3, Vec3) = default;

  static constexpr Vec3 One() { return {1, 1, 1}; }
};

}  // namespace cavetap
