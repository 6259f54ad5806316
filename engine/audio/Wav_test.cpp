/*
 * Tests WAV decoding and clip loading with files assembled in memory. WavWriter turns a list of
 * doubles into a complete file whose format can be varied, WavTest decodes such files and compares
 * the samples or expects a refusal, and ClipLoadingTest writes them under a temporary resource
 * root and loads them through AudioSystem. Several refusal cases patch a valid file at fixed byte
 * offsets, so they depend on the chunk order and header sizes that WavWriter produces.
 */
#include "engine/audio/Wav.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

/// Builds WAV files byte by byte, independently of the decoder.
struct WavWriter {
    uint16_t tag = 1;  // 1 PCM, 3 float
    int channels = 1;
    uint32_t rate = 48000;
    int bits = 16;
    bool extensible = false;
    bool extraChunk = false;  // an odd-sized chunk before the data, with its pad byte
    // Values in [-1, 1], interleaved by channel; the count must be a multiple of channels to make
    // whole frames.
    std::vector<double> samples;

    static void u16(std::string& s, uint32_t v) {
        s.push_back(char(v & 0xff));
        s.push_back(char((v >> 8) & 0xff));
    }
    static void u32(std::string& s, uint32_t v) {
        u16(s, v & 0xffff);
        u16(s, v >> 16);
    }
    std::string sampleBytes() const {
        std::string d;
        for (double x : samples) {
            if (tag == 3 && bits == 32) {
                float f = float(x);
                uint32_t u;
                std::memcpy(&u, &f, 4);
                u32(d, u);
            } else if (tag == 3) {
                uint64_t u;
                std::memcpy(&u, &x, 8);
                u32(d, uint32_t(u));
                u32(d, uint32_t(u >> 32));
            } else if (bits == 8) {
                // Stored unsigned around 128: 0.5 becomes 63.5 + 128 = 191.5, rounds to 192, and
                // is decoded as 64 / 128 = 0.5.
                d.push_back(char(uint8_t(std::lround(x * 127 + 128))));
            } else {
                // Full scale here is 2^(bits-1) - 1, so 0.99 at 16 bits is stored as 32439. The
                // decoder divides by 32768 and gets about 0.98996, a difference the test's
                // tolerance has to cover.
                const auto v = int64_t(std::llround(x * (std::ldexp(1.0, bits - 1) - 1)));
                for (int b = 0; b < bits / 8; ++b)
                    d.push_back(char((uint64_t(v) >> (8 * b)) & 0xff));
            }
        }
        return d;
    }
    std::string bytes() const {
        std::string fmt;
        u16(fmt, extensible ? 0xFFFE : tag);
        u16(fmt, uint32_t(channels));
        u32(fmt, rate);
        // Bytes per second, a field the decoder skips.
        u32(fmt, rate * uint32_t(channels * bits / 8));
        u16(fmt, uint32_t(channels * bits / 8));
        u16(fmt, uint32_t(bits));
        if (extensible) {
            // The extension has 22 more bytes: 2 for the valid bits, 4 for the speaker mask and 16
            // for the subformat, which starts with the tag. With the 18 bytes up to and including
            // this count, that makes the 40 the decoder asks for.
            u16(fmt, 22);
            u16(fmt, uint32_t(bits));
            u32(fmt, channels == 1 ? 4 : 3);
            u16(fmt, tag);
            // The explicit length keeps the zero bytes, at the first of which a plain C string
            // would end.
            fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
        }
        std::string body = "WAVE";
        body += "fmt ";
        u32(body, uint32_t(fmt.size()));
        body += fmt;
        if (extraChunk) {
            body += "LIST";
            // The size says 3 although 4 bytes follow, because the pad byte is not counted.
            u32(body, 3);
            body += std::string("abc\0", 4);
        }
        const std::string data = sampleBytes();
        body += "data";
        u32(body, uint32_t(data.size()));
        body += data;
        std::string file = "RIFF";
        // This size covers everything after itself, so it can be written only once the body is
        // complete.
        u32(file, uint32_t(body.size()));
        return file + body;
    }
};

struct WavTest : ::testing::Test {
    Log log;
    void SetUp() override { log.setEcho(false); }
};

TEST_F(WavTest, ReadsEverySupportedEncoding) {
    const std::vector<double> values = {0, 0.5, -0.5, 0.99, -0.99, 0.25};
    struct Case {
        const char* what;
        uint16_t tag;
        int bits, channels;
        bool extensible, extraChunk;
        // Largest error allowed per sample, tighter for the finer encodings.
        double tolerance;
    };
    const Case cases[] = {
        {"8-bit unsigned mono", 1, 8, 1, false, false, 1.0 / 100},
        {"16-bit stereo", 1, 16, 2, false, false, 1e-4},
        {"24-bit mono", 1, 24, 1, false, true, 1e-6},
        {"32-bit integer", 1, 32, 2, false, false, 1e-7},
        {"32-bit float", 3, 32, 1, false, false, 1e-7},
        {"64-bit float stereo", 3, 64, 2, false, true, 1e-7},
        {"extensible 16-bit", 1, 16, 2, true, false, 1e-4},
        {"extensible float", 3, 32, 1, true, true, 1e-7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavWriter w;
        w.tag = c.tag;
        w.bits = c.bits;
        w.channels = c.channels;
        w.rate = 22050;
        w.extensible = c.extensible;
        w.extraChunk = c.extraChunk;
        w.samples = values;
        auto clip = decodeWav(w.bytes(), "clip", log);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), 22050);
        // samples() counts frames, not single values: the six values are 6 frames in mono and 3 in
        // stereo.
        EXPECT_EQ(clip->samples(), int64_t(values.size()) / c.channels);
        EXPECT_NEAR(clip->length(), double(values.size()) / c.channels / 22050, 1e-7);
        ASSERT_EQ(clip->data().size(), values.size());
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(clip->data()[i], values[i], c.tolerance) << i;
    }
}

TEST_F(WavTest, RefusesBadFilesWithALogLine) {
    WavWriter good;
    good.samples = {0.1, 0.2, 0.3, 0.4};
    const std::string ok = good.bytes();
    // The cases below are variations of this file, so their refusals mean something only if it
    // decodes.
    ASSERT_TRUE(decodeWav(ok, "ok", log));

    auto with = [&](auto change) {
        WavWriter w = good;
        change(w);
        return w.bytes();
    };
    std::string noFmt = ok;
    noFmt.replace(12, 4, "junk");  // the format chunk renamed
    // The RIFF header takes 12 bytes and the format chunk the next 24 (8 + 16), so the data chunk
    // starts at 36.
    std::string dataFirst = "RIFF" + ok.substr(4, 8) + ok.substr(36) + ok.substr(12, 24);

    // Cut to 20 bytes, the file ends right after the format chunk's header, which still announces
    // a 16-byte body.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + ok.substr(4)},
        {"not WAVE", ok.substr(0, 8) + "AVI " + ok.substr(12)},
        {"truncated data", ok.substr(0, ok.size() - 3)},
        {"truncated header", ok.substr(0, 20)},
        {"no format chunk", noFmt},
        {"data before format", dataFirst},
        {"three channels", with([](WavWriter& w) {
             w.channels = 3;
             // Six values make two whole frames of three channels, which leaves the channel count
             // as the only reason to refuse.
             w.samples.resize(6);
         })},
        {"12-bit", with([](WavWriter& w) { w.bits = 12; })},
        {"ADPCM", with([](WavWriter& w) { w.tag = 2; })},
        {"16-bit float", with([](WavWriter& w) { w.tag = 3; })},
        {"rate 0", with([](WavWriter& w) { w.rate = 0; })},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        // Cleared so that the check below cannot be met by an earlier case's warning.
        log.clear();
        EXPECT_FALSE(decodeWav(bytes, "bad.wav", log));
        EXPECT_TRUE(log.contains("audio clip 'bad.wav' refused"));
    }
    // A block size that disagrees with the format.
    std::string misaligned = ok;
    // Byte 32 is the low byte of the block size: 12 for the RIFF header, 8 for the chunk header
    // and 12 into the body. 16-bit mono needs 2 there.
    misaligned[12 + 8 + 12] = 3;
    EXPECT_FALSE(decodeWav(misaligned, "bad.wav", log));
}

struct ClipLoadingTest : ::testing::Test {
    // The process id keeps test processes running at the same time in separate directories.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kestrel-audio-" + std::to_string(::getpid()));
    Engine engine;
    AudioSystem* audio = nullptr;
    void SetUp() override {
        engine.log().setEcho(false);
        std::filesystem::create_directories(root / "Sounds");
        engine.resources().setRoot(root);
        audio = &engine.addSystem<AudioSystem>(engine,
                                               AudioSystem::Settings{AudioSystem::Output::Offline});
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void write(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so a load that follows finds
        // the whole file.
        std::ofstream(root / path, std::ios::binary) << bytes;
    }
};

TEST_F(ClipLoadingTest, FindsCodeClipsThenFilesWithOrWithoutTheExtension) {
    WavWriter w;
    w.samples = {0.5, -0.5};
    write("Sounds/beep.wav", w.bytes());
    auto a = audio->loadClip("Sounds/beep");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->samples(), 2);
    EXPECT_EQ(audio->loadClip("Sounds/beep.wav"), a) << "decoded once, then cached";

    auto made = std::make_shared<AudioClip>("made", 1, 48000, std::vector<float>{1, 1});
    engine.resources().put<AudioClip>("Sounds/beep", made);
    // A clip put in from code wins over the file, even though that file was already loaded under
    // the same name.
    EXPECT_EQ(audio->loadClip("Sounds/beep"), made);

    EXPECT_FALSE(audio->loadClip("Sounds/none"));
    EXPECT_TRUE(engine.log().contains("audio clip 'Sounds/none' not found"));
    // The format chunk's body runs from byte 20 to 36, so 30 bytes end inside it.
    write("Sounds/broken.wav", w.bytes().substr(0, 30));
    EXPECT_FALSE(audio->loadClip("Sounds/broken"));
    EXPECT_TRUE(engine.log().contains("refused: truncated file"));
    EXPECT_FALSE(audio->loadClip("../outside"));
}

}  // namespace
}  // namespace engine
