// ConsoleView: the console's own picture of the game, drawn by the software
// renderer at the console's screen size, with no display. It serves the
// screenshot, buttons and press commands through the same view a window uses.
// A program that makes game after game from one data (the fuzzers) keeps the
// views of the games that ended (KeptViews), so that the next game's view
// draws from the pictures and texts they made rather than making them again.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "view/art_sprites.h"
#include "view/fonts.h"
#include "view/layout_book.h"
#include "view/scene_view.h"

namespace cavetap {

class Engine;

class ConsoleView {
 public:
  // A view on its way: its layout read, its fonts and pictures' recipes opened
  // and its picture made, on helper threads.
  class Opening {
   public:
    Opening(Opening&&) noexcept;
    Opening& operator=(Opening&&) noexcept;
    ~Opening();

   private:
    friend class ConsoleView;
    struct Parts;
    explicit Opening(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
  };
  // Starts opening a view of `screen`'s size, beside whatever comes next: a
  // launch builds its game meanwhile.
  static Opening Begin(const std::filesystem::path& layoutFile, ScreenSize screen);
  // The view begun, on `engine`'s game; nothing, with the reason, if a part of it failed.
  static std::unique_ptr<ConsoleView> Finish(Opening opening, Engine& engine, std::string& error);
  // Reads the layout, opens the fonts and makes the picture; nothing, with the reason, if one fails.
  static std::unique_ptr<ConsoleView> Open(Engine& engine, const std::filesystem::path& layoutFile,
                                           std::string& error);
  ~ConsoleView();
  ConsoleView(const ConsoleView&) = delete;
  ConsoleView& operator=(const ConsoleView&) = delete;

  // Lays out a new scene and walks it as of now; a problem of the layout, or nothing.
  std::optional<std::string> Update();
  // Draws the current frame and writes it as a PNG file.
  std::optional<std::string> Save(const std::filesystem::path& file);
  SceneView& view() { return *view_; }
  int height() const { return surface_->h; }
  // The picture as drawn so far.
  const SDL_Surface& picture() const { return *surface_; }
  // Shows `engine`'s game from now on, as a view opened on it would, keeping
  // the layout, the fonts and every picture and text made so far.
  void Rebind(Engine& engine);
  // Lets go of the game it showed: nothing is drawn until the next Rebind.
  void Release();

 private:
  ConsoleView(Engine& engine, LayoutBook layout, FontBook fonts, std::unique_ptr<ArtSprites> sprites,
              SDL_Surface* surface, SDL_Renderer* renderer);

  Engine* engine_;
  LayoutBook layout_;
  FontBook fonts_;
  std::unique_ptr<ArtSprites> sprites_;  // none: every sprite a placeholder
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SceneView> view_;
  double walkedAt_ = -1;  // play time of the last walk
};

// The views of ended games, for the next games of the same screen size to take.
class KeptViews {
 public:
  // A kept view of `engine`'s screen size, shown on its game; none if none is kept.
  std::unique_ptr<ConsoleView> Take(Engine& engine);
  // Keeps the view of a game that ends.
  void Keep(std::unique_ptr<ConsoleView> view);
  std::size_t count() const { return views_.size(); }

 private:
  std::vector<std::unique_ptr<ConsoleView>> views_;
};

}  // namespace cavetap
