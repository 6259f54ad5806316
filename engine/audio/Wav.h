// Reading RIFF/WAVE files into clips: integer PCM of 8, 16, 24 or 32 bits and 32 or 64-bit
// float, mono or stereo (plain or extensible format headers).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class Log;

/// Files whose sample data would exceed this are refused (about 10 min of 48 kHz stereo).
inline constexpr int64_t kMaxWavFrames = int64_t(48000) * 60 * 10;  ///< frames

/// Decodes a whole WAV file held in `bytes`. A file that is truncated, not RIFF/WAVE, of an
/// unsupported format or over the size limit is refused: a warning naming `name` and a null
/// result.
std::shared_ptr<AudioClip> decodeWav(std::string_view bytes, std::string_view name, Log& log);

}  // namespace engine
