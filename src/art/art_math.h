// The arithmetic of the picture generator. Only + - * / and sqrt, which IEEE
// rounds the same on every machine, plus our own sine and cosine, so that one
// recipe gives the same bytes everywhere (the art sources build without
// contraction into fused multiply-adds).
#pragma once

#include <cmath>

// The loops over a row of points or pixels are built twice on x86-64 with
// GCC: as usual and for AVX2, taken at run time where the processor has it.
// Both do the same IEEE operations on each float, four or eight at a time
// (AVX2 brings no fused multiply-adds), so the bytes are the same either way.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define CAVETAP_ART_ROWS __attribute__((target_clones("avx2", "default")))
#else
#define CAVETAP_ART_ROWS
#endif

namespace cavetap::art {

inline constexpr float kPi = 3.14159265358979f;

struct Vec2 {
  float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline float Smooth(float t) {
  t = Clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
inline float Min(float a, float b) { return a < b ? a : b; }
inline float Max(float a, float b) { return a > b ? a : b; }
inline float Abs(float a) { return a < 0 ? -a : a; }

// Sine of x radians, good to about 1e-6 over any range the art uses.
inline float Sin(float x) {
  const float turns = x / (2.0f * kPi);
  x = x - 2.0f * kPi * std::floor(turns + 0.5f);  // now in [-pi, pi]
  if (x > 0.5f * kPi) x = kPi - x;
  if (x < -0.5f * kPi) x = -kPi - x;  // now in [-pi/2, pi/2]
  const float x2 = x * x;
  return x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
}
inline float Cos(float x) { return Sin(x + 0.5f * kPi); }
inline Vec2 Polar(float angle, float radius) { return {Cos(angle) * radius, Sin(angle) * radius}; }

}  // namespace cavetap::art
