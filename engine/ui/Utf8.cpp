/*
 * Converts between UTF-8 bytes and code points, one code point at a time. Decoding steps a
 * caller-held position through the bytes and encoding grows a caller-held string, so no state is
 * kept between calls. The whole-string forms are loops over the single-step ones and share their
 * treatment of bad input: U+FFFD takes its place and the work goes on.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

char32_t next(std::string_view s, size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    // The lead byte's high bits give the count of continuation bytes; its low bits start the
    // value. The minimum is the smallest value that needs this length, kept for the overlong check
    // below.
    int extra;
    char32_t c, minimum;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07, minimum = 0x10000;
    } else {
        ++pos;  // a stray continuation byte or 0xF8..0xFF
        return kReplacement;
    }
    // The last byte needed is at pos + extra, so it must lie below the size. For E2 82 alone, 0 +
    // 2 >= 2 gives one replacement, then 82 gives another as a stray byte.
    if (pos + extra >= s.size()) {  // truncated at the end
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh
        // and a valid character there survives.
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // C0 AF would decode to 0x2F, below the minimum 0x80, and is refused as an overlong form.
    if (c < minimum || c > kMaxCodepoint || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += extra + 1;
    return c;
}

std::u32string decode(std::string_view s, bool* malformed) {
    std::u32string out;
    // A code point takes at least one byte, so this reservation always suffices.
    out.reserve(s.size());
    bool bad = false;
    for (size_t pos = 0; pos < s.size();) {
        const size_t before = pos;
        char32_t c = next(s, pos);
        // A real U+FFFD in the input takes three bytes; a replacement for bad input one.
        if (c == kReplacement && pos - before == 1) bad = true;
        out.push_back(c);
    }
    if (malformed) *malformed = bad;
    return out;
}

void append(std::string& out, char32_t c) {
    if (c > kMaxCodepoint || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // 0xE7 splits into 3 and 0x27, which gives C3 A7.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string encode(std::u32string_view s) {
    std::string out;
    // A lower bound only: a code point can need up to four bytes.
    out.reserve(s.size());
    for (char32_t c : s)
        append(out, c);
    return out;
}

}  // namespace engine::utf8
