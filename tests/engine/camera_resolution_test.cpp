#include "engine/camera_resolution.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

#include "engine/camera.h"
#include "test_support.h"

namespace cavetap {
namespace {

TEST(CameraResolution, FitsA9By16PictureOnEveryScreenAtStart) {
  struct Case {
    ScreenSize screen;
    ViewportRect before;
    ViewportRect fitted;
  };
  const Case cases[] = {
      {{1080, 1920}, {}, {0, 0, 1, 1}},
      {{1440, 2560}, {}, {0, 0, 1, 1}},
      // Narrower: r = 1080 / (2340 * 0.5625); bars above and below.
      {{1080, 2340}, {}, {0, 0.0897435897f, 1, 0.8205128205f}},
      // Wider: r = 4 / 3; bars left and right.
      {{1536, 2048}, {}, {0.125f, 0, 0.75f, 1}},
      // Only the height and y, or only the width and x, are the fit's.
      {{1080, 2340}, {0.2f, 0.3f, 0.6f, 0.5f}, {0.2f, 0.0897435897f, 0.6f, 0.8205128205f}},
      {{1536, 2048}, {0.2f, 0.3f, 0.6f, 0.5f}, {0.125f, 0.3f, 0.75f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + " x " + std::to_string(c.screen.height));
    Camera* camera = nullptr;
    EngineOptions options;
    options.screen = c.screen;
    auto engine = testing::MakeEngine(
        [&](Scene& scene) {
          GameObject& view = scene.CreateObject("Main Camera");
          camera = &view.Add<Camera>();
          camera->viewport = c.before;
          view.Add<CameraResolution>();
        },
        options);
    engine->Launch();
    const ViewportRect fitted = camera->viewport;
    EXPECT_NEAR(fitted.x, c.fitted.x, 1e-6);
    EXPECT_NEAR(fitted.y, c.fitted.y, 1e-6);
    EXPECT_NEAR(fitted.width, c.fitted.width, 1e-6);
    EXPECT_NEAR(fitted.height, c.fitted.height, 1e-6);

    // Fitting again from the fitted viewport changes nothing, whoever calls it.
    const Inspector::Member* rate = engine->scene().inspector().Find("CameraResolution.CameraRate");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(std::get<Inspector::Operation>(*rate)(std::nullopt), std::nullopt);
    EXPECT_EQ(camera->viewport, fitted);
  }
}

}  // namespace
}  // namespace cavetap
