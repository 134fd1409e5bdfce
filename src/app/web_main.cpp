// cavetap in a browser: the game played in the page's canvas, on the saved game
// kept in the browser's storage. The page (web/pre.js) mounts that storage at
// $XDG_DATA_HOME before this runs and copies the files back to it as they
// change; the pictures are drawn once and kept there too ($XDG_CACHE_HOME).
// The command line is the window's: --window WxH, the page's size; and when
// the page's address asks for them, --frame-times FILE (?frame-times) and
// --frame-step SECONDS (?frame-step, a sixtieth of a second).
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "art/art_library.h"
#include "desktop/folder_cloud_saves.h"
#include "desktop/game_window.h"
#include "desktop/sdl_audio.h"
#include "desktop/sqlite_store.h"
#include "desktop/store_location.h"
#include "engine/engine.h"
#include "scene/game_data.h"
#include "scene/game_scene.h"
#include "sim/asking_cloud_saves.h"
#include "sim/service_stand_ins.h"
#include "sim/simulated_ad_service.h"
#include "view/art_sprites.h"
#include "view/layout_book.h"

namespace {

// Everything the game needs while the page is open; the frames run after main
// has returned, so none of it lives on main's stack.
struct Page {
  cavetap::GameData data;
  cavetap::LayoutBook layout;
  std::filesystem::path store = cavetap::DefaultStorePath();
  std::filesystem::path cloud = cavetap::FolderCloudSaves::DefaultFolder();
  std::unique_ptr<cavetap::Engine> engine;
  std::unique_ptr<cavetap::ArtSprites> sprites;
};

int Fail(const std::string& why) {
  std::cerr << "cavetap: " << why << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  cavetap::WindowOptions window;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    int width = 0, height = 0;
    if (option == "--window" && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width >= 90 &&
        height >= 160 && width <= 20000 && height <= 20000) {
      window.size = cavetap::ScreenSize{width, height};
    } else if (option == "--frame-times") {
      window.frameTimes = argv[i + 1];
    } else if (double step = 0; option == "--frame-step" && std::sscanf(argv[i + 1], "%lf", &step) == 1 &&
                                step > 0 && step <= 1) {
      window.frameStep = step;
    }
  }
  const auto folder = cavetap::GameData::DefaultFolder();
  std::string error;
  auto data = cavetap::GameData::Load(folder, error);
  if (!data) return Fail("the game's data cannot be read: " + error);
  auto layout = cavetap::LayoutBook::Load(cavetap::LayoutBook::DefaultFile(folder), error);
  if (!layout) return Fail(error);
  auto* page = new Page{std::move(*data), std::move(*layout), cavetap::DefaultStorePath(),
                        cavetap::FolderCloudSaves::DefaultFolder(), nullptr, nullptr};  // lives as long as the page
  page->engine = std::make_unique<cavetap::Engine>(
      cavetap::EngineServices{
          .store = [page](cavetap::Log& log) { return cavetap::SqliteStore::Open(page->store, log); },
          .ads = [](cavetap::Log&) { return std::make_unique<cavetap::SimulatedAdService>(); },
          .cloud = [page](cavetap::Log& log) -> std::unique_ptr<cavetap::CloudSaves> {
            // The cloud slot is a folder in the browser's own storage, after the sign-in's question.
            return std::make_unique<cavetap::AskingCloudSaves>(
                std::make_unique<cavetap::FolderCloudSaves>(page->cloud, &log));
          },
          .audio = [folder](cavetap::Log& log) { return cavetap::OpenDesktopAudio(folder, log); }},
      cavetap::DeviceClock::FollowingSystem(), cavetap::EngineOptions{.products = page->data.services.products});
  cavetap::Engine& engine = *page->engine;
  engine.AddScene([page](cavetap::Scene& scene) {
    cavetap::BuildGameScene(scene, page->data);
    cavetap::AddServiceStandIns(scene, /*answersLoads=*/true);
  });
  engine.audio().KeepPlays(false);
  engine.Launch();
  if (auto problem = page->layout.Apply(engine.scene())) {
    engine.Quit();
    return Fail(*problem);
  }
  if (auto library = cavetap::ArtLibrary::Open(folder, cavetap::ArtLibrary::DefaultCacheFolder(), error)) {
    page->sprites = std::make_unique<cavetap::ArtSprites>(std::move(*library), &engine.log());
  } else {
    std::cerr << "cavetap: the pictures cannot be read (" << error << "); placeholders stand in for them\n";
  }
  // The frames run from the browser's animation frames once this returns.
  if (cavetap::RunGameWindow(engine, page->layout, window, error, page->sprites.get()) != 0) return Fail(error);
  return 0;
}
