/*
 * Encodes a clip as a WAV file in memory: a 44-byte header, then each sample in two bytes.
 */
#include "audio/wav.h"

#include <cstdint>

#include "audio/synth_math.h"

namespace cavetap::audio {

namespace {

// Shifting instead of copying memory makes the order independent of the machine: 44100 in 4 bytes
// becomes 44 ac 00 00 in hex.
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

}  // namespace

std::string EncodeWav(const Clip& clip) {
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // This size leaves out the tag and the field itself, so 44 - 8 = 36.
  PutLittleEndian(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLittleEndian(out, 16, 4);          // the format chunk's size
  PutLittleEndian(out, 1, 2);           // PCM
  PutLittleEndian(out, 1, 2);           // one channel
  PutLittleEndian(out, kSampleRate, 4);
  PutLittleEndian(out, kSampleRate * 2, 4);  // bytes a second
  PutLittleEndian(out, 2, 2);           // bytes a frame
  PutLittleEndian(out, 16, 2);          // bits a sample
  out += "data";
  PutLittleEndian(out, dataBytes, 4);
  for (const std::int16_t sample : clip.samples) PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
  return out;
}

}  // namespace cavetap::audio
