#include "console/console_view.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/parallel.h"

namespace cavetap {

std::unique_ptr<ConsoleView> ConsoleView::Open(Engine& engine, const std::filesystem::path& layoutFile,
                                               std::string& error) {
  // The pictures come from the art recipes beside the layout, through the player's picture cache;
  // their recipes are read while the layout is.
  std::string artError;
  std::optional<ArtLibrary> library;
  Ahead reading([&] { library = ArtLibrary::Open(layoutFile.parent_path(), ArtLibrary::DefaultCacheFolder(), artError); });
  // The layout is read beside the picture this view draws into, which is made and cleared page by page.
  std::optional<LayoutBook> layout;
  Ahead layoutReading([&] { layout = LayoutBook::Load(layoutFile, error); });
  const ScreenSize screen = engine.screen();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  const auto made = [&]() -> std::optional<std::string> {
    if (surface == nullptr) {
      return std::string("no picture of ") + std::to_string(screen.width) + "x" + std::to_string(screen.height) +
             " can be made: " + SDL_GetError();
    }
    if (renderer == nullptr) return std::string("the software renderer cannot start: ") + SDL_GetError();
    return std::nullopt;
  }();
  std::string fontError;
  auto fonts = FontBook::Open(fontError);
  layoutReading.Wait();
  reading.Wait();
  const auto fail = [&](std::string problem) -> std::unique_ptr<ConsoleView> {
    error = std::move(problem);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
    return nullptr;
  };
  if (!layout) return fail(error);
  if (!fonts) return fail(fontError);
  if (made) return fail(*made);
  std::unique_ptr<ArtSprites> sprites;
  if (library) {
    sprites = std::make_unique<ArtSprites>(std::move(*library), &engine.log());
  } else {
    engine.log().Warning("The pictures cannot be read (" + artError + "); placeholders stand in for them.");
  }
  return std::unique_ptr<ConsoleView>(
      new ConsoleView(engine, std::move(*layout), std::move(*fonts), std::move(sprites), surface, renderer));
}

ConsoleView::ConsoleView(Engine& engine, LayoutBook layout, FontBook fonts, std::unique_ptr<ArtSprites> sprites,
                         SDL_Surface* surface, SDL_Renderer* renderer)
    : engine_(&engine),
      layout_(std::move(layout)),
      fonts_(std::move(fonts)),
      sprites_(std::move(sprites)),
      surface_(surface),
      renderer_(renderer) {
  view_ = std::make_unique<SceneView>(engine, layout_, fonts_, renderer_, sprites_.get());
}

ConsoleView::~ConsoleView() {
  view_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void ConsoleView::Rebind(Engine& engine) {
  engine_ = &engine;
  if (sprites_) sprites_->SetLog(&engine.log());
  view_->Rebind(engine);
  walkedAt_ = -1;
}

void ConsoleView::Release() {
  if (sprites_) sprites_->SetLog(nullptr);
}

std::unique_ptr<ConsoleView> KeptViews::Take(Engine& engine) {
  const ScreenSize screen = engine.screen();
  const auto found = std::find_if(views_.begin(), views_.end(), [&](const auto& view) {
    return view->picture().w == screen.width && view->picture().h == screen.height;
  });
  if (found == views_.end()) return nullptr;
  std::unique_ptr<ConsoleView> view = std::move(*found);
  views_.erase(found);
  view->Rebind(engine);
  return view;
}

void KeptViews::Keep(std::unique_ptr<ConsoleView> view) {
  view->Release();
  views_.push_back(std::move(view));
}

std::optional<std::string> ConsoleView::Update() {
  if (auto problem = view_->Sync()) return problem;
  const double now = engine_->time().Now();
  double passed = walkedAt_ < 0 ? 0.0 : now - walkedAt_;
  walkedAt_ = now;
  // A flung page coasts frame by frame, as in the window, however long the console ran
  // without a picture; it stops within a few seconds, and the rest is walked at once.
  const double frame = engine_->options().frameSeconds;
  while (passed > frame && view_->coasting()) {
    view_->Prepare(static_cast<float>(frame));
    passed -= frame;
  }
  view_->Prepare(static_cast<float>(passed));
  return std::nullopt;
}

std::optional<std::string> ConsoleView::Save(const std::filesystem::path& file) {
  view_->Draw();
  SDL_RenderFlush(renderer_);
  if (IMG_SavePNG(surface_, file.c_str()) != 0) return "cannot write " + file.string() + ": " + IMG_GetError();
  return std::nullopt;
}

}  // namespace cavetap
