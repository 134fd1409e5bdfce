#include "desktop/sdl_audio.h"

#include <cmath>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>

#include "audio/synth_math.h"

namespace cavetap {

namespace {

void WarnSilent(Log& log, const std::string& why) { log.Warning("No sound: " + why + "; the game goes on silent."); }

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(const std::filesystem::path& soundFolder, Log& log) {
  std::string error;
  auto recipes = audio::LoadSoundRecipes(soundFolder.string(), error);
  if (!recipes) {
    WarnSilent(log, error);
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    WarnSilent(log, std::string("there is no audio device (") + SDL_GetError() + ")");
    return nullptr;
  }
  // One channel of 16-bit samples at the synthesiser's rate, whatever the
  // device wants (SDL converts), so that clips play as they were made.
  if (Mix_OpenAudioDevice(audio::kSampleRate, AUDIO_S16SYS, 1, kBufferFrames, nullptr, 0) != 0) {
    WarnSilent(log, std::string("the audio device cannot be opened (") + Mix_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::unique_ptr<SdlAudio>(new SdlAudio(log, std::move(*recipes)));
}

SdlAudio::SdlAudio(Log& log, audio::SoundRecipes recipes) : log_(log) {
  Mix_AllocateChannels(kMixChannels);
  Mix_ReserveChannels(kMusicChannels);
  for (int i = 0; i < kMixChannels; ++i) channels_[i].target = i < kMusicChannels ? &musicGain_ : &effectsGain_;
  Mix_SetPostMix(&CountFrames, this);
  // The effects now (milliseconds); the tunes (a tenth of a second or so
  // each, and tens of megabytes while one is made) when MakeTunes says.
  audio::SoundLibrary effects;
  for (const auto& [name, recipe] : recipes.effects) effects.emplace(name, audio::RenderEffect(recipe));
  AddSounds(std::move(effects));
  for (auto& [name, song] : recipes.songs) {
    comingTunes_.insert(name);
    songs_.emplace(name, std::move(song));
  }
}

void SdlAudio::MakeTunes() {
  if (songs_.empty()) return;
  music_ = std::make_unique<TuneMaking>(std::exchange(songs_, {}));
}

SdlAudio::~SdlAudio() {
  music_.reset();
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();
  for (auto& [name, sound] : sounds_) Mix_FreeChunk(sound.chunk);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::AddSounds(audio::SoundLibrary library) {
  for (auto& [name, clip] : library) {
    Sound& sound = sounds_[name];
    sound.samples = std::move(clip.samples);
    // The device takes the clip's own samples: one channel, 16 bits, the same rate.
    sound.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sound.samples.data()),
                                    static_cast<Uint32>(sound.samples.size() * sizeof(std::int16_t)));
    comingTunes_.erase(name);
  }
}

void SdlAudio::CollectTunes(bool wait) {
  if (!music_) return;
  audio::SoundLibrary arrived = music_->Collect(wait);
  if (arrived.empty()) return;
  AddSounds(std::move(arrived));
#if defined(__GLIBC__)
  // What the tunes were made in (tens of megabytes, on the thread's own heap) goes back to the system.
  malloc_trim(0);
#endif
  for (const Request& request : std::exchange(waiting_, {})) Start(request);
}

void SdlAudio::WaitUntilReady() {
  MakeTunes();
  CollectTunes(true);
}

AudioPlayback::Voice SdlAudio::Play(const std::string& clip, Bus bus, bool loop) {
  const Voice voice = nextVoice_++;
  requests_.push_back({voice, clip, bus, loop, false});
  return voice;
}

void SdlAudio::Stop(Voice voice) { requests_.push_back({voice, {}, Bus::Effects, false, true}); }

void SdlAudio::StopAll() {
  requests_.clear();
  waiting_.clear();
  for (int i = 0; i < kMixChannels; ++i) {
    if (Mix_Playing(i)) FadeOut(i);
  }
}

void SdlAudio::SetGains(double music, double effects) {
  musicGain_.store(static_cast<float>(music));
  effectsGain_.store(static_cast<float>(effects));
}

void SdlAudio::Commit() {
  CollectTunes(false);
  for (const Request& request : std::exchange(requests_, {})) {
    if (request.stop) {
      StopVoice(request.voice);
    } else {
      Start(request);
    }
  }
}

void SdlAudio::Start(const Request& request) {
  const auto found = sounds_.find(request.clip);
  if (found == sounds_.end()) {
    if (comingTunes_.contains(request.clip)) {
      waiting_.push_back(request);
    } else if (unknown_.insert(request.clip).second) {
      log_.Warning("There is no sound named \"" + request.clip + "\".");
    }
    return;
  }
  if (request.bus == Bus::Effects) {
    // The same effect again so soon would only sound louder: once is enough.
    const std::uint64_t now = framesPlayed_.load();
    const auto last = lastStarts_.find(request.clip);
    constexpr auto kGapFrames = static_cast<std::uint64_t>(kMinGapSeconds * audio::kSampleRate);
    if (last != lastStarts_.end() && now - last->second < kGapFrames) return;
    lastStarts_[request.clip] = now;
    // A burst: the oldest voice of the clip gives way once kVoicesPerClip of them sound.
    int sounding = 0, oldest = -1;
    for (int i = kMusicChannels; i < kMixChannels; ++i) {
      const Channel& channel = channels_[i];
      if (channel.voice == 0 || channel.clip != request.clip || !Mix_Playing(i)) continue;
      ++sounding;
      if (oldest < 0 || channel.started < channels_[oldest].started) oldest = i;
    }
    if (sounding >= kVoicesPerClip) {
      FadeOut(oldest);
    }
  }
  const int index = FreeChannel(request.bus);
  Channel& channel = channels_[index];
  channel.voice = request.voice;
  channel.clip = request.clip;
  channel.started = ++starts_;
  // The channel is idle: the audio thread does not touch it until it plays.
  // A tune may begin anywhere in its wave: it fades in over the first buffer.
  channel.stopping = false;
  channel.current = request.bus == Bus::Music ? 0.0f : channel.target->load();
  Mix_UnregisterAllEffects(index);
  Mix_RegisterEffect(index, &ApplyGain, nullptr, &channel);
  Mix_Volume(index, MIX_MAX_VOLUME);
  Mix_PlayChannel(index, found->second.chunk, request.loop ? -1 : 0);
}

void SdlAudio::StopVoice(Voice voice) {
  std::erase_if(waiting_, [voice](const Request& request) { return request.voice == voice; });
  for (int i = 0; i < kMixChannels; ++i) {
    if (channels_[i].voice != voice) continue;
    FadeOut(i);
  }
}

void SdlAudio::FadeOut(int index) {
  channels_[index].voice = 0;
  channels_[index].stopping = true;
  Mix_ExpireChannel(index, kStopMs);
}

int SdlAudio::FreeChannel(Bus bus) {
  const int first = bus == Bus::Music ? 0 : kMusicChannels;
  const int end = bus == Bus::Music ? kMusicChannels : kMixChannels;
  int oldest = first;
  for (int i = first; i < end; ++i) {
    if (!Mix_Playing(i)) return i;
    if (channels_[i].started < channels_[oldest].started) oldest = i;
  }
  Mix_HaltChannel(oldest);  // every channel sounds: the oldest voice gives way
  return oldest;
}

void SdlAudio::ApplyGain(int, void* stream, int length, void* channelState) {
  auto* channel = static_cast<Channel*>(channelState);
  auto* samples = static_cast<std::int16_t*>(stream);
  const int count = length / static_cast<int>(sizeof(std::int16_t));
  const float from = channel->current;
  const float to = channel->stopping.load(std::memory_order_relaxed) ? 0.0f : channel->target->load(std::memory_order_relaxed);
  channel->current = to;
  if (from == 1.0f && to == 1.0f) return;
  for (int i = 0; i < count; ++i) {
    const float gain = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(count);
    samples[i] = static_cast<std::int16_t>(std::lrint(static_cast<float>(samples[i]) * gain));
  }
}

void SdlAudio::CountFrames(void* self, std::uint8_t*, int length) {
  static_cast<SdlAudio*>(self)->framesPlayed_ += static_cast<std::uint64_t>(length) / sizeof(std::int16_t);
}

std::unique_ptr<AudioPlayback> OpenDesktopAudio(const std::filesystem::path& dataFolder, Log& log) {
  return SdlAudio::Open(dataFolder / "sound", log);
}

}  // namespace cavetap
