/*
 * Checks how a Placement turns its parent's rectangle into its own, how scaling keeps the pivot
 * still, and where a Rect's edges lie.
 */
#include "toolkit/rect_transform.h"

#include <gtest/gtest.h>

namespace cavetap {
namespace {

TEST(RectTransform, PlacesByAnchorsPivotPositionAndSize) {
  const Rect parent{100, 200, 1000, 500};
  struct Case {
    const char* what;
    Placement placement;
    Rect expected;
  };
  // Each placement lists both anchors, the pivot, the position and the size, with y growing
  // downwards. Stretched anchors make the size a difference: 1000 wide with -40 gives 960.
  const Case cases[] = {
      {"top left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {300, 40}}, {110, 220, 300, 40}},
      {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}, {500, 400, 200, 100}},
      {"bottom right, pivot at its corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}}, {1040, 640, 50, 50}},
      {"stretched with a margin", {{0, 0}, {1, 1}, {0, 0}, {20, 30}, {-40, -60}}, {120, 230, 960, 440}},
      {"stretched across, fixed height at the bottom", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}},
       {100, 580, 1000, 120}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.placement.Place(parent), c.expected) << c.what;
}

TEST(RectTransform, ScalesAroundItsPivot) {
  Placement centred{{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {100, 100}};
  // The pivot lies at 50,50, so halving keeps 25 on each side of it.
  EXPECT_EQ(centred.Scaled({0, 0, 100, 100}, {0.5f, 0.5f}), (Rect{25, 25, 50, 50}));
  Placement cornered{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}};
  EXPECT_EQ(cornered.Scaled({10, 10, 100, 100}, {2, 2}), (Rect{10, 10, 200, 200}));
}

TEST(RectTransform, IntersectionIsEmptyWhenRectanglesDoNotMeet) {
  const Rect a{0, 0, 100, 100};
  // The overlap ends at a's edge: 100 - 50 wide, 100 - 60 high.
  EXPECT_EQ(a.Intersect({50, 60, 100, 100}), (Rect{50, 60, 50, 40}));
  EXPECT_TRUE(a.Intersect({200, 0, 10, 10}).Empty());
  EXPECT_TRUE(a.Contains({0, 0}));
  EXPECT_FALSE(a.Contains({100, 50}));  // the right edge belongs to the neighbour
}

}  // namespace
}  // namespace cavetap
