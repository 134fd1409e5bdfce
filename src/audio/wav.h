// The bytes of a WAV file (16-bit PCM, one channel) holding a clip.
#pragma once

#include <string>

#include "audio/clip.h"

namespace cavetap::audio {

std::string EncodeWav(const Clip& clip);

}  // namespace cavetap::audio
