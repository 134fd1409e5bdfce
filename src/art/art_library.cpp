/*
 * Finds a sprite's recipe by name and turns it into pixels, either by decoding a cached PNG or by
 * generating the picture and saving it for next time. Loading goes from Find to Make or
 * MakeAfresh; Render skips the cache. Once writing behind is switched on, MakeAfresh hands
 * encoding over as jobs that own copies of their data, and StartCacheFiles and WaitForCacheFiles
 * push those jobs through. The derived blinks and the job lists are the state shared between
 * threads, each under its own mutex.
 */
#include "art/art_library.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "art/kinds.h"
#include "art/png.h"
#include "engine/parallel.h"
#include "engine/worker.h"

namespace cavetap {

// The guard covers both files and held, because pictures loaded on several threads add jobs while
// another thread may be starting them.
struct ArtLibrary::Writing {
  std::mutex guard;
  std::vector<std::unique_ptr<Ahead>> files;
  // Files not started yet: they wait for StartCacheFiles, so that the frame they were made for is drawn first.
  std::vector<std::function<void()>> held;
  // Where there are no threads to write on (the browser), the files are
  // written in turn between frames instead: nothing there ever waits for an
  // Ahead of the library's, which lives as long as the page.
  std::unique_ptr<Worker> betweenFrames;
};

namespace {

// Writes a picture's file into the cache. A cache that cannot be written costs time, not the picture.
void WriteCacheFile(const std::filesystem::path& cache, const std::filesystem::path& file, const std::string& name,
                    const std::vector<std::uint8_t>& png) {
  std::error_code code;
  std::filesystem::create_directories(cache, code);
  std::string ignored;
  if (code || !art::WritePngBytes(file, png, ignored)) return;
  // Older versions of this picture (another recipe or generator) are of no more use.
  const std::string stale = name + "-";
  for (const auto& item : std::filesystem::directory_iterator(cache, code)) {
    const std::string other = item.path().filename().string();
    // The length check keeps pictures whose names merely begin alike: after the stale prefix come
    // 16 hex digits and ".png", 20 characters in all. For "map" the prefix is "map-" and a match
    // has 24 characters, so "map-old-" with its own hash and ending, at 28, is left alone.
    if (other.rfind(stale, 0) == 0 && other.size() == stale.size() + 20 && item.path() != file) {
      std::filesystem::remove(item.path(), code);
    }
  }
}

}  // namespace

// The moves and the destructor are defined here because Writing is complete only in this source,
// and its unique_ptr needs the whole type to destroy it. A library that has been moved from holds
// a null writing_, so its destructor has nothing to wait for.
ArtLibrary::ArtLibrary(ArtLibrary&&) noexcept = default;
ArtLibrary& ArtLibrary::operator=(ArtLibrary&&) noexcept = default;
ArtLibrary::~ArtLibrary() { WaitForCacheFiles(); }

// A second call keeps the existing lists and whatever waits in them. Neither behind_ nor writing_
// is guarded, so call this before pictures are loaded on several threads.
void ArtLibrary::WriteCacheFilesBehind() {
  behind_ = true;
  if (writing_ != nullptr) return;
  writing_ = std::make_unique<Writing>();
  if (!HasHelperThreads()) writing_->betweenFrames = std::make_unique<Worker>(Worker::AtStop::RunQueued);
}

void ArtLibrary::StartCacheFiles() {
  if (writing_ == nullptr) return;
  const std::lock_guard<std::mutex> guard(writing_->guard);
  for (auto& write : writing_->held) writing_->files.push_back(std::make_unique<Ahead>(std::move(write)));
  writing_->held.clear();
}

void ArtLibrary::WaitForCacheFiles() {
  if (writing_ == nullptr) return;
  // Held jobs have to be started first, or they would never be waited for. StartCacheFiles has
  // released the guard by the time it returns, so it can be taken again below.
  StartCacheFiles();
  if (writing_->betweenFrames != nullptr) writing_->betweenFrames->Flush();
  std::vector<std::unique_ptr<Ahead>> files;
  {
    const std::lock_guard<std::mutex> guard(writing_->guard);
    // The list is taken out under the lock and waited on outside it, so a thread that is adding a
    // job is not blocked for as long as the encoding lasts.
    files.swap(writing_->files);
  }
  for (auto& file : files) file->Wait();
}

std::optional<ArtLibrary> ArtLibrary::Open(const std::filesystem::path& dataDir, const std::filesystem::path& cacheDir,
                                           std::string& error) {
  auto book = art::RecipeBook::Read(dataDir / "art", error);
  if (!book) return std::nullopt;
  ArtLibrary library;
  library.book_ = std::move(*book);
  library.cache_ = cacheDir;
  return library;
}

std::filesystem::path ArtLibrary::DefaultCacheFolder() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // An empty XDG_CACHE_HOME counts as unset. Without HOME either, the folder lies under the
  // current directory.
  if (xdg != nullptr && *xdg != '\0') return std::filesystem::path(xdg) / "cavetap" / "art";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / ".cache" / "cavetap" / "art";
}

// A recipe of exactly this name wins over a derived blink. The pointer for a blink stays good
// after the lock is released, because map nodes do not move when others are added and no blink is
// erased. Asking for a blink, even through Has, adds it to the list.
const art::Recipe* ArtLibrary::Find(std::string_view sprite) const {
  const auto found = book_.recipes.find(sprite);
  if (found != book_.recipes.end()) return &found->second;
  // "NAME_blink": the creature NAME with its eyes shut, made from its recipe.
  if (!sprite.ends_with(kBlinkSuffix)) return nullptr;
  const auto open = book_.recipes.find(sprite.substr(0, sprite.size() - kBlinkSuffix.size()));
  if (open == book_.recipes.end() || open->second.kind != "creature") return nullptr;
  const std::lock_guard<std::mutex> guard(*blinksGuard_);
  // The creature's recipe is copied only when the blink is new, and it is altered before the lock
  // is released, so no other thread sees it half made.
  auto [made, added] = blinks_.try_emplace(std::string(sprite), open->second);
  if (added) {
    // The new name also gives the blink a cache file of its own: "NAME_blink-" does not match the
    // "NAME-" prefix by which the creature's stale files are removed.
    made->second.name = std::string(sprite);
    made->second.knobs["eyes"] = "sleepy";
  }
  return &made->second;
}

bool ArtLibrary::Has(std::string_view sprite) const { return Find(sprite) != nullptr; }

std::optional<Picture> ArtLibrary::Load(std::string_view sprite, std::string& error) {
  const art::Recipe* recipe = Find(sprite);
  if (recipe == nullptr) {
    error = "no picture is called \"" + std::string(sprite) + "\"";
    return std::nullopt;
  }
  auto made = Make(*recipe, false);
  if (!made) return std::nullopt;
  return std::move(made->picture);
}

bool ArtLibrary::LoadInto(std::string_view sprite, const PixelsOut& out, std::string& error) {
  const art::Recipe* recipe = Find(sprite);
  if (recipe == nullptr) {
    error = "no picture is called \"" + std::string(sprite) + "\"";
    return false;
  }
  if (recipe->width != out.width || recipe->height != out.height) {
    error = "the picture " + recipe->name + " is not of the size asked for";
    return false;
  }
  const std::filesystem::path file = CacheFile(*recipe);
  std::string ignored;
  // A missing or undecodable cache file is no error here: the picture is made afresh and PutPixels
  // fills out from it.
  if (auto bytes = CachedBytes(file); bytes && art::DecodePngInto(*bytes, out, ignored)) return true;
  auto made = MakeAfresh(*recipe, file, false);
  if (!made) return false;
  PutPixels(made->picture.rgba.data(), out);
  return true;
}

std::filesystem::path ArtLibrary::CacheFile(const art::Recipe& recipe) const {
  if (cache_.empty()) return {};
  // Room for 16 hex digits and the closing zero. The padding to 16 matters, as WriteCacheFile
  // knows old files by that fixed length.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(art::RecipeHash(recipe)));
  return cache_ / (recipe.name + "-" + hash + ".png");
}

std::optional<std::vector<std::uint8_t>> ArtLibrary::CachedBytes(const std::filesystem::path& file) {
  std::error_code code;
  if (file.empty() || !std::filesystem::exists(file, code)) return std::nullopt;
  std::string ignored;
  return art::ReadFileBytes(file, ignored);
}

std::optional<ArtLibrary::Made> ArtLibrary::Make(const art::Recipe& recipe, bool wantFile) {
  const std::filesystem::path file = CacheFile(recipe);
  if (auto bytes = CachedBytes(file)) {
    std::string ignored;
    // A file that does not decode or has another size than the recipe falls through to MakeAfresh,
    // which writes it again. The slice borders are set from the recipe, not from the file.
    if (auto cached = art::DecodePng(*bytes, ignored);
        cached && cached->width == recipe.width && cached->height == recipe.height) {
      cached->slice = recipe.slice;
      Made made{std::move(*cached), {}};
      if (wantFile) made.png = std::move(*bytes);  // the cache's file is the one the encoder makes
      return made;
    }
  }
  return MakeAfresh(recipe, file, wantFile);
}

std::optional<ArtLibrary::Made> ArtLibrary::MakeAfresh(const art::Recipe& recipe, const std::filesystem::path& file,
                                                      bool wantFile) {
  Made made{art::Generate(recipe), {}};
  if (file.empty() && !wantFile) return made;
  // A caller that wants the PNG bytes needs them now, so only pictures without that wish are put
  // off. The job copies the picture, paths and name, and so depends on neither the library nor the
  // recipe while it waits.
  if (behind_ && !wantFile) {
    // Encoding a large picture takes longer than making it: the picture goes back now, its file follows.
    auto write = [picture = made.picture, cache = cache_, file, name = recipe.name] {
      WriteCacheFile(cache, file, name, art::EncodePng(picture));
    };
    if (writing_->betweenFrames != nullptr) {
      writing_->betweenFrames->Post(std::move(write));
      return made;
    }
    const std::lock_guard<std::mutex> guard(writing_->guard);
    writing_->held.push_back(std::move(write));
    return made;
  }
  made.png = art::EncodePng(made.picture);
  if (!file.empty()) WriteCacheFile(cache_, file, recipe.name, made.png);
  if (!wantFile) made.png.clear();
  return made;
}

std::optional<Picture> ArtLibrary::Render(std::string_view sprite, int width, int height, std::string& error) const {
  const art::Recipe* recipe = Find(sprite);
  if (recipe == nullptr) {
    error = "no picture is called \"" + std::string(sprite) + "\"";
    return std::nullopt;
  }
  return art::Generate(*recipe, width, height);
}

std::vector<std::string> ArtLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, recipe] : book_.recipes) names.push_back(name);
  return names;
}

bool ArtLibrary::WriteAll(const std::filesystem::path& folder, std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  if (code) {
    error = "cannot make " + folder.string() + ": " + code.message();
    return false;
  }
  std::vector<const art::Recipe*> recipes;
  for (const auto& [name, recipe] : book_.recipes) recipes.push_back(&recipe);
  // Each picture on its own; the first failure in the recipes' order is the one told.
  std::vector<std::string> errors(recipes.size());
  ParallelFor(recipes.size(), [&](std::size_t i) {
    const auto made = Make(*recipes[i], true);
    if (made) art::WritePngBytes(folder / (recipes[i]->name + ".png"), made->png, errors[i]);
  });
  for (const std::string& failed : errors) {
    if (!failed.empty()) {
      error = failed;
      return false;
    }
  }
  return true;
}

ArtLibrary::Size ArtLibrary::NaturalSize(std::string_view sprite) const {
  const art::Recipe* recipe = Find(sprite);
  return recipe == nullptr ? Size{} : Size{recipe->width, recipe->height};
}

Picture::Slice ArtLibrary::Slice(std::string_view sprite) const {
  const art::Recipe* recipe = Find(sprite);
  return recipe == nullptr ? Picture::Slice{} : recipe->slice;
}

}  // namespace cavetap
