#include "engine/ui/BitmapFont.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One glyph per printable ASCII character from ' ' (0x20) to '~' (0x7E): five rows, top
// first, each an octal digit whose bits 4, 2, 1 are the left, middle and right pixel.
// Lower-case letters are drawn as capitals.
constexpr const char* kGlyphs[95] = {
    "00000", "22202", "55000", "57575", "36236", "51245", "25253", "22000",  //  !"#$%&'
    "12221", "42224", "05250", "02720", "00024", "00700", "00002", "11244",  // ()*+,-./
    "75557", "26227", "71747", "71717", "55711", "74717", "74757", "71111",  // 01234567
    "75757", "75717", "02020", "02024", "12421", "07070", "42124", "71202",  // 89:;<=>?
    "75747", "25755", "65656", "34443", "65556", "74647", "74644", "34553",  // @ABCDEFG
    "55755", "72227", "11152", "55655", "44447", "57755", "65555", "25552",  // HIJKLMNO
    "65644", "25563", "65655", "34216", "72222", "55557", "55552", "55775",  // PQRSTUVW
    "55255", "55222", "71247", "32223", "44211", "62226", "25000", "00007",  // XYZ[\]^_
    "42000", "25755", "65656", "34443", "65556", "74647", "74644", "34553",  // `abcdefg
    "55755", "72227", "11152", "55655", "44447", "57755", "65555", "25552",  // hijklmno
    "65644", "25563", "65655", "34216", "72222", "55557", "55552", "55775",  // pqrstuvw
    "55255", "55222", "71247", "32623", "22222", "62326", "03600",           // xyz{|}~
};
constexpr const char* kBox = "75557";

}  // namespace

int BitmapFont::scaleFor(int pixelSize) {
    return std::max(1, int(std::lround(pixelSize / float(kLineHeight))));
}

bool BitmapFont::has(char32_t c) {
    return c >= 0x20 && c <= 0x7E;
}

std::vector<uint8_t> BitmapFont::render(char32_t c, int scale) {
    scale = std::max(1, scale);
    const char* rows = has(c) ? kGlyphs[c - 0x20] : kBox;
    const int w = kCellWidth * scale, h = kCellHeight * scale;
    std::vector<uint8_t> out(size_t(w) * h, 0);
    for (int row = 0; row < kCellHeight; ++row) {
        const int bits = rows[row] - '0';
        for (int col = 0; col < kCellWidth; ++col) {
            if (!(bits & (4 >> col))) continue;
            for (int y = 0; y < scale; ++y)
                std::fill_n(out.begin() + (row * scale + y) * w + col * scale, scale, uint8_t(255));
        }
    }
    return out;
}

}  // namespace engine
