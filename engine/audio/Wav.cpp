/*
 * Turns the bytes of a WAV file into a clip of float samples. decodeWav walks the chunks in file
 * order, remembers the format header once checkFormat has accepted it, and converts the first data
 * chunk through sampleAt, ignoring whatever follows. The format must therefore come before the
 * data. Multi-byte values are assembled byte by byte, so neither the host's byte order nor the
 * alignment of the input matters.
 */
#include "engine/audio/Wav.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kFmtMinBytes = 16;
constexpr size_t kFmtExtensibleBytes = 40;  ///< subformat GUID starts at byte 24

uint32_t readU32(const unsigned char* p) {
    // Each byte is widened to unsigned 32 bits before its shift, so a top byte of 0x80 or more
    // never lands in the sign bit of an int.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t readU16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    uint32_t rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

/// One sample of `bits` at `p` as a float in [-1, 1].
float sampleAt(const unsigned char* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        if (f.bits == 32) {
            uint32_t u = readU32(p);
            float v;
            std::memcpy(&v, &u, sizeof v);
            return v;
        }
        // checkFormat admits only 32 and 64 bits for float, so this is the 64-bit case.
        uint64_t u = uint64_t(readU32(p)) | uint64_t(readU32(p + 4)) << 32;
        double v;
        std::memcpy(&v, &u, sizeof v);
        return float(v);
    }
    switch (f.bits) {
        case 8:
            // Bytes 0, 128 and 255 give -1, 0 and about 0.992.
            return (float(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return float(int16_t(readU16(p))) / 32768.0f;
        case 24: {
            // The three bytes fill the top of the word so that the shift back by 8 carries the
            // sign: FF FF FF becomes 0xFFFFFF00 and then -1.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24);
            return float(v >> 8) / 8388608.0f;
        }
        default:
            // The division is done in double, so the value is rounded to float only once.
            return float(double(int32_t(readU32(p))) / 2147483648.0);
    }
}

/// Why the format cannot be read, or nullopt when it can.
std::optional<std::string> checkFormat(const Format& f) {
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
        return "unsupported sample encoding " + std::to_string(f.tag);
    if (f.channels < 1 || f.channels > AudioClip::kMaxChannels)
        return std::to_string(f.channels) + " channels (mono or stereo only)";
    if (f.rate < uint32_t(AudioClip::kMinFrequency) || f.rate > uint32_t(AudioClip::kMaxFrequency))
        return "sample rate " + std::to_string(f.rate) + " Hz out of range";
    const bool pcmBits = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    const bool floatBits = f.bits == 32 || f.bits == 64;
    if ((f.tag == kFormatPcm && !pcmBits) || (f.tag == kFormatFloat && !floatBits))
        return std::to_string(f.bits) + "-bit samples unsupported";
    // For 16-bit stereo this must be 2 * 16 / 8 = 4. decodeWav counts frames by blockAlign but
    // steps through samples by bits / 8, so a smaller block size would make it read past the
    // chunk. The check also keeps blockAlign from being 0 where it is used as a divisor.
    if (f.blockAlign != f.channels * f.bits / 8)
        return "block size " + std::to_string(f.blockAlign) + " does not match the format";
    return std::nullopt;
}

}  // namespace

std::shared_ptr<AudioClip> decodeWav(std::string_view bytes, std::string_view name, Log& log) {
    auto refuse = [&](std::string_view why) -> std::shared_ptr<AudioClip> {
        log.warning("audio clip '{0}' refused: {1}", name, why);
        return nullptr;
    };
    const auto* base = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < kRiffHeaderBytes || std::memcmp(base, "RIFF", 4) != 0 ||
        std::memcmp(base + 8, "WAVE", 4) != 0)
        return refuse("not a RIFF/WAVE file");

    std::optional<Format> format;
    size_t at = kRiffHeaderBytes;
    while (at + kChunkHeaderBytes <= size) {
        const unsigned char* chunk = base + at;
        const uint32_t chunkSize = readU32(chunk + 4);
        const size_t bodyAt = at + kChunkHeaderBytes;
        // The loop condition keeps bodyAt within size, so the subtraction cannot wrap, whereas
        // bodyAt + chunkSize could where size_t has 32 bits.
        if (chunkSize > size - bodyAt) return refuse("truncated file");
        const unsigned char* body = base + bodyAt;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < kFmtMinBytes) return refuse("format header too short");
            Format f;
            f.tag = readU16(body);
            f.channels = readU16(body + 2);
            f.rate = readU32(body + 4);
            f.blockAlign = readU16(body + 12);
            f.bits = readU16(body + 14);
            // The extensible tag only says that the real encoding is in the subformat. Replacing
            // it before checkFormat leaves the rest of the code with just PCM and float to handle.
            if (f.tag == kFormatExtensible) {
                if (chunkSize < kFmtExtensibleBytes) return refuse("format header too short");
                f.tag = readU16(body + 24);  // first two bytes of the subformat GUID
            }
            if (auto why = checkFormat(f)) return refuse(*why);
            format = f;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) return refuse("sample data before the format header");
            const Format& f = *format;
            if (chunkSize % uint32_t(f.blockAlign) != 0) return refuse("truncated file");
            const int64_t frames = int64_t(chunkSize / uint32_t(f.blockAlign));
            // Tested before the vector is sized, so an overlong chunk is refused without
            // allocating for it.
            if (frames > kMaxWavFrames) return refuse("longer than the clip limit");
            const int bytesPerSample = f.bits / 8;
            std::vector<float> samples(size_t(frames * f.channels));
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = sampleAt(body + i * size_t(bytesPerSample), f);
            return std::make_shared<AudioClip>(std::string(name), f.channels, int(f.rate),
                                               std::move(samples));
        }
        // The pad byte is not counted in chunkSize: a 3-byte body at 20 ends at 23 and the next
        // header is read at 24. If the last pad byte is absent, at ends up one past size and the
        // loop stops.
        at = bodyAt + chunkSize + (chunkSize & 1u);  // chunks are padded to even sizes
    }
    return refuse(format ? "no sample data" : "no format header");
}

}  // namespace engine
