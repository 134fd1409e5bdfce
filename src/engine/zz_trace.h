/*
 * Prints a timestamped line to stderr when ZZ_TRACE is set in the environment.
 */
#pragma once
#include <chrono>
#include <cstdio>
#include <cstdlib>
inline void ZzTrace(const char* what) {
  /* Looked up once, at the first call; later changes go unnoticed. */
  static const bool on = std::getenv("ZZ_TRACE") != nullptr;
  if (!on) return;
  using C = std::chrono::steady_clock;
  static thread_local int dummy = 0; (void)dummy;
  const double t = std::chrono::duration<double>(C::now().time_since_epoch()).count() * 1e3;
  std::fprintf(stderr, "ZZ %.3f %s\n", t, what);
}
