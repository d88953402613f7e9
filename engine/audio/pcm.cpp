/*
 * Converts WAV and Ogg Vorbis bytes in memory into interleaved 16-bit samples, and writes such
 * samples back out as WAV. The WAV reader first walks the chunks to collect the format and the
 * data position, then checks them, and only then converts, so the sample loop can rely on a known
 * sample size. Failures are thrown as std::runtime_error, and both decoders accept mono and stereo
 * only.
 */
#include "engine/audio/pcm.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <stb_vorbis.h>

namespace eng {
namespace {

// Little-endian, whatever the host's byte order. The top byte is widened to unsigned first,
// because shifting a value of 0x80 or more left by 24 would not fit an int.
std::uint32_t u32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t u16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

std::int16_t fromFloat(float f) {
    if (!(f == f)) return 0; // NaN
    // Out-of-range input is clipped instead of wrapping. 1.0 gives 32767, -1.0 gives -32767 and
    // 0.5 gives 16384.
    f = f < -1 ? -1 : (f > 1 ? 1 : f);
    return std::int16_t(std::lround(f * 32767.0f));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

} // namespace

Pcm decodeWav(std::span<const std::uint8_t> bytes) {
    // Twelve bytes hold the RIFF tag, a size and the WAVE tag. The size is not consulted; the real
    // length of the span bounds the walk.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a RIFF/WAVE file");
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    // The condition guarantees a whole 8-byte chunk header, so body never passes the end and the
    // subtraction below cannot wrap. Chunks with other tags are skipped.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint8_t* chunk = bytes.data() + at;
        std::size_t size = u32(chunk + 4);
        std::size_t body = at + 8;
        if (size > bytes.size() - body)
            size = bytes.size() - body; // a truncated last chunk: take what is there
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Checked after the size was cut to the bytes present, so the reads below, up to byte
            // 16 of the body, stay inside the span.
            if (size < 16) throw std::runtime_error("fmt chunk too short");
            format = u16(chunk + 8);
            channels = u16(chunk + 10);
            rate = u32(chunk + 12);
            bits = u16(chunk + 22);
            // The extensible format keeps the real format code in the first two bytes of its
            // subformat field, at offset 24 of the body, hence the need for 26 bytes.
            if (format == kFormatExtensible && size >= 26) format = u16(chunk + 8 + 24);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size;
        }
        // Chunks start on even offsets: one of 5 bytes is followed by a padding byte and takes up
        // 6.
        at = body + size + (size & 1);
    }
    // Zero channels means either that no fmt chunk was met or that it declared none. Past this
    // point the division by channels is valid.
    if (!channels) throw std::runtime_error("no fmt chunk");
    if (!data) throw std::runtime_error("no data chunk");
    if (channels > 2)
        throw std::runtime_error(std::to_string(channels) + " channels (only mono and stereo are played)");
    if (rate == 0 || rate > 384000) throw std::runtime_error("bad sample rate " + std::to_string(rate));
    const bool pcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == kFormatFloat && bits == 32;
    if (!pcm && !flt)
        throw std::runtime_error("unsupported sample format " + std::to_string(format) + " with " +
                                 std::to_string(bits) + " bits");

    Pcm out;
    out.channels = channels;
    out.sampleRate = int(rate);
    const std::size_t step = bits / 8;
    // Rounds down to whole frames. With 11 bytes of 16-bit stereo, 11 / 2 is 5 samples, 5 / 2 is 2
    // frames, so 4 samples are kept.
    const std::size_t count = dataSize / step / channels * channels;
    out.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* s = data + i * step;
        std::int16_t v = 0;
        if (flt) {
            float f;
            // Copied because the sample may not be aligned for a float.
            std::memcpy(&f, s, 4);
            v = fromFloat(f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            v = std::int16_t((int(s[0]) - 128) << 8);
        } else {
            v = std::int16_t(u16(s + step - 2)); // the top 16 bits of a 16-, 24- or 32-bit sample
        }
        out.samples[i] = v;
    }
    return out;
}

std::vector<std::uint8_t> encodeWav(const Pcm& pcm) {
    std::vector<std::uint8_t> out;
    const std::uint32_t dataSize = std::uint32_t(pcm.samples.size() * 2);
    out.reserve(44 + dataSize);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and size field, 8 bytes of the 44-byte header. For 100
    // samples the data is 200 bytes, this field 236 and the file 244.
    put32(out, 36 + dataSize);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, kFormatPcm);
    put16(out, std::uint16_t(pcm.channels));
    put32(out, std::uint32_t(pcm.sampleRate));
    // Bytes per second, followed by bytes per frame; both use 2 bytes per sample.
    put32(out, std::uint32_t(pcm.sampleRate * pcm.channels * 2));
    put16(out, std::uint16_t(pcm.channels * 2));
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataSize);
    for (std::int16_t s : pcm.samples)
        put16(out, std::uint16_t(s));
    return out;
}

Pcm decodeOgg(std::span<const std::uint8_t> bytes) {
    int channels = 0, rate = 0;
    short* samples = nullptr;
    // The decoder allocates samples with malloc, so each way out after a successful decode has to
    // free it. The returned count is in frames, not single samples.
    int frames = stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &samples);
    if (frames < 0 || !samples) throw std::runtime_error("not a readable Ogg Vorbis stream");
    Pcm out;
    out.channels = channels;
    out.sampleRate = rate;
    if (channels > 2) {
        std::free(samples);
        throw std::runtime_error(std::to_string(channels) + " channels (only mono and stereo are played)");
    }
    out.samples.assign(samples, samples + std::size_t(frames) * channels);
    std::free(samples);
    return out;
}

} // namespace eng
