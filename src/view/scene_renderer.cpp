#include "view/scene_renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include <SDL_ttf.h>

#include "engine/camera.h"
#include "engine/parallel.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "toolkit/animator.h"
#include "toolkit/button.h"
#include "toolkit/canvas_group.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/list_focus.h"
#include "toolkit/slider.h"
#include "view/layout_book.h"
#include "view/rich_text.h"
#include "view/sprite_bank.h"
#include "view/stretch.h"
#include "view/view_constants.h"

namespace cavetap {

struct SceneRenderer::LabelPicture {
  std::string text;
  std::string compact;  // drawn instead of `text` when that does not fit
  float size = 0;
  Color color{};
  int width = 0, height = 0;
  FontFace face = FontFace::Default;
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  bool wrap = true;
  TextStyle style{FontFace::Default};  // as it was last set
  SDL_Texture* texture = nullptr;
  int textureWidth = 0, textureHeight = 0;
  SDL_Rect ink{};  // where the texture lies in the text's picture
  std::vector<TextRun> runs;  // what it is made from, while it waits to be made
  bool pending = false;       // set anew and not made yet
  bool settled = false;        // set since (see SetText), its picture and ink waiting for MakeTexts
  SDL_Surface* set = nullptr;  // the text's picture as set; null: nothing to draw
  SDL_Rect setInk{};           // where the ink lies in it
  std::uint64_t version = 0;
  std::uint64_t lastUsed = 0;
  std::size_t bytes = 0;  // of the texture's pixels
};

struct SceneRenderer::SpritePicture {
  std::string name;
  bool real = false;  // the bank has a picture by this name
  // The picture made at the output sizes it was drawn at lately: drawing it
  // then is a plain copy, much cheaper than stretching it every frame. Only
  // these are kept; the picture at its own size is read again to make another.
  struct Sized {
    int width = 0, height = 0;
    SDL_Texture* texture = nullptr;
    std::uint64_t used = 0;
    bool opaque = false;  // every pixel covered: copied without blending when not faded
    Color tint{};         // the colour multiplied in
  };
  std::vector<Sized> sized;
  int width = 0, height = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
  Color tint{};                     // the placeholder's colour
  SDL_Texture* caption = nullptr;   // the placeholder's caption, its name
  int captionWidth = 0, captionHeight = 0;
  bool looked = false;
};

struct SceneRenderer::Walk {
  LayoutLook* page = nullptr;
  Rect pageRect;  // output pixels
  float lit = -1;  // the fade around the nearest resting card, for what keeps its light on it; -1: none
};

namespace {

// A soft colour for a placeholder, the same for a name on every machine.
Color PlaceholderTint(const std::string& name) {
  // The interface's cards are light, so their texts read the same before and after the art.
  for (const char* light : {"panel", "dialog", "row"}) {
    if (name == light) return {0xF6, 0xE7, 0xD8, 255};
  }
  if (name == "dim") return {0, 0, 0, 170};
  static constexpr Color kPalette[] = {
      {0x5E, 0x8C, 0x3A, 255}, {0xC9, 0x8B, 0x4A, 255}, {0x7A, 0x52, 0x33, 255}, {0x2C, 0x7D, 0xA0, 255},
      {0x6E, 0x73, 0x81, 255}, {0x4B, 0x2E, 0x6B, 255}, {0x8C, 0x2D, 0x19, 255}, {0x7F, 0xB2, 0xE5, 255},
      {0x24, 0x1E, 0x5C, 255}, {0xF2, 0xC1, 0x4E, 255}, {0x3F, 0xA7, 0xA0, 255}, {0xE8, 0x6A, 0x5C, 255}};
  std::uint32_t hash = 2166136261u;
  // The number in a name ("character_12") does not change its family's colour.
  for (const char c : name) {
    if (c >= '0' && c <= '9') continue;
    hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  }
  return kPalette[hash % std::size(kPalette)];
}

// Whether every pixel of the rows from `first` to `last` is fully covered.
bool OpaqueRows(const SDL_Surface& picture, int first, int last) {
  for (int y = first; y < last; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture.pixels) + y * picture.pitch);
    // A row at a time, without a branch per pixel, so that the test goes wide.
    std::uint32_t all = 0xFF000000u;
    for (int x = 0; x < picture.w; ++x) all &= row[x];
    if (all != 0xFF000000u) return false;
  }
  return true;
}

// Whether every pixel is fully covered; a large picture is looked at in bands of rows on all cores.
bool Opaque(const SDL_Surface& picture) {
  if (static_cast<long>(picture.w) * picture.h < kSpreadPixels) return OpaqueRows(picture, 0, picture.h);
  const int bands = (picture.h + kBandRows - 1) / kBandRows;
  std::atomic<bool> opaque{true};
  ParallelFor(static_cast<std::size_t>(bands), [&](std::size_t band) {
    const int first = static_cast<int>(band) * kBandRows;
    if (opaque.load(std::memory_order_relaxed) && !OpaqueRows(picture, first, std::min(picture.h, first + kBandRows))) {
      opaque.store(false, std::memory_order_relaxed);
    }
  });
  return opaque.load();
}

// The smallest rectangle that holds every pixel with any cover.
SDL_Rect InkBounds(const SDL_Surface& picture) {
  int left = picture.w, top = picture.h, right = -1, bottom = -1;
  for (int y = 0; y < picture.h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture.pixels) + y * picture.pitch);
    // Most rows of a label's box are clear: a row is looked at whole first, without a branch per pixel.
    std::uint32_t any = 0;
    for (int x = 0; x < picture.w; ++x) any |= row[x];
    if ((any >> 24) == 0) continue;
    int first = 0, last = picture.w - 1;
    while ((row[first] >> 24) == 0) ++first;
    while ((row[last] >> 24) == 0) --last;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  if (right < 0) return {0, 0, 0, 0};
  return {left, top, right - left + 1, bottom - top + 1};
}

// The fonts a label's text may be set in, one bit for each face and weight.
unsigned FontsOf(FontFace face, const std::vector<TextRun>& runs, bool shorterForm) {
  bool regular = false, bold = false;
  for (const TextRun& run : runs) (run.bold ? bold : regular) = true;
  if (shorterForm) regular = bold = true;  // its markup is read only if it is set
  const unsigned at = 2 * static_cast<unsigned>(face);
  return (regular ? 1u << at : 0u) | (bold ? 2u << at : 0u);
}

Color Multiply(Color a, Color b, float alpha) {
  auto channel = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
  const float faded = std::clamp(static_cast<float>(channel(a.a, b.a)) * alpha, 0.0f, 255.0f);
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), static_cast<std::uint8_t>(std::lround(faded))};
}

// The roots drawn as the interface, in this order; every other root is the world.
constexpr const char* kInterfaceRoots[] = {"Canvas", "Overlay"};

bool IsInterfaceRoot(const std::string& name) {
  for (const char* layer : kInterfaceRoots) {
    if (name == layer) return true;
  }
  return false;
}

// How tall a row of a list stands, in reference pixels: a list inside it as
// tall as its own active rows, else its span of the list's rows.
float RowHeight(const GameObject& row, const RowList& list) {
  const auto* look = row.Get<LayoutLook>();
  if (look != nullptr && look->list) {
    const RowList& inner = *look->list;
    float height = 2 * inner.padding;
    bool first = true;
    for (const auto& child : row.children()) {
      if (!child->activeSelf()) continue;
      height += RowHeight(*child, inner) + (first ? 0 : inner.gap);
      first = false;
    }
    return std::max(height, 1.0f);
  }
  const float rows = static_cast<float>(look != nullptr ? std::max(1, look->span) : 1);
  return rows * list.rowHeight + (rows - 1) * list.gap;
}

float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

// A white square with rounded corners (radius half its size), soft at the edge.
SDL_Texture* MakeRound(SDL_Renderer* renderer) {
  constexpr int kSize = 2 * kRoundTextureRadius;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  const float radius = static_cast<float>(kRoundTextureRadius);
  for (int y = 0; y < kSize; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < kSize; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - radius, dy = static_cast<float>(y) + 0.5f - radius;
      const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      row[x] = (static_cast<std::uint32_t>(std::lround(coverage * 255)) << 24) | 0xFFFFFFu;
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// White at the top fading to nothing at the bottom.
SDL_Texture* MakeShade(SDL_Renderer* renderer) {
  constexpr int kHeight = 64;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  for (int y = 0; y < kHeight; ++y) {
    auto* pixel = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    const auto alpha = static_cast<std::uint32_t>(255 * (1.0f - static_cast<float>(y) / (kHeight - 1)));
    *pixel = (alpha << 24) | 0xFFFFFFu;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// A picture's size and nine-slice borders, in its own pixels.
struct Shape9 {
  int width, height, left, top, right, bottom;
};

bool OwnSize(const Shape9& shape, int width, int height, Color tint) {
  return width == shape.width && height == shape.height && tint == Color{255, 255, 255, 255};
}

// The whole output pixels a picture covers, as it is drawn.
std::pair<int, int> DrawnSize(const SDL_FRect& rect) {
  const int x0 = static_cast<int>(std::lround(rect.x)), y0 = static_cast<int>(std::lround(rect.y));
  const int x1 = static_cast<int>(std::lround(rect.x + rect.w)), y1 = static_cast<int>(std::lround(rect.y + rect.h));
  return {x1 - x0, y1 - y0};
}

// The picture at its own size in the renderer's pixel format; null if the bank
// cannot give it (or gives another size than it said). Safe on any thread.
SDL_Surface* ReadPicture(SpriteBank* bank, const std::string& name, int width, int height) {
  if (bank == nullptr || width <= 0 || height <= 0) return nullptr;
  // Straight into the surface's pixels, in its byte order: no copy of the picture is made.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "ARGB8888 keeps its bytes as B, G, R, A");
  const PixelsOut out{static_cast<std::uint8_t*>(surface->pixels), static_cast<std::size_t>(surface->pitch), width,
                      height, PixelsOut::Order::Bgra};
  if (!bank->LoadInto(name, out)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

// The picture made at an output size and colour from its own pixels, into
// `made` (of that size): nine-sliced (the borders keep their size in reference
// pixels, less if the picture is smaller; the middle stretches) with the tint
// multiplied in. Safe on any thread.
void MakeSized(SDL_Surface& source, const Shape9& shape, float scale, SDL_Surface& made, Color tint) {
  const int width = made.w, height = made.h;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float across = std::min(1.0f, w / std::max(1.0f, static_cast<float>(shape.left + shape.right) * scale));
  const float down = std::min(1.0f, h / std::max(1.0f, static_cast<float>(shape.top + shape.bottom) * scale));
  const int left = static_cast<int>(std::lround(static_cast<float>(shape.left) * scale * across));
  const int right = static_cast<int>(std::lround(static_cast<float>(shape.right) * scale * across));
  const int top = static_cast<int>(std::lround(static_cast<float>(shape.top) * scale * down));
  const int bottom = static_cast<int>(std::lround(static_cast<float>(shape.bottom) * scale * down));
  const int xs[] = {0, left, width - right, width};
  const int ys[] = {0, top, height - bottom, height};
  const int us[] = {0, shape.left, shape.width - shape.right, shape.width};
  const int vs[] = {0, shape.top, shape.height - shape.bottom, shape.height};
  // A part with no pixels of its own to stretch stays clear.
  bool whole = true;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const bool drawn = xs[column + 1] - xs[column] <= 0 || ys[row + 1] - ys[row] <= 0 ||
                         (us[column + 1] - us[column] > 0 && vs[row + 1] - vs[row] > 0);
      whole = whole && drawn;
    }
  }
  if (!whole) SDL_FillRect(&made, nullptr, 0);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      SDL_Rect to{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
      SDL_Rect from{us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]};
      if (to.w <= 0 || to.h <= 0 || from.w <= 0 || from.h <= 0) continue;
      StretchLinear(source, from, made, to);
    }
  }
  // The tint is made part of the picture: a tinted copy would take the renderer's slow path every frame.
  if (tint != Color{255, 255, 255, 255}) {
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(made.pixels) + y * made.pitch);
      for (int x = 0; x < width; ++x) {
        const std::uint32_t p = row[x];
        const auto channel = [&](int shift, std::uint8_t by) {
          return ((((p >> shift) & 0xFF) * by + 127) / 255) << shift;
        };
        row[x] = (p & 0xFF000000u) | channel(16, tint.r) | channel(8, tint.g) | channel(0, tint.b);
      }
    }
  }
}

// The picture at its own size, copied into `made` (of the same size and format).
void CopyPixels(const SDL_Surface& source, SDL_Surface& made) {
  const auto rowBytes = static_cast<std::size_t>(source.w) * 4;
  for (int y = 0; y < source.h; ++y) {
    std::memcpy(static_cast<std::uint8_t*>(made.pixels) + static_cast<std::ptrdiff_t>(y) * made.pitch,
                static_cast<const std::uint8_t*>(source.pixels) + static_cast<std::ptrdiff_t>(y) * source.pitch,
                rowBytes);
  }
}

}  // namespace

// A texture whose pixels are drawn in place. The software renderer's texture
// is a picture in memory, so a streaming one is locked and drawn into (a
// backdrop over the screen is 12 MB: made apart and copied in, it was made
// twice over, page by fresh page); elsewhere a picture in memory is drawn and
// becomes the texture at the end. Made and finished on the renderer's thread;
// its pixels may be drawn on any.
class SceneRenderer::TextureCanvas {
 public:
  TextureCanvas(SDL_Renderer* renderer, bool inPlace, int width, int height) : renderer_(renderer) {
    if (inPlace) {
      texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
      void* pixels = nullptr;
      int pitch = 0;
      if (texture_ != nullptr && SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
      }
    } else {
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    }
  }
  ~TextureCanvas() {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  }
  TextureCanvas(TextureCanvas&& other) noexcept
      : renderer_(other.renderer_), texture_(std::exchange(other.texture_, nullptr)),
        surface_(std::exchange(other.surface_, nullptr)) {}
  TextureCanvas(const TextureCanvas&) = delete;
  TextureCanvas& operator=(const TextureCanvas&) = delete;
  TextureCanvas& operator=(TextureCanvas&&) = delete;

  // Where to draw; null if the texture could not be made.
  SDL_Surface* surface() const { return surface_; }
  // The texture, drawn; null if it could not be made.
  SDL_Texture* Finish() {
    if (surface_ == nullptr) return nullptr;
    SDL_Texture* texture = nullptr;
    if (texture_ != nullptr) {
      SDL_FreeSurface(std::exchange(surface_, nullptr));
      SDL_UnlockTexture(texture_);
      texture = std::exchange(texture_, nullptr);
    } else {
      texture = SDL_CreateTextureFromSurface(renderer_, surface_);
      SDL_FreeSurface(std::exchange(surface_, nullptr));
    }
    if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
  }

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  SDL_Surface* surface_ = nullptr;
};

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontBook& fonts, const LayoutBook& layout, SpriteBank* sprites)
    : renderer_(renderer), fonts_(fonts), layout_(layout), sprites_(sprites) {
  round_ = MakeRound(renderer_);
  shade_ = MakeShade(renderer_);
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    // The software renderer's output keeps its pixels from one frame to the next; others may not.
    if (info.name != nullptr && std::string_view(info.name) == "software") {
      keeping_ = Keeping::Output;
      inPlace_ = true;
    } else if ((info.flags & SDL_RENDERER_TARGETTEXTURE) != 0) {
      keeping_ = Keeping::Frame;
    }
  }
}

SceneRenderer::~SceneRenderer() {
  TakeOpenedFaces();
  Forget();
  if (frame_ != nullptr) SDL_DestroyTexture(frame_);
  if (round_ != nullptr) SDL_DestroyTexture(round_);
  if (shade_ != nullptr) SDL_DestroyTexture(shade_);
}

void SceneRenderer::Forget() {
  TakeReadAhead();
  TakeOpenedFaces();
  for (auto& [key, label] : labels_) {
    if (label->texture != nullptr) SDL_DestroyTexture(label->texture);
  }
  labels_.clear();
  for (auto& [name, sprite] : spriteCache_) {
    for (const auto& sized : sprite->sized) SDL_DestroyTexture(sized.texture);
    if (sprite->caption != nullptr) SDL_DestroyTexture(sprite->caption);
  }
  spriteCache_.clear();
  for (const auto& kept : sources_) SDL_FreeSurface(kept.surface);
  sources_.clear();
  for (const auto& ahead : madeAhead_) SDL_DestroyTexture(ahead.texture);
  madeAhead_.clear();
  sourceBytes_ = 0;
  sizedBytes_ = 0;
  labelBytes_ = 0;
  drewOnce_ = false;
}

SDL_FRect SceneRenderer::Output(const Rect& reference) const {
  return {picture_.x + reference.x * scale_, picture_.y + reference.y * scale_, reference.width * scale_,
          reference.height * scale_};
}

bool SceneRenderer::Prepare(Scene& scene, int language, float seconds) {
  ++walks_;
  language_ = language;
  seconds_ = std::max(0.0f, seconds);
  // The pulse's phase, kept small so that it never loses precision over a long session.
  pulseClock_ = std::fmod(pulseClock_ + seconds_, kPulseSeconds);
  animating_ = false;
  pulsing_ = false;
  steps_.clear();
  targets_.clear();

  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  output_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  ViewportRect viewport{};
  GameObject* cameraObject = nullptr;
  for (const auto& root : scene.roots()) {
    if (root->Get<Camera>() != nullptr) cameraObject = root.get();
  }
  if (cameraObject != nullptr) viewport = cameraObject->Get<Camera>()->viewport;
  picture_ = {viewport.x * output_.width, (1 - viewport.y - viewport.height) * output_.height,
              viewport.width * output_.width, viewport.height * output_.height};
  scale_ = picture_.width / kReferenceWidth;

  // One dialog at a time: those that wait under another are not drawn until it goes.
  waiting_.clear();
  std::vector<const GameObject*> dialogs;
  for (const char* layer : kInterfaceRoots) {
    for (const auto& root : scene.roots()) {
      if (root->name() == layer) CollectDialogs(*root, dialogs);
    }
  }
  for (std::size_t i = 0; i + 1 < dialogs.size(); ++i) {
    if (dialogs[i]->Get<LayoutLook>()->waits) waiting_.push_back(dialogs[i]);
  }

  steps_.push_back({Step::Kind::Clip, {picture_.x, picture_.y, picture_.width, picture_.height}});
  WalkWorld(scene);
  for (const char* layer : kInterfaceRoots) {
    for (const auto& root : scene.roots()) {
      if (root->name() != layer) continue;
      Walk walk;
      WalkInterface(*root, {0, 0, kReferenceWidth, kReferenceHeight}, 1, true, true, walk);
    }
  }
  steps_.push_back({Step::Kind::Unclip});
  FinishSteps();
  Trim();
  changedBeyondBreath_ =
      !drewOnce_ || !std::equal(steps_.begin(), steps_.end(), drawn_.begin(), drawn_.end(),
                                [](const Step& a, const Step& b) {
                                  // What only breathes may move, and a living character may blink.
                                  return a.breathing ? a.kind == b.kind && b.breathing : a == b;
                                });
  return !drewOnce_ || steps_ != drawn_;
}

namespace {

// The children of a node in the order they are drawn: by their layout order, then as in the scene.
std::vector<GameObject*> DrawingOrder(const GameObject& node) {
  std::vector<std::pair<int, GameObject*>> ordered;
  bool reordered = false;
  for (const auto& child : node.children()) {
    const auto* look = child->Get<LayoutLook>();
    const int order = look != nullptr ? look->order : 0;
    reordered = reordered || order != 0;
    ordered.emplace_back(order, child.get());
  }
  if (reordered) {
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  std::vector<GameObject*> children;
  children.reserve(ordered.size());
  for (const auto& [order, child] : ordered) children.push_back(child);
  return children;
}

}  // namespace

void SceneRenderer::CollectDialogs(const GameObject& node, std::vector<const GameObject*>& shown) const {
  if (!node.activeSelf() || node.destroying()) return;
  const auto* look = node.Get<LayoutLook>();
  if (look != nullptr && look->motion != PanelMotion::None) {
    // A panel on its way out no longer counts; one on its way in does.
    const auto* animator = node.Get<Animator>();
    if (animator == nullptr || !animator->GetBool("open")) return;
  }
  if (look != nullptr && look->dim) shown.push_back(&node);
  if (look != nullptr && look->list) return;  // rows hold no dialogs
  for (const GameObject* child : DrawingOrder(node)) CollectDialogs(*child, shown);
}

void SceneRenderer::WalkWorld(Scene& scene) {
  const GameObject* cameraObject = nullptr;
  const Camera* camera = nullptr;
  for (const auto& root : scene.roots()) {
    if (const auto* found = root->Get<Camera>()) {
      camera = found;
      cameraObject = root.get();
    }
  }
  if (camera == nullptr) return;
  struct Entry {
    int order;
    std::size_t index;
    const GameObject* object;
    const Image* image;
    bool breathing;  // it, or what carries it, only breathes
  };
  std::vector<Entry> entries;
  std::function<void(const GameObject&, bool)> collect = [&](const GameObject& node, bool carried) {
    if (!node.activeSelf() || node.destroying()) return;
    const auto* image = node.Get<Image>();
    const bool breathing = carried || (image != nullptr && image->breathing);
    if (image != nullptr) entries.push_back({image->sortingOrder, entries.size(), &node, image, breathing});
    for (const auto& child : node.children()) collect(*child, breathing);
  };
  for (const auto& root : scene.roots()) {
    if (!IsInterfaceRoot(root->name())) collect(*root, false);
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });

  const Vec3 eye = cameraObject->WorldPosition();
  const float unitsHigh = 2 * camera->orthographicSize;
  const float pixelsPerUnit = unitsHigh > 0 ? kReferenceHeight / unitsHigh : 100;
  for (const Entry& entry : entries) {
    const Vec3 at = entry.object->WorldPosition();
    const Vec3 scale = entry.object->WorldScale();
    const Point2 size = layout_.WorldSize(entry.image->sprite);
    const float w = size.x * std::fabs(scale.x) * pixelsPerUnit, h = size.y * std::fabs(scale.y) * pixelsPerUnit;
    const float cx = kReferenceWidth / 2 + (at.x - eye.x) * pixelsPerUnit;
    const float cy = kReferenceHeight / 2 - (at.y - eye.y) * pixelsPerUnit;
    const std::size_t first = steps_.size();
    AddSprite(entry.image->sprite, entry.image->color, {cx - w / 2, cy - h / 2, w, h}, 1, Fit::Stretch);
    if (entry.breathing) {
      for (std::size_t i = first; i < steps_.size(); ++i) steps_[i].breathing = true;
      pulsing_ = true;
    }
  }
}

void SceneRenderer::WalkInterface(GameObject& node, const Rect& parent, float alpha, bool interactable, bool blocks,
                                  Walk& walk) {
  if (!node.activeSelf() || node.destroying()) return;
  const auto* placement = node.Get<RectTransform>();
  Rect rect = placement != nullptr ? placement->Place(parent) : parent;
  const Point2 scale{node.localScale.x, node.localScale.y};
  if (scale.x != 1 || scale.y != 1) {
    if (placement != nullptr) {
      rect = placement->Scaled(rect, scale);
    } else {
      const Point2 centre = rect.Center();
      rect = {centre.x - rect.width * scale.x / 2, centre.y - rect.height * scale.y / 2, rect.width * scale.x,
              rect.height * scale.y};
    }
  }
  // A resting card's fade holds for its subtree only.
  struct Lit {
    Walk& walk;
    float before;
    ~Lit() { walk.lit = before; }
  } lit{walk, walk.lit};
  if (const auto* group = node.Get<CanvasGroup>()) {
    const float own = std::clamp(group->alpha, 0.0f, 1.0f);
    if (group->keepsLight && walk.lit >= 0) {
      alpha = walk.lit * own;
    } else if (own < group->restingAlpha) {
      walk.lit = alpha;
      alpha *= group->restingAlpha;
    } else {
      alpha *= own;
    }
    interactable = interactable && group->interactable;
    blocks = blocks && group->blocksRaycasts;
  }

  LayoutLook* look = node.Get<LayoutLook>();
  if (look != nullptr && look->waits && std::find(waiting_.begin(), waiting_.end(), &node) != waiting_.end()) return;
  // Everything drawn for a pulsing node and its children only breathes.
  struct Breath {
    std::vector<Step>& steps;
    std::size_t first;
    bool on;
    ~Breath() {
      if (on) {
        for (std::size_t i = first; i < steps.size(); ++i) steps[i].breathing = true;
      }
    }
  } breath{steps_, steps_.size(), look != nullptr && look->pulse};
  if (look != nullptr && look->with != nullptr) {
    // A pointer into a moving panel shows only while the panel does, and moves as it moves.
    const auto* panel = look->with->Get<LayoutLook>();
    if (panel != nullptr && panel->motion != PanelMotion::None) {
      if (panel->shown <= 0 || !look->with->activeInHierarchy()) return;
      rect.x += panel->moved.x;
      rect.y += panel->moved.y;
      if (panel->motion == PanelMotion::Pop) alpha *= EaseOut(panel->shown);
    }
  }
  if (look != nullptr) {
    // A pointer at what a moving panel covers shows only while the panel is away (and not on its way in,
    // which a panel drawn after it is yet to take up in this walk).
    for (const GameObject* covering : look->without) {
      const auto* panel = covering->Get<LayoutLook>();
      const auto* animator = covering->Get<Animator>();
      const bool coming = animator != nullptr && animator->GetBool("open");
      if (panel != nullptr && panel->motion != PanelMotion::None && (panel->shown > 0 || coming) &&
          covering->activeInHierarchy()) {
        return;
      }
    }
  }
  if (look != nullptr && look->pulse) {
    // Grows and shrinks around its centre, to catch the eye (a tutorial's arrow).
    const float phase = 2 * 3.14159265f * pulseClock_ / kPulseSeconds;
    const float grow = 1 + (kPulseScale - 1) * 0.5f * (1 - std::cos(phase));
    const Point2 centre = rect.Center();
    rect = {centre.x - rect.width * grow / 2, centre.y - rect.height * grow / 2, rect.width * grow,
            rect.height * grow};
    pulsing_ = true;
  }
  if (look != nullptr && look->motion != PanelMotion::None) {
    const auto* animator = node.Get<Animator>();
    const float target = animator != nullptr && animator->GetBool("open") ? 1.0f : 0.0f;
    if (look->shown < 0) look->shown = target;
    // A panel on its way out is only a picture: the player's next press goes to what it uncovers.
    // One that slides out to the left keeps its tab, which sticks out of it, pressable.
    if (target == 0 && look->motion != PanelMotion::SlideLeft) blocks = false;
    if (look->shown != target) {
      const float step = seconds_ / kPanelMotionSeconds;
      look->shown = target > look->shown ? std::min(target, look->shown + step) : std::max(target, look->shown - step);
      animating_ = true;
    }
    // A panel that slides in from the left keeps showing what sticks out of its right edge (its tab).
    if (look->shown <= 0 && look->motion != PanelMotion::SlideLeft) return;
    const float eased = EaseOut(look->shown);
    look->moved = {};
    if (look->motion == PanelMotion::SlideUp) {
      look->moved.y = (1 - eased) * (kReferenceHeight - rect.y);
      rect.y += look->moved.y;
    } else if (look->motion == PanelMotion::SlideLeft) {
      look->moved.x = -(1 - eased) * (rect.x + rect.width);
      rect.x += look->moved.x;
    } else {
      const float grow = kPopFrom + (1 - kPopFrom) * eased;
      const Point2 centre = rect.Center();
      rect = {centre.x - rect.width * grow / 2, centre.y - rect.height * grow / 2, rect.width * grow,
              rect.height * grow};
      alpha *= eased;
    }
  }

  const SDL_FRect out = Output(rect);
  Rect seen{out.x, out.y, out.w, out.h};
  seen = seen.Intersect(walk.page != nullptr ? walk.pageRect : picture_);
  auto target = [&](HitTarget::Kind kind, bool enabled) {
    if (!blocks || seen.Empty()) return;
    targets_.push_back({kind, &node, seen, enabled && interactable, walk.page, walk.pageRect});
  };

  if (look != nullptr && look->dim) {
    const float shade = kDimAlpha * alpha * (look->motion == PanelMotion::None ? 1.0f : std::min(1.0f, look->shown));
    steps_.push_back({Step::Kind::Fill, {picture_.x, picture_.y, picture_.width, picture_.height},
                      {0, 0, 0, static_cast<std::uint8_t>(std::lround(255 * shade))}});
    if (blocks) targets_.push_back({HitTarget::Kind::Blocker, &node, picture_, false, nullptr, {}});
  }
  if (const auto* image = node.Get<Image>()) {
    if (look != nullptr && look->cover) {
      // Drawn larger than the object, at its own shape, and cut to it.
      const Rect& around = walk.page != nullptr ? walk.pageRect : picture_;
      steps_.push_back({Step::Kind::Clip, {seen.x, seen.y, seen.width, seen.height}});
      AddSprite(image->sprite, image->color, rect, alpha, Fit::Cover);
      steps_.push_back({Step::Kind::Clip, {around.x, around.y, around.width, around.height}});
    } else {
      AddSprite(image->sprite, image->color, rect, alpha);
    }
    if (image->raycastTarget) target(HitTarget::Kind::Blocker, false);
  }
  if (const auto* button = node.Get<Button>()) target(HitTarget::Kind::Button, button->interactable);
  if (const auto* slider = node.Get<Slider>()) {
    AddSlider(*slider, rect, alpha);
    target(HitTarget::Kind::Slider, true);
  }
  if (node.Get<Label>() != nullptr) {
    Rect text = rect;
    if (look != nullptr) {
      const auto& [left, top, right, bottom] = look->inset;
      text = {rect.x + left, rect.y + top, std::max(1.0f, rect.width - left - right),
              std::max(1.0f, rect.height - top - bottom)};
    }
    AddLabel(node, text, alpha, walk);
  }

  if (look != nullptr && look->list) {
    // A scrolling page: its active children stacked as rows, only those in view walked.
    // A list inside a page only stacks its rows; the page around it scrolls them.
    const RowList& list = *look->list;
    const bool nested = walk.page != nullptr;
    float content = 2 * list.padding - list.gap;
    for (const auto& child : node.children()) {
      if (child->activeSelf()) content += RowHeight(*child, list) + list.gap;
    }
    const float most = nested ? 0.0f : std::max(0.0f, content - rect.height);
    if (auto* focus = node.Get<ListFocus>(); focus != nullptr && focus->row != nullptr && !nested) {
      // The asked-for row to the top: the rows before it are scrolled past.
      float before = 0;
      for (const auto& child : node.children()) {
        if (child.get() == focus->row) break;
        if (child->activeSelf()) before += RowHeight(*child, list) + list.gap;
      }
      look->scroll = before;
      look->scrollSpeed = 0;
      focus->row = nullptr;
    }
    if (look->scrollSpeed != 0) {
      look->scroll += look->scrollSpeed * seconds_;
      look->scrollSpeed *= std::pow(kScrollDecayPerSecond, seconds_);
      if (std::fabs(look->scrollSpeed) < kScrollStopSpeed) look->scrollSpeed = 0;
      animating_ = true;
    }
    look->scroll = std::clamp(look->scroll, 0.0f, most);
    if (look->scroll == 0 || look->scroll == most) look->scrollSpeed = 0;
    Walk inner = walk;
    if (!nested) {
      inner = {look, {out.x, out.y, out.w, out.h}, walk.lit};
      inner.pageRect = inner.pageRect.Intersect(picture_);
      if (blocks && !inner.pageRect.Empty()) {
        targets_.push_back({HitTarget::Kind::Page, &node, inner.pageRect, true, look, inner.pageRect});
      }
      steps_.push_back({Step::Kind::Clip, {inner.pageRect.x, inner.pageRect.y, inner.pageRect.width,
                                           inner.pageRect.height}});
    }
    // What is seen of the page, in reference pixels: rows outside it are not walked.
    const Rect& seenPage = inner.pageRect;
    const float seenTop = (seenPage.y - picture_.y) / scale_, seenBottom = seenTop + seenPage.height / scale_;
    float y = rect.y + list.padding - look->scroll;
    for (const auto& child : node.children()) {
      if (!child->activeSelf()) continue;
      const Rect row{rect.x, y, rect.width, RowHeight(*child, list)};
      y += row.height + list.gap;
      if (row.y + row.height < seenTop || row.y > seenBottom) continue;
      WalkInterface(*child, row, alpha, interactable, blocks, inner);
    }
    if (!nested) steps_.push_back({Step::Kind::Clip, {picture_.x, picture_.y, picture_.width, picture_.height}});
    return;
  }
  // Children in sibling order, unless the layout orders some of them.
  for (GameObject* child : DrawingOrder(node)) WalkInterface(*child, rect, alpha, interactable, blocks, walk);
}

std::vector<const GameObject*> SceneRenderer::Overflowing() const {
  std::vector<const GameObject*> found;
  for (const auto& [key, picture] : labels_) {
    if (picture->lastUsed != walks_ || picture->texture == nullptr) continue;
    // A pixel of rounding is not an overflow.
    if (picture->textureWidth > picture->width + 1 || picture->textureHeight > picture->height + 1) {
      found.push_back(&static_cast<const Label*>(key)->object());
    }
  }
  return found;
}

std::vector<SceneRenderer::LabelSetting> SceneRenderer::LabelSettings() const {
  std::vector<LabelSetting> found;
  for (const auto& [key, picture] : labels_) {
    if (picture->lastUsed != walks_) continue;
    found.push_back({&static_cast<const Label*>(key)->object(), picture->size, picture->style});
  }
  return found;
}

std::vector<TextRun> SceneRenderer::Runs(const std::string& text, float size, Color color) const {
  std::vector<TextRun> runs = ParseRichText(text, size, color);
  // Sizes in tags are the label's own units too.
  for (TextRun& run : runs) {
    if (run.size != size) run.size = run.size * layout_.textScale() * scale_;
  }
  return runs;
}

void SceneRenderer::AddLabel(GameObject& object, const Rect& rect, float alpha, Walk&) {
  const auto& label = *object.Get<Label>();
  const std::string& drawn = label.shown.empty() ? label.text : label.shown;
  if (drawn.empty() || alpha <= 0.002f) return;
  const SDL_FRect out = Output(rect);
  auto& slot = labels_[&label];
  if (!slot) slot = std::make_unique<LabelPicture>();
  LabelPicture& picture = *slot;
  picture.lastUsed = walks_;
  const float size = label.fontSize * layout_.textScale() * scale_;
  const int width = std::max(1, static_cast<int>(std::lround(out.w)));
  const int height = std::max(1, static_cast<int>(std::lround(out.h)));
  FontFace face = FaceForLanguage(language_);
  if (!label.language.empty()) face = FaceForCode(label.language).value_or(face);
  const bool same = picture.version != 0 && picture.text == drawn && picture.size == size &&
                    picture.color == label.color && picture.width == width && picture.height == height &&
                    picture.face == face && picture.horizontal == label.horizontal &&
                    picture.vertical == label.vertical && picture.wrap == label.wrap &&
                    picture.compact == label.compact;
  if (!same) {
    // The picture itself is made once the walk is over, and only if it is seen (see MakeTexts).
    if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
    picture.texture = nullptr;
    labelBytes_ -= picture.bytes;
    picture.bytes = 0;
    picture.text = drawn;
    picture.compact = label.shown.empty() ? label.compact : std::string();
    picture.size = size;
    picture.color = label.color;
    picture.width = width;
    picture.height = height;
    picture.face = face;
    picture.horizontal = label.horizontal;
    picture.vertical = label.vertical;
    picture.wrap = label.wrap;
    picture.version = ++versions_;  // never the same as any other picture's, even one made at the same address
    picture.runs = Runs(drawn, size, label.color);
    picture.style = TextStyle{face, 1, label.horizontal, label.vertical, label.wrap, static_cast<float>(width),
                              static_cast<float>(height), kMinTextSize * scale_};
    picture.pending = true;
  }
  // Its place follows from its picture's ink; until then the step stands in the label's box.
  texts_.push_back({steps_.size(), &picture, out});
  steps_.push_back({Step::Kind::Text, out,
                    {255, 255, 255, static_cast<std::uint8_t>(std::lround(255 * std::clamp(alpha, 0.0f, 1.0f)))},
                    &picture,
                    picture.version});
}

void SceneRenderer::SetText(LabelPicture& picture) const {
  SDL_Surface* surface = RenderRichText(fonts_, picture.runs, picture.style);
  if (surface != nullptr && !picture.compact.empty() &&
      (surface->w > picture.width + 1 || surface->h > picture.height + 1)) {
    // Too long for its box even at the smallest size: the shorter form instead.
    if (SDL_Surface* shorter =
            RenderRichText(fonts_, Runs(picture.compact, picture.size, picture.color), picture.style)) {
      SDL_FreeSurface(surface);
      surface = shorter;
    }
  }
  picture.set = surface;
  picture.setInk = surface != nullptr ? InkBounds(*surface) : SDL_Rect{0, 0, 0, 0};
  picture.settled = true;
}

void SceneRenderer::SetTexts(std::size_t begin, std::size_t end, bool evenOneGroup) {
  // A font (a face and weight) is used by one thread at a time, so texts that
  // share one are one piece of work: each a set of fonts no other piece uses.
  struct Piece {
    unsigned fonts = 0;
    std::vector<LabelPicture*> pictures;
  };
  std::vector<Piece> pieces;
  for (const PendingText& text : texts_) {
    LabelPicture* picture = text.picture;
    if (text.step < begin || text.step >= end || !picture->pending || picture->settled) continue;
    Piece joined{FontsOf(picture->style.face, picture->runs, !picture->compact.empty()), {}};
    // The pieces it shares a font with become one with it, their texts in the order they were met.
    for (auto piece = pieces.begin(); piece != pieces.end();) {
      if ((piece->fonts & joined.fonts) == 0) {
        ++piece;
        continue;
      }
      joined.fonts |= piece->fonts;
      joined.pictures.insert(joined.pictures.end(), piece->pictures.begin(), piece->pictures.end());
      piece = pieces.erase(piece);
    }
    joined.pictures.push_back(picture);
    pieces.push_back(std::move(joined));
  }
  if (pieces.empty() || (pieces.size() < 2 && !evenOneGroup)) return;  // set where they are made
  // The piece with the most texts first, so that it is not the one left to start last.
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const Piece& a, const Piece& b) { return a.pictures.size() > b.pictures.size(); });
  ParallelFor(pieces.size(), [this, &pieces](std::size_t i) {
    for (LabelPicture* picture : pieces[i].pictures) SetText(*picture);
  });
}

void SceneRenderer::MakeTexts(std::size_t begin, std::size_t end) {
  SetTexts(begin, end);
  for (const PendingText& text : texts_) {
    if (text.step < begin || text.step >= end) continue;
    LabelPicture& picture = *text.picture;
    if (picture.pending) {
      picture.pending = false;
      if (!picture.settled) SetText(picture);
      picture.settled = false;
      SDL_Surface* surface = std::exchange(picture.set, nullptr);
      if (surface != nullptr) {
        picture.textureWidth = surface->w;
        picture.textureHeight = surface->h;
        // Only the part with ink becomes the texture: a label's box is mostly empty.
        const SDL_Rect ink = picture.setInk;
        picture.ink = ink;
        if (ink.w > 0 && ink.h > 0) {
          SDL_Surface* inked = SDL_CreateRGBSurfaceWithFormatFrom(
              static_cast<std::uint8_t*>(surface->pixels) + ink.y * surface->pitch + ink.x * 4, ink.w, ink.h, 32,
              surface->pitch, SDL_PIXELFORMAT_ARGB8888);
          if (inked != nullptr) {
            picture.texture = SDL_CreateTextureFromSurface(renderer_, inked);
            SDL_FreeSurface(inked);
          }
        }
        if (picture.texture != nullptr) {
          SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
          picture.bytes = static_cast<std::size_t>(ink.w) * static_cast<std::size_t>(ink.h) * 4;
          labelBytes_ += picture.bytes;
        }
        SDL_FreeSurface(surface);
      }
      picture.runs.clear();
    }
    if (picture.texture == nullptr) continue;  // no ink: the step goes (see DropUnseen)
    // A picture bigger than the box (text that cannot fit) overflows it as the label aligns.
    const auto overflow = [](int size, int box, bool start, bool finish) {
      const float extra = static_cast<float>(std::max(0, size - box));
      return start ? 0.0f : finish ? -extra : -extra / 2;
    };
    const float left = overflow(picture.textureWidth, picture.width, picture.horizontal == HorizontalAlign::Left,
                                picture.horizontal == HorizontalAlign::Right);
    const float top = overflow(picture.textureHeight, picture.height, picture.vertical == VerticalAlign::Top,
                               picture.vertical == VerticalAlign::Bottom);
    steps_[text.step].rect = {std::round(text.box.x + left) + static_cast<float>(picture.ink.x),
                              std::round(text.box.y + top) + static_cast<float>(picture.ink.y),
                              static_cast<float>(picture.ink.w), static_cast<float>(picture.ink.h)};
  }
}

void SceneRenderer::AddSlider(const Slider& slider, const Rect& rect, float alpha) {
  // The track across the middle, the part up to the value filled, the knob at the value.
  const float span = slider.maxValue - slider.minValue;
  const float at = span != 0 ? std::clamp((slider.value() - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
  const float knob = rect.height;
  const float trackHeight = rect.height * kSliderTrackShare;
  const Rect track{rect.x, rect.y + (rect.height - trackHeight) / 2, rect.width, trackHeight};
  AddSprite("slider_track", {255, 255, 255, 255}, track, alpha);
  const float reach = knob / 2 + at * (rect.width - knob);
  if (reach > 0) AddSprite("slider_fill", {255, 255, 255, 255}, {track.x, track.y, reach, track.height}, alpha);
  AddSprite("slider_knob", {255, 255, 255, 255}, {rect.x + reach - knob / 2, rect.y, knob, knob}, alpha);
}

SDL_Surface* SceneRenderer::Source(SpritePicture& sprite) {
  for (auto& kept : sources_) {
    if (kept.sprite == &sprite) {
      kept.used = walks_;
      return kept.surface;
    }
  }
  SDL_Surface* surface = ReadPicture(sprites_, sprite.name, sprite.width, sprite.height);
  if (surface != nullptr) KeepSource(sprite, surface);
  return surface;
}

void SceneRenderer::KeepSource(SpritePicture& sprite, SDL_Surface* surface) {
  // A few pictures are kept at their own size, the ones read last; the rest are read again when needed.
  const std::size_t bytes = static_cast<std::size_t>(surface->h) * static_cast<std::size_t>(surface->pitch);
  while (!sources_.empty() && sourceBytes_ + bytes > kSourceBytesKept) {
    auto oldest = std::min_element(sources_.begin(), sources_.end(),
                                   [](const auto& a, const auto& b) { return a.used < b.used; });
    sourceBytes_ -= oldest->bytes;
    SDL_FreeSurface(oldest->surface);
    sources_.erase(oldest);
  }
  sources_.push_back({&sprite, surface, bytes, walks_});
  sourceBytes_ += bytes;
}

void SceneRenderer::ReadAhead(const Scene& scene, int language,
                              const std::map<const GameObject*, std::string>& languages) {
  TakeReadAhead();
  OpenFacesAhead(scene, language, languages);
  if (sprites_ == nullptr) return;
  std::vector<SpritePicture*> found;
  std::function<void(const GameObject&)> collect = [&](const GameObject& node) {
    if (!node.activeSelf() || node.destroying()) return;
    if (const auto* image = node.Get<Image>(); image != nullptr && !image->sprite.empty()) {
      SpritePicture* sprite = &Sprite(image->sprite);
      const bool kept = std::any_of(sources_.begin(), sources_.end(), [&](const auto& k) { return k.sprite == sprite; });
      if (sprite->real && !kept && std::find(found.begin(), found.end(), sprite) == found.end()) found.push_back(sprite);
    }
    for (const auto& child : node.children()) collect(*child);
  };
  for (const auto& root : scene.roots()) {
    if (!IsInterfaceRoot(root->name())) collect(*root);
  }
  // The largest first, within what is read ahead.
  const auto bytes = [](const SpritePicture* s) { return static_cast<std::size_t>(s->width) * static_cast<std::size_t>(s->height) * 4; };
  std::stable_sort(found.begin(), found.end(), [&](const auto* a, const auto* b) { return bytes(a) > bytes(b); });
  std::size_t total = 0;
  for (SpritePicture* sprite : found) {
    if (total + bytes(sprite) > kReadAheadBytes) continue;
    total += bytes(sprite);
    readAhead_.push_back({sprite, nullptr});
  }
  if (readAhead_.empty()) return;
  // The reading touches only the bank and what it reads into; the names and sizes were looked up here.
  struct Read {
    std::string name;
    int width, height;
  };
  std::vector<Read> reads;
  for (const auto& [sprite, surface] : readAhead_) reads.push_back({sprite->name, sprite->width, sprite->height});
  reading_ = std::make_unique<Ahead>([this, reads = std::move(reads), bank = sprites_] {
    ParallelFor(reads.size(), [&](std::size_t i) {
      readAhead_[i].second = ReadPicture(bank, reads[i].name, reads[i].width, reads[i].height);
    });
  });
}

void SceneRenderer::OpenFacesAhead(const Scene& scene, int language,
                                   const std::map<const GameObject*, std::string>& languages) {
  TakeOpenedFaces();
  // The shown labels' texts, each in the face it is set in, at the sizes it is set at.
  struct Shown {
    FontFace face;
    std::vector<TextRun> runs;
  };
  std::vector<Shown> shown;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const float scale = static_cast<float>(std::min(width, height * 9 / 16)) / kReferenceWidth;
  std::function<void(const GameObject&)> collect = [&](const GameObject& node) {
    if (!node.activeSelf() || node.destroying()) return;
    if (const auto* label = node.Get<Label>()) {
      const std::string& text = label->shown.empty() ? label->text : label->shown;
      FontFace face = FaceForLanguage(language);
      const auto code = languages.find(&node);
      const std::string& own = code != languages.end() ? code->second : label->language;
      if (!own.empty()) face = FaceForCode(own).value_or(face);
      // As Runs makes them, at this scale; no run smaller than a pixel.
      const float size = label->fontSize * layout_.textScale() * scale;
      std::vector<TextRun> runs = ParseRichText(text, size, label->color);
      for (TextRun& run : runs) {
        if (run.size != size) run.size = run.size * layout_.textScale() * scale;
        run.size = std::max(1.0f, run.size);
      }
      if (std::any_of(runs.begin(), runs.end(), [](const TextRun& run) { return !run.text.empty(); })) {
        shown.push_back({face, std::move(runs)});
      }
    }
    for (const auto& child : node.children()) collect(*child);
  };
  for (const auto& root : scene.roots()) {
    if (IsInterfaceRoot(root->name())) collect(*root);
  }
  if (shown.empty()) return;
  // Each face and weight the texts are set in, in the order they are met, at a size one of them uses.
  struct Wanted {
    FontFace face;
    bool bold;
    int pixels;
  };
  std::vector<Wanted> wanted;
  // The texts that share a font (a face and weight) go together, in the order they were met.
  struct Piece {
    unsigned fonts = 0;
    std::vector<Shown> texts;
  };
  std::vector<Piece> pieces;
  for (Shown& text : shown) {
    for (const TextRun& run : text.runs) {
      if (run.text.empty()) continue;
      const bool known = std::any_of(wanted.begin(), wanted.end(), [&](const Wanted& each) {
        return each.face == text.face && each.bold == run.bold;
      });
      if (!known) wanted.push_back({text.face, run.bold, static_cast<int>(std::lround(run.size))});
    }
    Piece joined{FontsOf(text.face, text.runs, false), {}};
    for (auto piece = pieces.begin(); piece != pieces.end();) {
      if ((piece->fonts & joined.fonts) == 0) {
        ++piece;
        continue;
      }
      joined.fonts |= piece->fonts;
      std::move(piece->texts.begin(), piece->texts.end(), std::back_inserter(joined.texts));
      piece = pieces.erase(piece);
    }
    joined.texts.push_back(std::move(text));
    pieces.push_back(std::move(joined));
  }
  // The faces open one at a time (they share the font library's lists); then,
  // until the texts are set, the glyphs of each font's texts are drawn ahead
  // on threads of their own: work done ahead is work the setting does not do,
  // and none of it is waited for once the setting begins.
  drawingAhead_ = std::make_shared<std::atomic<bool>>(true);
  opening_ = std::make_unique<Ahead>(
      [&fonts = fonts_, wanted = std::move(wanted), pieces = std::move(pieces), going = drawingAhead_] {
        for (const Wanted& each : wanted) fonts.Get(each.face, each.bold, each.pixels);
        ParallelFor(pieces.size(), [&](std::size_t i) {
          // The texts met first, up to as many glyphs as the font library keeps.
          std::size_t drawn = 0;
          for (const Shown& text : pieces[i].texts) {
            if (drawn >= kGlyphsDrawnAhead || !going->load(std::memory_order_relaxed)) break;
            drawn += DrawGlyphsAhead(fonts, text.runs, text.face);
          }
        });
      });
}

void SceneRenderer::TakeOpenedFaces() {
  if (opening_ == nullptr) return;
  drawingAhead_->store(false, std::memory_order_relaxed);
  opening_->Wait();
  opening_.reset();
}

void SceneRenderer::TakeReadAhead() {
  if (reading_ == nullptr) return;
  reading_->Wait();
  reading_.reset();
  for (const auto& read : readAhead_) {
    SpritePicture* sprite = read.first;
    SDL_Surface* surface = read.second;
    const bool kept = std::any_of(sources_.begin(), sources_.end(), [&](const auto& k) { return k.sprite == sprite; });
    if (surface == nullptr) continue;
    if (kept) {
      SDL_FreeSurface(surface);
    } else {
      KeepSource(*sprite, surface);
    }
  }
  readAhead_.clear();
}

SceneRenderer::SpritePicture& SceneRenderer::Sprite(const std::string& name) {
  auto& slot = spriteCache_[name];
  if (!slot) slot = std::make_unique<SpritePicture>();
  SpritePicture& sprite = *slot;
  if (!sprite.looked) {
    sprite.looked = true;
    sprite.name = name;
    sprite.tint = PlaceholderTint(name);
    if (sprites_ != nullptr) {
      if (const auto shape = sprites_->Shape(name); shape && shape->width > 0 && shape->height > 0) {
        sprite.real = true;
        sprite.width = shape->width;
        sprite.height = shape->height;
        sprite.left = shape->left;
        sprite.top = shape->top;
        sprite.right = shape->right;
        sprite.bottom = shape->bottom;
      }
    }
  }
  return sprite;
}

void SceneRenderer::AddSprite(const std::string& name, Color tint, const Rect& rect, float alpha, Fit fit) {
  if (name.empty() || alpha <= 0.002f) return;
  SpritePicture& sprite = Sprite(name);
  SDL_FRect out = Output(rect);
  // A picture that does not stretch by its borders keeps its own shape, as large as fits, in the middle.
  const bool sliced = sprite.left + sprite.right + sprite.top + sprite.bottom > 0;
  if (fit != Fit::Stretch && sprite.real && !sliced && out.w > 0 && out.h > 0) {
    const float aspect = static_cast<float>(sprite.width) / static_cast<float>(sprite.height);
    const bool cover = fit == Fit::Cover;
    const float w = cover ? std::max(out.w, out.h * aspect) : std::min(out.w, out.h * aspect);
    const float h = cover ? std::max(out.h, out.w / aspect) : std::min(out.h, out.w / aspect);
    out = {out.x + (out.w - w) / 2, out.y + (out.h - h) / 2, w, h};
  }
  if (sprite.real) {
    const Color color = Multiply({255, 255, 255, 255}, tint, alpha);
    // A picture is drawn on whole output pixels: its step says which, so that a
    // move too small to change them (a slow breath) changes nothing to draw. Its
    // size in pixels follows its size alone, so that one moving about (a hop) is
    // drawn at the size it was made at.
    const int x0 = static_cast<int>(std::lround(out.x)), y0 = static_cast<int>(std::lround(out.y));
    const int width = static_cast<int>(std::lround(out.w));
    const int height = static_cast<int>(std::lround(out.h));
    out = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(width), static_cast<float>(height)};
    // The size it is drawn at is still in use, however little of it is drawn again.
    for (auto& sized : sprite.sized) {
      if (sized.width == width && sized.height == height && sized.tint == Color{color.r, color.g, color.b, 255}) {
        sized.used = walks_;
      }
    }
    steps_.push_back({Step::Kind::Picture, out, color, &sprite, 0});
    return;
  }
  steps_.push_back({Step::Kind::Card, out, Multiply(sprite.tint, tint, alpha), &sprite, 0});
  // The placeholder's caption, when there is room for it.
  if (out.w >= kPlaceholderCaptionMin * scale_ && out.h >= kPlaceholderCaptionMin * scale_) {
    steps_.push_back({Step::Kind::Picture, out, {255, 255, 255, static_cast<std::uint8_t>(std::lround(170 * alpha))},
                      &sprite, 1});
  }
}

void SceneRenderer::Trim() {
  TakeOpenedFaces();
  // Pictures of labels that have not been seen for a while go, and beyond a
  // budget the ones seen longest ago, until only what this walk shows is left.
  std::vector<std::pair<std::uint64_t, const void*>> labels;
  for (auto it = labels_.begin(); it != labels_.end();) {
    if (walks_ - it->second->lastUsed > kLabelPictureKeepWalks) {
      labelBytes_ -= it->second->bytes;
      if (it->second->texture != nullptr) SDL_DestroyTexture(it->second->texture);
      it = labels_.erase(it);
      continue;
    }
    if (it->second->lastUsed != walks_) labels.emplace_back(it->second->lastUsed, it->first);
    ++it;
  }
  if (labelBytes_ > kLabelBytesKept) {
    std::sort(labels.begin(), labels.end());
    for (const auto& [used, key] : labels) {
      if (labelBytes_ <= kLabelBytesKept) break;
      auto found = labels_.find(key);
      labelBytes_ -= found->second->bytes;
      if (found->second->texture != nullptr) SDL_DestroyTexture(found->second->texture);
      labels_.erase(found);
    }
  }
  // The same for pictures made at the sizes they are drawn at.
  if (sizedBytes_ > kSizedBytesKept) {
    std::vector<std::tuple<std::uint64_t, SpritePicture*, SDL_Texture*>> sized;
    for (auto& [name, sprite] : spriteCache_) {
      for (const auto& each : sprite->sized) {
        if (each.used != walks_) sized.emplace_back(each.used, sprite.get(), each.texture);
      }
    }
    std::sort(sized.begin(), sized.end());
    for (const auto& [used, sprite, texture] : sized) {
      if (sizedBytes_ <= kSizedBytesKept) break;
      auto found = std::find_if(sprite->sized.begin(), sprite->sized.end(),
                                [texture = texture](const auto& each) { return each.texture == texture; });
      sizedBytes_ -= static_cast<std::size_t>(found->width) * static_cast<std::size_t>(found->height) * 4;
      SDL_DestroyTexture(found->texture);
      sprite->sized.erase(found);
    }
  }
  fonts_.Trim();
}

SDL_Texture* SceneRenderer::NameTexture(SpritePicture& sprite) {
  if (sprite.caption != nullptr) return sprite.caption;
  TakeOpenedFaces();
  TTF_Font* font = fonts_.Get(FontFace::Default, false, std::max(8, static_cast<int>(kPlaceholderCaptionSize * scale_)));
  if (font == nullptr || sprite.name.empty()) return nullptr;
  if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, sprite.name.c_str(), SDL_Color{255, 255, 255, 255})) {
    sprite.caption = SDL_CreateTextureFromSurface(renderer_, surface);
    sprite.captionWidth = surface->w;
    sprite.captionHeight = surface->h;
    SDL_FreeSurface(surface);
  }
  return sprite.caption;
}

void SceneRenderer::DrawCard(const SDL_FRect& rect, Color color, float radius) {
  if (round_ == nullptr || rect.w <= 0 || rect.h <= 0) return;
  const float r = std::max(0.5f, std::min({radius, rect.w / 2, rect.h / 2}));
  SDL_SetTextureColorMod(round_, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(round_, color.a);
  const float xs[] = {rect.x, rect.x + r, rect.x + rect.w - r, rect.x + rect.w};
  const float ys[] = {rect.y, rect.y + r, rect.y + rect.h - r, rect.y + rect.h};
  const int us[] = {0, kRoundTextureRadius, kRoundTextureRadius, 2 * kRoundTextureRadius};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const SDL_FRect to{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
      if (to.w <= 0 || to.h <= 0) continue;
      const int u0 = us[column], u1 = us[column + 1], v0 = us[row], v1 = us[row + 1];
      // The middle band samples one texel of the flat inside.
      const SDL_Rect from{column == 1 ? kRoundTextureRadius - 1 : u0, row == 1 ? kRoundTextureRadius - 1 : v0,
                          column == 1 ? 2 : u1 - u0, row == 1 ? 2 : v1 - v0};
      SDL_RenderCopyF(renderer_, round_, &from, &to);
    }
  }
}

SDL_Texture* SceneRenderer::SizedPicture(SpritePicture& sprite, int width, int height, Color tint) {
  tint.a = 255;
  for (auto& sized : sprite.sized) {
    if (sized.width == width && sized.height == height && sized.tint == tint) {
      sized.used = walks_;
      return sized.texture;
    }
  }
  if (!sprite.real || width <= 0 || height <= 0 || width > kLargestPicture || height > kLargestPicture) return nullptr;
  bool opaque = false;
  SDL_Texture* texture = TakeMadeAhead(sprite, width, height, tint, opaque);
  if (texture == nullptr) {
    SDL_Surface* source = Source(sprite);
    if (source == nullptr) return nullptr;
    const Shape9 shape{sprite.width, sprite.height, sprite.left, sprite.top, sprite.right, sprite.bottom};
    TextureCanvas canvas(renderer_, inPlace_, width, height);
    if (canvas.surface() == nullptr) return nullptr;
    if (OwnSize(shape, width, height, tint)) {
      CopyPixels(*source, *canvas.surface());
    } else {
      MakeSized(*source, shape, scale_, *canvas.surface(), tint);
    }
    opaque = Opaque(*canvas.surface());
    texture = canvas.Finish();
  }
  if (texture == nullptr) return nullptr;
  // A few sizes are kept per picture; the one unused longest makes room.
  if (sprite.sized.size() >= kSizedPicturesKept) {
    auto oldest = std::min_element(sprite.sized.begin(), sprite.sized.end(),
                                   [](const auto& a, const auto& b) { return a.used < b.used; });
    sizedBytes_ -= static_cast<std::size_t>(oldest->width) * static_cast<std::size_t>(oldest->height) * 4;
    SDL_DestroyTexture(oldest->texture);
    sprite.sized.erase(oldest);
  }
  sprite.sized.push_back({width, height, texture, walks_, opaque, tint});
  sizedBytes_ += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  return texture;
}

SDL_Texture* SceneRenderer::TakeMadeAhead(const SpritePicture& sprite, int width, int height, Color tint,
                                          bool& opaque) {
  for (auto it = madeAhead_.begin(); it != madeAhead_.end(); ++it) {
    if (it->sprite == &sprite && it->width == width && it->height == height && it->tint == tint) {
      SDL_Texture* texture = it->texture;
      opaque = it->opaque;
      madeAhead_.erase(it);
      return texture;
    }
  }
  return nullptr;
}

std::size_t SceneRenderer::CoverCandidate() const {
  // The last picture drawn over the whole output, unclipped and not faded.
  const SDL_Rect all{0, 0, static_cast<int>(output_.width), static_cast<int>(output_.height)};
  SDL_Rect clip = all;
  std::size_t found = kNoStep;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const Step& step = steps_[i];
    if (step.kind == Step::Kind::Clip) {
      clip = Common(all, {static_cast<int>(std::floor(step.rect.x)), static_cast<int>(std::floor(step.rect.y)),
                          static_cast<int>(std::ceil(step.rect.w)), static_cast<int>(std::ceil(step.rect.h))});
    } else if (step.kind == Step::Kind::Unclip) {
      clip = all;
    }
    if (step.kind != Step::Kind::Picture || step.version != 0 || step.color.a != 255) continue;
    if (!static_cast<const SpritePicture*>(step.key)->real) continue;
    if (clip.x != 0 || clip.y != 0 || clip.w != all.w || clip.h != all.h) continue;
    const int x0 = static_cast<int>(std::lround(step.rect.x)), y0 = static_cast<int>(std::lround(step.rect.y));
    const auto [width, height] = DrawnSize(step.rect);
    if (x0 <= 0 && y0 <= 0 && x0 + width >= all.w && y0 + height >= all.h) found = i;
  }
  return found;
}

bool SceneRenderer::Covers(const Step& step) {
  // Drawn without blending when every pixel of it is covered: nothing under it shows.
  auto& sprite = *static_cast<SpritePicture*>(const_cast<void*>(step.key));
  const auto [width, height] = DrawnSize(step.rect);
  SDL_Texture* texture = SizedPicture(sprite, width, height, step.color);
  if (texture == nullptr) return false;
  for (const auto& sized : sprite.sized) {
    if (sized.texture == texture) return sized.opaque;
  }
  return false;
}

void SceneRenderer::FinishSteps() {
  // What lies under a picture that covers the whole output is never seen: its
  // texts are not made and its steps go. What lies from that picture on is
  // made first; a first picture (at launch, or after the output was lost)
  // makes its pictures on all cores while this thread makes the texts, which
  // are set beside while the cave's pictures are still being read.
  const std::size_t cover = CoverCandidate();
  const std::size_t from = cover == kNoStep ? 0 : cover;
  std::optional<Ahead> setting;
  if (drewOnce_) {
    TakeOpenedFaces();
  } else {
    // The faces still opening are waited for beside too: nothing on this thread uses the fonts until the setting is.
    setting.emplace([this, from, end = steps_.size()] {
      TakeOpenedFaces();
      SetTexts(from, end, true);
    });
  }
  TakeReadAhead();
  const auto make = [&](std::size_t begin, std::size_t end) {
    if (drewOnce_) {
      MakeTexts(begin, end);
    } else {
      MakeAhead(begin, end, [&] {
        setting->Wait();
        MakeTexts(begin, end);
      });
    }
  };
  make(from, steps_.size());
  const bool covered = cover != kNoStep && Covers(steps_[cover]);
  covered_ = covered;
  if (!covered && from > 0) make(0, from);
  // The steps unseen, and the texts without ink, go.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const Step& step = steps_[i];
    const bool structure = step.kind == Step::Kind::Clip || step.kind == Step::Kind::Unclip;
    if (covered && i < cover && !structure) continue;
    if (step.kind == Step::Kind::Text && static_cast<const LabelPicture*>(step.key)->texture == nullptr) continue;
    steps_[kept++] = step;
  }
  steps_.resize(kept);
  texts_.clear();
}

void SceneRenderer::MakeAhead(std::size_t begin, std::size_t end, const std::function<void()>& beside) {
  struct Wanted {
    int width, height;
    Color tint;
    std::optional<TextureCanvas> canvas;  // made here, drawn by the job
    bool made = false;
    bool opaque = false;
  };
  struct Job {
    SpritePicture* sprite;
    SDL_Surface* source;  // kept already, or read by the job
    bool read = false;
    std::vector<Wanted> wanted;
  };
  std::vector<Job> jobs;
  for (std::size_t i = begin; i < end; ++i) {
    const Step& step = steps_[i];
    if (step.kind != Step::Kind::Picture || step.version != 0) continue;
    auto* sprite = static_cast<SpritePicture*>(const_cast<void*>(step.key));
    const auto drawn = DrawnSize(step.rect);
    const auto width = drawn.first, height = drawn.second;  // plain names: the lambdas below take them
    const Color tint{step.color.r, step.color.g, step.color.b, 255};
    if (!sprite->real || width <= 0 || height <= 0 || width > kLargestPicture || height > kLargestPicture) continue;
    const bool made = std::any_of(sprite->sized.begin(), sprite->sized.end(), [&](const auto& sized) {
      return sized.width == width && sized.height == height && sized.tint == tint;
    }) || std::any_of(madeAhead_.begin(), madeAhead_.end(), [&](const MadeAhead& ahead) {
      return ahead.sprite == sprite && ahead.width == width && ahead.height == height && ahead.tint == tint;
    });
    if (made) continue;
    auto job = std::find_if(jobs.begin(), jobs.end(), [&](const Job& each) { return each.sprite == sprite; });
    if (job == jobs.end()) {
      SDL_Surface* kept = nullptr;
      for (const auto& source : sources_) kept = source.sprite == sprite ? source.surface : kept;
      jobs.push_back({sprite, kept, false, {}});
      job = jobs.end() - 1;
    }
    const bool again = std::any_of(job->wanted.begin(), job->wanted.end(), [&](const Wanted& each) {
      return each.width == width && each.height == height && each.tint == tint;
    });
    if (!again) job->wanted.push_back({width, height, tint, std::nullopt});
  }
  // One picture alone is made where it is drawn.
  if (jobs.size() < 2) {
    beside();
    return;
  }
  // The textures are made on this thread, their pixels on all.
  for (Job& job : jobs) {
    for (Wanted& wanted : job.wanted) wanted.canvas.emplace(renderer_, inPlace_, wanted.width, wanted.height);
  }
  SpriteBank* bank = sprites_;
  const float scale = scale_;
  ParallelForBeside(jobs.size(), [&jobs, bank, scale](std::size_t i) {
    Job& job = jobs[i];
    const SpritePicture& sprite = *job.sprite;
    if (job.source == nullptr) {
      job.source = ReadPicture(bank, sprite.name, sprite.width, sprite.height);
      job.read = job.source != nullptr;
    }
    if (job.source == nullptr) return;
    const Shape9 shape{sprite.width, sprite.height, sprite.left, sprite.top, sprite.right, sprite.bottom};
    for (Wanted& wanted : job.wanted) {
      SDL_Surface* made = wanted.canvas->surface();
      if (made == nullptr) continue;
      if (OwnSize(shape, wanted.width, wanted.height, wanted.tint)) {
        CopyPixels(*job.source, *made);
      } else {
        MakeSized(*job.source, shape, scale, *made, wanted.tint);
      }
      wanted.made = true;
      wanted.opaque = Opaque(*made);
    }
  }, beside);
  for (Job& job : jobs) {
    for (Wanted& wanted : job.wanted) {
      if (!wanted.made) continue;
      if (SDL_Texture* texture = wanted.canvas->Finish()) {
        madeAhead_.push_back({job.sprite, wanted.width, wanted.height, wanted.tint, texture, walks_, wanted.opaque});
      }
    }
    if (job.read) KeepSource(*job.sprite, job.source);
  }
}

void SceneRenderer::DrawPicture(SpritePicture& sprite, const SDL_FRect& rect, Color color) {
  // Whole output pixels, so that the copy is one to one.
  const auto [width, height] = DrawnSize(rect);
  const int x0 = static_cast<int>(std::lround(rect.x)), y0 = static_cast<int>(std::lround(rect.y));
  const int x1 = x0 + width, y1 = y0 + height;
  SDL_Texture* texture = SizedPicture(sprite, width, height, color);
  bool opaque = false;
  for (const auto& sized : sprite.sized) opaque = opaque || (sized.texture == texture && sized.opaque);
  if (texture == nullptr) return;  // too big to make, or it cannot be read now
  SDL_SetTextureBlendMode(texture, opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture, 255, 255, 255);  // the colour is in the texture
  SDL_SetTextureAlphaMod(texture, color.a);
  const SDL_Rect to{x0, y0, x1 - x0, y1 - y0};
  if (BlitStraight(texture, to)) return;
  SDL_RenderCopy(renderer_, texture, nullptr, &to);
}

bool SceneRenderer::BlitStraight(SDL_Texture* texture, const SDL_Rect& to) {
  // One to one, as the renderer blits it, and large enough to be worth the helpers.
  SDL_Surface* output = straightOutput_;
  if (output == nullptr || output->format == nullptr || output->format->BytesPerPixel != 4) return false;
  Uint32 format = 0;
  int width = 0, height = 0;
  if (SDL_QueryTexture(texture, &format, nullptr, &width, &height) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
      width != to.w || height != to.h) {
    return false;
  }
  const SDL_Rect bounds{0, 0, output->w, output->h};
  SDL_Rect shown{};
  SDL_Rect clipped{};
  if (!SDL_IntersectRect(&clip_, &bounds, &clipped) || !SDL_IntersectRect(&to, &clipped, &shown) ||
      static_cast<long>(shown.w) * shown.h < kSpreadPixels) {
    return false;
  }
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 alpha = 255, red = 255, green = 255, blue = 255;
  SDL_GetTextureBlendMode(texture, &blend);
  SDL_GetTextureAlphaMod(texture, &alpha);
  SDL_GetTextureColorMod(texture, &red, &green, &blue);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  SDL_RenderFlush(renderer_);  // what the renderer was asked to draw before lies under it
  // Each band is blitted by SDL's own blitter between surfaces of its own over
  // the same pixels, so every byte is the one the renderer would have written.
  auto* from = static_cast<std::uint8_t*>(pixels);
  auto* into = static_cast<std::uint8_t*>(output->pixels);
  const Uint32 outputFormat = output->format->format;
  const auto bands = static_cast<std::size_t>((shown.h + kBandRows - 1) / kBandRows);
  const auto band = [&](std::size_t i) {
    const int first = shown.y + static_cast<int>(i) * kBandRows;
    return SDL_Rect{shown.x, first, shown.w, std::min(shown.y + shown.h, first + kBandRows) - first};
  };
  std::vector<char> failed(bands, 0);
  ParallelFor(bands, [&](std::size_t i) {
    const SDL_Rect rows = band(i);
    const int first = rows.y;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        from + static_cast<std::ptrdiff_t>(first - to.y) * pitch + static_cast<std::ptrdiff_t>(shown.x - to.x) * 4,
        shown.w, rows.h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(
        into + static_cast<std::ptrdiff_t>(first) * output->pitch + static_cast<std::ptrdiff_t>(shown.x) * 4, shown.w,
        rows.h, 32, output->pitch, outputFormat);
    bool blitted = false;
    if (source != nullptr && target != nullptr) {
      SDL_SetSurfaceBlendMode(source, blend);
      SDL_SetSurfaceAlphaMod(source, alpha);
      SDL_SetSurfaceColorMod(source, red, green, blue);
      blitted = SDL_BlitSurface(source, nullptr, target, nullptr) == 0;
    }
    failed[i] = blitted ? 0 : 1;
    if (source != nullptr) SDL_FreeSurface(source);
    if (target != nullptr) SDL_FreeSurface(target);
  });
  SDL_UnlockTexture(texture);
  // A band that could not be blitted so (no memory for its surfaces) is left to the renderer.
  for (std::size_t i = 0; i < bands; ++i) {
    if (failed[i] == 0) continue;
    const SDL_Rect rows = band(i);
    SDL_RenderSetClipRect(renderer_, &rows);
    SDL_RenderCopy(renderer_, texture, nullptr, &to);
    SDL_RenderSetClipRect(renderer_, &clip_);
  }
  return true;
}

void SceneRenderer::DrawStep(const Step& step) {
  switch (step.kind) {
    case Step::Kind::Clip:
    case Step::Kind::Unclip: break;  // DrawArea keeps the clip
    case Step::Kind::Fill:
      SDL_SetRenderDrawColor(renderer_, step.color.r, step.color.g, step.color.b, step.color.a);
      SDL_RenderFillRectF(renderer_, &step.rect);
      break;
    case Step::Kind::Card: {
      // Outline in a deeper shade, the body, then the light from the top.
      const float radius = kCardRadius * scale_;
      const float edge = std::max(1.0f, kCardOutline * scale_);
      const Color deep{static_cast<std::uint8_t>(step.color.r * 45 / 100),
                       static_cast<std::uint8_t>(step.color.g * 45 / 100),
                       static_cast<std::uint8_t>(step.color.b * 45 / 100), step.color.a};
      DrawCard(step.rect, deep, radius);
      const SDL_FRect body{step.rect.x + edge, step.rect.y + edge, step.rect.w - 2 * edge, step.rect.h - 2 * edge};
      DrawCard(body, step.color, radius - edge);
      if (shade_ != nullptr && body.h > 2 * radius) {
        SDL_SetTextureAlphaMod(shade_, static_cast<std::uint8_t>(step.color.a * 40 / 255));
        const SDL_FRect light{body.x + radius / 2, body.y + edge, body.w - radius, body.h * 0.45f};
        SDL_RenderCopyF(renderer_, shade_, nullptr, &light);
      }
      break;
    }
    case Step::Kind::Picture: {
      auto* sprite = static_cast<SpritePicture*>(const_cast<void*>(step.key));
      if (step.version == 1) {
        SDL_Texture* caption = NameTexture(*sprite);
        if (caption == nullptr) break;
        const float w = std::min(static_cast<float>(sprite->captionWidth), step.rect.w - 8);
        const float h =
            static_cast<float>(sprite->captionHeight) * w / static_cast<float>(std::max(1, sprite->captionWidth));
        const SDL_FRect to{step.rect.x + (step.rect.w - w) / 2, step.rect.y + step.rect.h - h - 6 * scale_, w, h};
        SDL_SetTextureAlphaMod(caption, step.color.a);
        SDL_RenderCopyF(renderer_, caption, nullptr, &to);
        break;
      }
      DrawPicture(*sprite, step.rect, step.color);
      break;
    }
    case Step::Kind::Text: {
      if (!drawTexts_) break;
      const auto* label = static_cast<const LabelPicture*>(step.key);
      SDL_SetTextureAlphaMod(label->texture, step.color.a);
      SDL_RenderCopyF(renderer_, label->texture, nullptr, &step.rect);
      break;
    }
  }
}

void SceneRenderer::PlaceSteps(std::vector<Placed>& placed) const {
  placed.clear();
  placed.reserve(steps_.size());
  const SDL_Rect all{0, 0, static_cast<int>(output_.width), static_cast<int>(output_.height)};
  SDL_Rect clip = all;
  for (const Step& step : steps_) {
    if (step.kind == Step::Kind::Clip) {
      clip = Common(all, {static_cast<int>(std::floor(step.rect.x)), static_cast<int>(std::floor(step.rect.y)),
                          static_cast<int>(std::ceil(step.rect.w)), static_cast<int>(std::ceil(step.rect.h))});
    } else if (step.kind == Step::Kind::Unclip) {
      clip = all;
    }
    const bool draws = step.kind != Step::Kind::Clip && step.kind != Step::Kind::Unclip;
    placed.push_back({clip, draws ? Common(PixelBounds(step.rect), clip) : SDL_Rect{0, 0, 0, 0}});
  }
}

bool SceneRenderer::DrawnOneToOne(const Step& step) const {
  // Cards and captions are stretched: a clip through them would sample them differently.
  if (step.kind == Step::Kind::Card || (step.kind == Step::Kind::Picture && step.version == 1)) return false;
  if (step.kind == Step::Kind::Picture) {
    const auto* sprite = static_cast<const SpritePicture*>(step.key);
    return sprite->real && step.rect.w <= kLargestPicture && step.rect.h <= kLargestPicture;
  }
  return true;
}

void SceneRenderer::FindDamage() {
  struct Hash {
    std::size_t operator()(const std::pair<const Step*, const Placed*>& item) const {
      const Step& s = *item.first;
      std::size_t h = std::hash<const void*>()(s.key) ^ (s.version * 0x9E3779B97F4A7C15ull);
      const auto mix = [&h](std::size_t v) { h = (h ^ v) * 1099511628211ull; };
      mix(static_cast<std::size_t>(s.kind));
      mix(std::hash<float>()(s.rect.x));
      mix(std::hash<float>()(s.rect.y));
      mix(std::hash<float>()(s.rect.w));
      mix(std::hash<float>()(s.rect.h));
      mix((std::size_t{s.color.r} << 24) | (std::size_t{s.color.g} << 16) | (std::size_t{s.color.b} << 8) | s.color.a);
      return h;
    }
  };
  struct Same {
    bool operator()(const std::pair<const Step*, const Placed*>& a, const std::pair<const Step*, const Placed*>& b) const {
      const SDL_Rect& p = a.second->clip;
      const SDL_Rect& q = b.second->clip;
      return *a.first == *b.first && p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h;
    }
  };
  // The steps drawn last time, by what they draw and where; each is matched to at most one new step.
  std::unordered_map<std::pair<const Step*, const Placed*>, std::vector<std::size_t>, Hash, Same> before;
  for (std::size_t i = drawn_.size(); i-- > 0;) {
    if (drawn_[i].kind == Step::Kind::Clip || drawn_[i].kind == Step::Kind::Unclip) continue;
    before[{&drawn_[i], &drawnPlaced_[i]}].push_back(i);
  }
  std::vector<bool> kept(drawn_.size(), false);
  // A step that is still there, in the same order among those kept, draws the same pixels.
  std::size_t last = 0;
  bool any = false;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    if (steps_[i].kind == Step::Kind::Clip || steps_[i].kind == Step::Kind::Unclip) continue;
    auto found = before.find({&steps_[i], &placed_[i]});
    if (found != before.end() && !found->second.empty()) {
      const std::size_t old = found->second.back();
      found->second.pop_back();
      if (!any || old > last) {
        kept[old] = true;
        last = old;
        any = true;
        continue;
      }
    }
    damage_.Add(placed_[i].bounds);
  }
  for (std::size_t i = 0; i < drawn_.size(); ++i) {
    if (!kept[i]) damage_.Add(drawnPlaced_[i].bounds);
  }
  // A stretched step is drawn whole inside one rectangle, or not at all.
  for (bool grown = true; grown && !damage_.empty();) {
    grown = false;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      if (DrawnOneToOne(steps_[i]) || damage_.Cuts(placed_[i].bounds) == nullptr) continue;
      damage_.Add(placed_[i].bounds);
      grown = true;
    }
  }
}

void SceneRenderer::DrawArea(const SDL_Rect& area) {
  SDL_RenderSetClipRect(renderer_, &area);
  clip_ = area;
  if (!covered_) {
    // Under a picture that covers the output every pixel is its own.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &area);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_Rect clip = area;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const Step& step = steps_[i];
    if (step.kind == Step::Kind::Clip || step.kind == Step::Kind::Unclip) {
      clip = Common(placed_[i].clip, area);
      if (clip.w > 0 && clip.h > 0) {
        SDL_RenderSetClipRect(renderer_, &clip);
        clip_ = clip;
      }
      continue;
    }
    if (!Meets(placed_[i].bounds, clip)) continue;
    DrawStep(step);
  }
}

void SceneRenderer::Draw() {
  const int width = static_cast<int>(output_.width), height = static_cast<int>(output_.height);
  damage_.Clear();
  damage_.Bound({0, 0, width, height});
  PlaceSteps(placed_);
  if (keeping_ == Keeping::Frame && (frame_ == nullptr || frameWidth_ != width || frameHeight_ != height)) {
    if (frame_ != nullptr) SDL_DestroyTexture(frame_);
    frame_ = width > 0 && height > 0
                 ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height)
                 : nullptr;
    frameWidth_ = width;
    frameHeight_ = height;
    drewOnce_ = false;
  }
  const bool keeps = keeping_ == Keeping::Output || (keeping_ == Keeping::Frame && frame_ != nullptr);
  if (!keeps || !drewOnce_) {
    damage_.AddAll();
  } else {
    FindDamage();
    if (static_cast<double>(damage_.Area()) > kWholeFrameShare * width * height) {
      damage_.Clear();
      damage_.AddAll();
    }
  }
  if (keeping_ == Keeping::Frame && frame_ != nullptr) SDL_SetRenderTarget(renderer_, frame_);
  for (const SDL_Rect& area : damage_.rects()) DrawArea(area);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (keeping_ == Keeping::Frame && frame_ != nullptr) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
  }
  drawn_ = steps_;
  drawnPlaced_ = placed_;
  drewOnce_ = true;
  // What was made ahead and not drawn goes.
  for (const auto& ahead : madeAhead_) SDL_DestroyTexture(ahead.texture);
  madeAhead_.clear();
  if (sprites_ != nullptr) sprites_->Drawn();
}

void SceneRenderer::DrawWithoutTexts() {
  drawTexts_ = false;
  drewOnce_ = false;
  Draw();
  drawTexts_ = true;
  drewOnce_ = false;
}

std::vector<SceneRenderer::DrawnText> SceneRenderer::DrawnTexts() const {
  std::vector<DrawnText> texts;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const Step& step = steps_[i];
    if (step.kind != Step::Kind::Text) continue;
    DrawnText drawn;
    drawn.rect = step.rect;
    drawn.alpha = static_cast<float>(step.color.a) / 255;
    const auto* picture = static_cast<const LabelPicture*>(step.key);
    for (const auto& [key, value] : labels_) {
      if (value.get() == picture) drawn.label = &static_cast<const Label*>(key)->object();
    }
    drawn.smallest = picture->size;
    for (const TextRun& run : ParseRichText(picture->text, picture->size, picture->color)) {
      const float size = run.size == picture->size ? run.size : run.size * layout_.textScale() * scale_;
      if (run.text.empty() || run.text.find_first_not_of(' ') == std::string::npos) continue;
      drawn.smallest = std::min(drawn.smallest, size);
      auto ink = std::find_if(drawn.inks.begin(), drawn.inks.end(), [&](const auto& i) { return i.first == run.color; });
      if (ink == drawn.inks.end()) {
        drawn.inks.emplace_back(run.color, size);
      } else {
        ink->second = std::min(ink->second, size);
      }
    }
    // A darkening over the whole picture drawn later: a dialog stands over this text.
    for (std::size_t j = i + 1; j < steps_.size(); ++j) {
      const Step& later = steps_[j];
      if (later.kind == Step::Kind::Fill && later.color.a > 0 && later.rect.w >= picture_.width &&
          later.rect.h >= picture_.height) {
        drawn.dimmed = true;
      }
    }
    texts.push_back(drawn);
  }
  return texts;
}

}  // namespace cavetap
