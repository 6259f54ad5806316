/*
 * Turns text in reading order into joined letter forms in display order. fix() decodes the UTF-8,
 * filters and replaces characters while it gathers a line, and hands each line to shapeLine(),
 * which appends the result to the output; line breaks are added back between them.
 */
#include "engine/ui/ArabicShaper.h"

#include <fribidi.h>

#include <vector>

#include "engine/ui/Utf8.h"

namespace engine {

namespace {

/// Bidi controls and the filler FriBidi leaves where a ligature swallowed a letter: they
/// have no glyph and must not reach the renderer.
bool invisibleAfterShaping(char32_t c) {
    return c == FRIBIDI_CHAR_FILL || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

void shapeLine(std::u32string& line, std::u32string& out) {
    const auto len = static_cast<FriBidiStrIndex>(line.size());
    if (len == 0) return;
    std::vector<FriBidiChar> str(line.begin(), line.end());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    std::vector<FriBidiJoiningType> joining(line.size());
    std::vector<FriBidiArabicProp> props(line.size());

    fribidi_get_bidi_types(str.data(), len, types.data());
    fribidi_get_bracket_types(str.data(), len, types.data(), brackets.data());
    // Also an output: the call below stores the resolved direction here, and reordering needs it.
    FriBidiParType base = FRIBIDI_PAR_ON;  // from the first strong letter
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base,
                                            levels.data()) == 0) {
        out += line;  // FriBidi could not allocate: the text stays as it was
        return;
    }
    fribidi_get_joining_types(str.data(), len, joining.data());
    // Joining starts from the plain joining types and rewrites them in place, so they are copied
    // first.
    props.assign(joining.begin(), joining.end());
    fribidi_join_arabic(types.data(), len, levels.data(), props.data());
    // Shaping comes before reordering because letters join with their neighbours in reading order.
    fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels.data(), len, props.data(),
                  str.data());
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), len, 0, base, levels.data(),
                             str.data(), nullptr) == 0) {
        // str already holds shaped letters by now, so the untouched input line is used.
        out += line;
        return;
    }
    for (FriBidiChar c : str)
        if (!invisibleAfterShaping(c)) out.push_back(c);
}

}  // namespace

bool ArabicShaper::isDiacritic(char32_t c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670;
}

std::string ArabicShaper::fix(std::string utf8, bool keepDiacritics, bool easternDigits) {
    const std::u32string text = utf8::decode(utf8);
    std::u32string out, line;
    out.reserve(text.size());
    // The extra turn at i == size acts as a final newline and flushes the last line: "ab\ncd"
    // shapes "ab" at 2 and "cd" at 5, with one '\n' written.
    for (size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const char32_t c = end ? U'\n' : text[i];
        if (c == U'\n') {
            shapeLine(line, out);
            line.clear();
            if (!end) out.push_back(U'\n');
            continue;
        }
        if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;
        if (!keepDiacritics && isDiacritic(c)) continue;
        // '7' becomes 0x0660 + 7, which is U+0667.
        line.push_back(easternDigits && c >= U'0' && c <= U'9' ? char32_t(0x0660 + (c - U'0')) : c);
    }
    return utf8::encode(out);
}

}  // namespace engine
