/*
 * Turns the JSON text of the effect and tune recipes into range-checked EffectRecipe and Song
 * values for the renderers. LoadSoundRecipes reads the two files in turn and hands their text to
 * ParseEffects and ParseSongs, which walk the entries by name. Recipe objects are wrapped in a
 * Fields, which refuses unknown keys, supplies fallbacks and builds the prefix of error messages.
 * A failed check throws Failure inside the callback given to ReadJson, so a half-read recipe is
 * not passed on.
 */
#include "audio/recipes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include <nlohmann/json.hpp>

#include "audio/synth_math.h"
#include "engine/json_data.h"
#include "engine/text_file.h"

namespace cavetap::audio {

namespace {

using Json = nlohmann::json;

// Reads the fields of one JSON object, each at most once, and refuses any it does not know.
class Fields {
 public:
  // Keeps a reference to the JSON, so the object must outlive the reader. `where` starts the
  // messages, as in "boom layer 2 gain must be from -60 to 0".
  Fields(const Json& json, std::string where) : json_(json), where_(std::move(where)) {
    if (!json.is_object()) throw Failure{where_ + " must be an object"};
  }
  void Only(const std::vector<std::string_view>& known) const {
    for (const auto& [key, value] : json_.items()) {
      bool found = false;
      for (const auto name : known) found = found || key == name;
      if (!found) throw Failure{where_ + " has an unknown field \"" + key + "\""};
    }
  }
  bool Has(const char* name) const { return json_.contains(name); }
  const Json& operator[](const char* name) const { return json_.at(name); }
  std::string Where(const char* name) const { return where_ + " " + name; }

  // An absent field gives the fallback without a range check, so a default may lie outside low to
  // high. The range test is a negated "inside", so that NaN, for which both comparisons are false,
  // is refused too.
  double Number(const char* name, double fallback, double low, double high) const {
    if (!Has(name)) return fallback;
    const Json& value = json_.at(name);
    if (!value.is_number()) throw Failure{Where(name) + " must be a number"};
    const double number = value.get<double>();
    if (!(number >= low && number <= high)) {
      throw Failure{Where(name) + " must be from " + Format(low) + " to " + Format(high)};
    }
    return number;
  }
  // Number checks the range first, so a value from the JSON fits an int before the cast. 3.0 is
  // accepted as 3, while 2.5 differs from its truncation 2 and is refused.
  int Whole(const char* name, int fallback, int low, int high) const {
    const double number = Number(name, fallback, low, high);
    if (number != static_cast<int>(number)) throw Failure{Where(name) + " must be a whole number"};
    return static_cast<int>(number);
  }
  std::string Text(const char* name, const std::string& fallback) const {
    if (!Has(name)) return fallback;
    if (!json_.at(name).is_string()) throw Failure{Where(name) + " must be text"};
    return json_.at(name).get<std::string>();
  }

 private:
  // std::to_string writes six decimals: 0.0005 becomes "0.000500" and is trimmed to "0.0005"; 10
  // becomes "10.000000", then "10.", then "10". The decimal point stops the trimming, so the zero
  // of 10 survives.
  static std::string Format(double number) {
    std::string text = std::to_string(number);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  }
  const Json& json_;
  std::string where_;
};

// A number outside the open range 0 to 20000 and a name NoteFrequency does not know both fall
// through to the one throw at the end.
double Pitch(const Json& value, const std::string& where) {
  if (value.is_number()) {
    const double hz = value.get<double>();
    if (hz > 0 && hz < 20000) return hz;
  } else if (value.is_string()) {
    if (const auto hz = NoteFrequency(value.get<std::string>())) return *hz;
  }
  throw Failure{where + " must be a note such as \"C#5\" or a frequency in Hz"};
}

// An empty list is refused because RenderEffect computes notes.size() - 1 as an unsigned value,
// which would wrap round.
std::vector<double> Pitches(const Json& value, const std::string& where) {
  if (!value.is_array() || value.empty()) throw Failure{where + " must be a list of notes"};
  std::vector<double> notes;
  for (const Json& note : value) notes.push_back(Pitch(note, where));
  return notes;
}

Wave WaveNamed(const std::string& name, const std::string& where) {
  static const std::pair<const char*, Wave> kWaves[] = {
      {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
  for (const auto& [text, wave] : kWaves) {
    if (name == text) return wave;
  }
  throw Failure{where + " must be sine, triangle, square, saw or noise"};
}

// The keys ReadVoice reads, shared by effect layers and the tunes' voices. A field added to
// ReadVoice must be added here too, or Only refuses it. ReadVoice leaves that check to its
// callers, because a layer holds further keys of its own beside the voice's.
const std::vector<std::string_view> kVoiceFields = {
    "wave", "gain", "attack", "hold", "decay", "curve", "partials", "slide", "slide_time", "vibrato",
    "detune", "lowpass", "lowpass_to", "resonance", "highpass"};

Voice ReadVoice(const Fields& f) {
  Voice voice;
  voice.wave = WaveNamed(f.Text("wave", "sine"), f.Where("wave"));
  voice.gain = f.Number("gain", 0, -60, 0);
  voice.envelope.attack = f.Number("attack", voice.envelope.attack, 0.0005, 10);
  voice.envelope.hold = f.Number("hold", 0, 0, 10);
  voice.envelope.decay = f.Number("decay", voice.envelope.decay, 0.001, 20);
  voice.envelope.curve = f.Number("curve", voice.envelope.curve, 1, 8);
  if (f.Has("partials")) {
    const Json& partials = f["partials"];
    if (!partials.is_array() || partials.empty()) throw Failure{f.Where("partials") + " must be a list of [ratio, gain]"};
    for (const Json& pair : partials) {
      // The tests stop at the first that fails, so the size is known before an element is indexed,
      // and the type before get<double>().
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number() || !pair[1].is_number() ||
          !(pair[0].get<double>() > 0 && pair[0].get<double>() <= 16) || !(std::abs(pair[1].get<double>()) <= 1)) {
        throw Failure{f.Where("partials") + " must be a list of [ratio 0..16, gain -1..1]"};
      }
      voice.partials.push_back({pair[0].get<double>(), pair[1].get<double>()});
    }
  }
  voice.slide = f.Number("slide", 0, -48, 48);
  voice.slideTime = f.Number("slide_time", 0, 0, 10);
  if (f.Has("vibrato")) {
    const Json& vibrato = f["vibrato"];
    if (!vibrato.is_array() || vibrato.size() != 2 || !vibrato[0].is_number() || !vibrato[1].is_number() ||
        !(vibrato[0].get<double>() >= 0 && vibrato[0].get<double>() <= 20) ||
        !(std::abs(vibrato[1].get<double>()) <= 2)) {
      throw Failure{f.Where("vibrato") + " must be [rate 0..20 Hz, depth 0..2 semitones]"};
    }
    voice.vibratoRate = vibrato[0].get<double>();
    voice.vibratoDepth = vibrato[1].get<double>();
  }
  voice.detune = f.Number("detune", 0, -100, 100);
  voice.lowpass = f.Number("lowpass", 0, 0, 20000);
  voice.lowpassTo = f.Number("lowpass_to", 0, 0, 20000);
  voice.resonance = f.Number("resonance", voice.resonance, 0.5, 8);
  voice.highpass = f.Number("highpass", 0, 0, 20000);
  // Checked once both are read, since neither range alone can tell: lowpass_to 800 with lowpass
  // absent or 0 is refused.
  if (voice.lowpassTo > 0 && voice.lowpass <= 0) throw Failure{f.Where("lowpass_to") + " needs a lowpass to start from"};
  return voice;
}

// `longest` is in the owner's unit: 1 second for an effect, 8 beats for a tune. Without an echo
// object the result is a zeroed Echo, which the renderers take as no echo. Feedback stops at 0.9,
// so each repeat is quieter than the one before.
Echo ReadEcho(const Fields& owner, double longest) {
  if (!owner.Has("echo")) return {};
  const Fields f(owner["echo"], owner.Where("echo"));
  f.Only({"delay", "feedback", "mix"});
  return {f.Number("delay", 0, 0, longest), f.Number("feedback", 0, 0, 0.9), f.Number("mix", 0, 0, 1)};
}

EffectRecipe ReadEffect(const Json& json, const std::string& name) {
  const Fields f(json, name);
  f.Only({"level", "peak", "layers", "echo"});
  EffectRecipe recipe;
  recipe.level = f.Number("level", recipe.level, -40, -1);
  recipe.peak = f.Number("peak", recipe.peak, -40, -1);
  recipe.echo = ReadEcho(f, 1);
  if (!f.Has("layers") || !f["layers"].is_array() || f["layers"].empty()) throw Failure{name + " needs a list of layers"};
  int index = 0;
  for (const Json& item : f["layers"]) {
    // The count goes up before use, so messages number the layers from 1. The same number is the
    // default seed below, which gives two noise layers different seeds unless the recipe sets
    // them.
    const Fields layerFields(item, name + " layer " + std::to_string(++index));
    std::vector<std::string_view> known(kVoiceFields);
    for (const char* extra : {"at", "note", "notes", "step", "seed"}) known.push_back(extra);
    layerFields.Only(known);
    Layer layer;
    layer.voice = ReadVoice(layerFields);
    layer.at = layerFields.Number("at", 0, 0, 10);
    if (layerFields.Has("note") && layerFields.Has("notes")) throw Failure{layerFields.Where("note") + " and notes: one or the other"};
    // Must come after the voice is read and before the note fields, which replace it. Without it a
    // noise layer would keep Layer's default of 440 Hz, and a recipe cannot ask for 0 itself
    // because Pitch refuses it.
    if (layer.voice.wave == Wave::Noise) layer.notes = {0.0};  // white, unless a note holds it
    if (layerFields.Has("note")) layer.notes = {Pitch(layerFields["note"], layerFields.Where("note"))};
    if (layerFields.Has("notes")) layer.notes = Pitches(layerFields["notes"], layerFields.Where("notes"));
    layer.step = layerFields.Number("step", 0, 0, 10);
    layer.seed = static_cast<std::uint32_t>(layerFields.Whole("seed", index, 0, 1 << 30));
    recipe.layers.push_back(std::move(layer));
  }
  return recipe;
}

Role RoleNamed(const std::string& name, const std::string& where) {
  static const std::pair<const char*, Role> kRoles[] = {
      {"chord", Role::Chord}, {"bass", Role::Bass}, {"arpeggio", Role::Arpeggio}, {"melody", Role::Melody}};
  for (const auto& [text, role] : kRoles) {
    if (name == text) return role;
  }
  throw Failure{where + " must be chord, bass, arpeggio or melody"};
}

// The repeats and the scale must be read before the tracks: a track's `to` defaults to the number
// of repeats, and a melody is refused when the scale is empty. The voice found by name is copied
// into the track, so the song does not depend on the voices map afterwards.
Song ReadSong(const Json& json, const std::string& name, const std::map<std::string, Voice>& voices) {
  const Fields f(json, name);
  f.Only({"tempo", "steps_per_beat", "beats_per_chord", "repeats", "chords", "scale", "tracks", "echo", "level", "peak"});
  Song song;
  song.tempo = f.Number("tempo", song.tempo, 30, 200);
  song.stepsPerBeat = f.Whole("steps_per_beat", song.stepsPerBeat, 1, 8);
  song.beatsPerChord = f.Whole("beats_per_chord", song.beatsPerChord, 1, 32);
  song.repeats = f.Whole("repeats", song.repeats, 1, 16);
  song.level = f.Number("level", song.level, -40, -1);
  song.peak = f.Number("peak", song.peak, -40, -1);
  song.echo = ReadEcho(f, 8);
  if (!f.Has("chords") || !f["chords"].is_array() || f["chords"].empty()) throw Failure{name + " needs a list of chords"};
  for (const Json& chord : f["chords"]) song.chords.push_back(Pitches(chord, f.Where("chords")));
  if (f.Has("scale")) song.scale = Pitches(f["scale"], f.Where("scale"));
  if (!f.Has("tracks") || !f["tracks"].is_array() || f["tracks"].empty()) throw Failure{name + " needs a list of tracks"};
  int index = 0;
  for (const Json& item : f["tracks"]) {
    const Fields t(item, name + " track " + std::to_string(++index));
    t.Only({"role", "voice", "pattern", "octave", "hold", "from", "to", "seed", "rest"});
    Track track;
    track.role = RoleNamed(t.Text("role", "chord"), t.Where("role"));
    const std::string voice = t.Text("voice", "");
    const auto found = voices.find(voice);
    if (found == voices.end()) throw Failure{t.Where("voice") + " names no voice of the tunes: \"" + voice + "\""};
    track.voice = found->second;
    track.pattern = t.Text("pattern", "x");
    // The player picks a step with index % pattern.size(), so an empty pattern would divide by
    // zero. "x.." marks steps 0, 3, 6 and so on, running on across chord changes.
    if (track.pattern.empty() || track.pattern.find_first_not_of("x.") != std::string::npos) {
      throw Failure{t.Where("pattern") + " must be made of x (a note) and . (none)"};
    }
    track.octave = t.Whole("octave", 0, -4, 4);
    track.hold = t.Number("hold", 0, 0, 64);
    track.from = t.Whole("from", 0, 0, 16);
    // Passes count from 0 and `to` is exclusive: with 4 repeats, from 1 and no `to`, the track
    // plays passes 1, 2 and 3. A `from` at or above `to` is accepted and leaves the track silent.
    track.to = t.Whole("to", song.repeats, 1, 16);
    track.seed = static_cast<std::uint32_t>(t.Whole("seed", index, 0, 1 << 30));
    track.rest = t.Number("rest", 0, 0, 1);
    if (track.role == Role::Melody && song.scale.empty()) throw Failure{t.Where("role") + " melody needs the song's scale"};
    song.tracks.push_back(std::move(track));
  }
  return song;
}

}  // namespace

std::optional<std::map<std::string, EffectRecipe>> ParseEffects(const std::string& text, std::string& error) {
  return ReadJson(text, error, [](const Json& json) {
    if (!json.is_object()) throw Failure{"the effects must be an object of recipes by clip name"};
    std::map<std::string, EffectRecipe> effects;
    for (const auto& [name, recipe] : json.items()) effects.emplace(name, ReadEffect(recipe, name));
    return effects;
  });
}

// Voices are read before songs, because each track looks its voice up while its song is read. The
// voices object may be left out, but then the map is empty and no song can pass, as a song needs
// at least one track.
std::optional<std::map<std::string, Song>> ParseSongs(const std::string& text, std::string& error) {
  return ReadJson(text, error, [](const Json& json) {
    const Fields f(json, "the tunes");
    f.Only({"voices", "songs"});
    std::map<std::string, Voice> voices;
    if (f.Has("voices")) {
      if (!f["voices"].is_object()) throw Failure{"the tunes' voices must be an object of voices by name"};
      for (const auto& [name, voice] : f["voices"].items()) {
        const Fields v(voice, "voice " + name);
        v.Only(kVoiceFields);
        voices.emplace(name, ReadVoice(v));
      }
    }
    if (!f.Has("songs") || !f["songs"].is_object()) throw Failure{"the tunes need an object of songs by clip name"};
    std::map<std::string, Song> songs;
    for (const auto& [name, song] : f["songs"].items()) songs.emplace(name, ReadSong(song, name, voices));
    return songs;
  });
}

// The first problem in either file ends the load, and nothing partly filled is returned. A
// parser's message is put behind the path of its file, so the caller can tell which one to mend.
std::optional<SoundRecipes> LoadSoundRecipes(const std::string& folder, std::string& error) {
  SoundRecipes recipes;
  for (const char* file : {"effects.jsonc", "music.jsonc"}) {
    const std::string path = folder + "/" + file;
    std::string problem;
    const auto text = ReadTextFile(path, problem);
    if (!text) {
      error = path + " " + problem;
      return std::nullopt;
    }
    const bool effects = std::string_view(file) == "effects.jsonc";
    bool ok = false;
    if (effects) {
      auto parsed = ParseEffects(*text, error);
      if ((ok = parsed.has_value())) recipes.effects = std::move(*parsed);
    } else {
      auto parsed = ParseSongs(*text, error);
      if ((ok = parsed.has_value())) recipes.songs = std::move(*parsed);
    }
    if (!ok) {
      error = path + ": " + error;
      return std::nullopt;
    }
  }
  // Synthesise puts both maps into one library with emplace, which keeps the first entry, so a
  // tune sharing an effect's name would be dropped silently. The check has to wait until both
  // files are loaded.
  for (const auto& [name, song] : recipes.songs) {
    if (recipes.effects.contains(name)) {
      error = folder + ": \"" + name + "\" is both an effect and a tune";
      return std::nullopt;
    }
  }
  return recipes;
}

}  // namespace cavetap::audio
