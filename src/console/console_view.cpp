/*
 * Builds and runs the view that draws the game into a picture in memory and saves it as PNG.
 * Opening has two halves: the first starts helpers on the art, the layout, and the surface with
 * its renderer and fonts, and the second waits for them and ties the results to an engine. After
 * that, an update brings the scene view up to the engine's time, and a save draws what was last
 * prepared. A view can outlive its game: it is shelved without the old engine's log, then bound to
 * a later engine of the same screen size.
 */
#include "console/console_view.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/parallel.h"

namespace cavetap {

// Each part is made on a helper thread of its own; the parts touch nothing but themselves.
struct ConsoleView::Opening::Parts {
 public:
  Parts(const std::filesystem::path& layoutFile, ScreenSize screen)
      // The pictures come from the art recipes beside the layout, through the player's picture cache.
      : reading_([this, folder = layoutFile.parent_path()] {
          library_ = ArtLibrary::Open(folder, ArtLibrary::DefaultCacheFolder(), artError_);
        }),
        layoutReading_([this, layoutFile] { layout_ = LayoutBook::Load(layoutFile, layoutError_); }),
        // The picture this view draws into is made and cleared page by page.
        making_([this, screen] { Make(screen); }) {}
  // A helper may still be making the surface or renderer, so wait before freeing them. The
  // renderer goes first because it draws into the surface.
  ~Parts() {
    Settle();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
  }
  // The helpers hold this object's address, so it must stay where it is; an Opening moves only the
  // pointer to it.
  Parts(const Parts&) = delete;
  Parts& operator=(const Parts&) = delete;

  // Works once, since it moves the parts out. When several parts failed, the layout's problem is
  // reported first, then the fonts', then the surface's or renderer's. Unreadable art only costs a
  // warning.
  std::unique_ptr<ConsoleView> Finish(Engine& engine, std::string& error) {
    Settle();
    if (!layout_) return Failed(error, layoutError_);
    if (!fonts_) return Failed(error, fontError_);
    if (!madeError_.empty()) return Failed(error, madeError_);
    std::unique_ptr<ArtSprites> sprites;
    if (library_) {
      sprites = std::make_unique<ArtSprites>(std::move(*library_), &engine.log());
    } else {
      engine.log().Warning("The pictures cannot be read (" + artError_ + "); placeholders stand in for them.");
    }
    auto view = std::unique_ptr<ConsoleView>(new ConsoleView(engine, std::move(*layout_), std::move(*fonts_),
                                                             std::move(sprites), surface_, renderer_));
    // The view owns both now; left set, they would be freed again by the destructor here.
    surface_ = nullptr;
    renderer_ = nullptr;
    return view;
  }

 private:
  void Make(ScreenSize screen) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ != nullptr ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    // SDL keeps its error text per thread, so it is read here on the helper, not later in Finish.
    if (surface_ == nullptr) {
      madeError_ = std::string("no picture of ") + std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                   " can be made: " + SDL_GetError();
    } else if (renderer_ == nullptr) {
      madeError_ = std::string("the software renderer cannot start: ") + SDL_GetError();
    }
    if (auto fonts = FontBook::Open(fontError_)) fonts_.emplace(std::move(*fonts));
  }
  void Settle() {
    reading_.Wait();
    layoutReading_.Wait();
    making_.Wait();
  }
  static std::unique_ptr<ConsoleView> Failed(std::string& error, const std::string& problem) {
    error = problem;
    return nullptr;
  }

  std::optional<ArtLibrary> library_;
  std::string artError_;
  std::optional<LayoutBook> layout_;
  std::string layoutError_;
  std::optional<FontBook> fonts_;
  std::string fontError_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::string madeError_;
  // Last, so that they start once everything they fill is there, and end before it goes.
  Ahead reading_;
  Ahead layoutReading_;
  Ahead making_;
};

ConsoleView::Opening::Opening(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
// Defaulted here, where Parts is complete, as its unique_ptr needs for deletion.
ConsoleView::Opening::Opening(Opening&&) noexcept = default;
ConsoleView::Opening& ConsoleView::Opening::operator=(Opening&&) noexcept = default;
ConsoleView::Opening::~Opening() = default;

ConsoleView::Opening ConsoleView::Begin(const std::filesystem::path& layoutFile, ScreenSize screen) {
  return Opening(std::make_unique<Opening::Parts>(layoutFile, screen));
}

std::unique_ptr<ConsoleView> ConsoleView::Finish(Opening opening, Engine& engine, std::string& error) {
  return opening.parts_->Finish(engine, error);
}

std::unique_ptr<ConsoleView> ConsoleView::Open(Engine& engine, const std::filesystem::path& layoutFile,
                                               std::string& error) {
  return Finish(Begin(layoutFile, engine.screen()), engine, error);
}

ConsoleView::ConsoleView(Engine& engine, LayoutBook layout, FontBook fonts, std::unique_ptr<ArtSprites> sprites,
                         SDL_Surface* surface, SDL_Renderer* renderer)
    : engine_(&engine),
      layout_(std::move(layout)),
      fonts_(std::move(fonts)),
      sprites_(std::move(sprites)),
      surface_(surface),
      renderer_(renderer) {
  // The parameters are moved from by now, so the scene view gets the members.
  view_ = std::make_unique<SceneView>(engine, layout_, fonts_, renderer_, sprites_.get());
  view_->renderer().DrawStraightInto(surface_);
}

ConsoleView::~ConsoleView() {
  // The scene view was given the renderer, so it goes before the renderer does.
  view_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void ConsoleView::Rebind(Engine& engine) {
  engine_ = &engine;
  if (sprites_) sprites_->SetLog(&engine.log());
  view_->Rebind(engine);
  // Negative means no update yet, so time on the old engine's clock is never subtracted from the
  // new one's.
  walkedAt_ = -1;
}

// Only the sprites' log is dropped; the engine pointer stays, so a released view must not be
// updated before Rebind.
void ConsoleView::Release() {
  if (sprites_) sprites_->SetLog(nullptr);
}

std::unique_ptr<ConsoleView> KeptViews::Take(Engine& engine) {
  const ScreenSize screen = engine.screen();
  const auto found = std::find_if(views_.begin(), views_.end(), [&](const auto& view) {
    return view->picture().w == screen.width && view->picture().h == screen.height;
  });
  if (found == views_.end()) return nullptr;
  // Taken out before the erase, which would otherwise destroy the view; off the shelf, it cannot
  // go to a second game.
  std::unique_ptr<ConsoleView> view = std::move(*found);
  views_.erase(found);
  view->Rebind(engine);
  return view;
}

void KeptViews::Keep(std::unique_ptr<ConsoleView> view) {
  view->Release();
  views_.push_back(std::move(view));
}

// A failed sync returns before the time is noted, so the next update still covers the interval.
// With frames of 0.02 s and 0.05 s passed, a coasting page gets steps of 0.02, 0.02 and 0.01; a
// still one gets 0.05 at once.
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
  // SDL may batch drawing commands, and the surface's pixels are read directly next.
  SDL_RenderFlush(renderer_);
  if (IMG_SavePNG(surface_, file.c_str()) != 0) return "cannot write " + file.string() + ": " + IMG_GetError();
  return std::nullopt;
}

}  // namespace cavetap
