#include "engine/core/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace engine {

namespace {

constexpr int kMaxSpecDigits = 40;    ///< digits count of "F<n>", "D<n>", "N<n>", "000": 0..40
constexpr size_t kMaxIndexChars = 6;  ///< "{N}" with a longer N is not a placeholder
constexpr size_t kNumberBuffer = 64;  ///< chars for one shortest float or double

/// A finite number as decimal digits: value = 0.d1d2d3... x 10^point, sign apart.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
};

struct NumberSpec {
    enum class Kind { Default, Fixed, Integer, Grouped };
    Kind kind = Kind::Default;
    int minIntDigits = 1;
    int decimals = 0;
};

// Shortest digits that read back as the same float (when the value is one) or double; in
// scientific form, or else in whichever of fixed and scientific is shorter.
std::string shortestText(double v, bool scientific) {
    char buf[kNumberBuffer];
    char* end = buf + sizeof buf;
    std::to_chars_result r;
    if (std::fabs(v) <= std::numeric_limits<float>::max() &&
        static_cast<double>(static_cast<float>(v)) == v) {
        auto f = static_cast<float>(v);
        r = scientific ? std::to_chars(buf, end, f, std::chars_format::scientific)
                       : std::to_chars(buf, end, f);
    } else {
        r = scientific ? std::to_chars(buf, end, v, std::chars_format::scientific)
                       : std::to_chars(buf, end, v);
    }
    return std::string(buf, r.ptr);
}

Decimal toDecimal(double v) {
    Decimal d;
    d.negative = std::signbit(v);
    // Scientific text "d.ddde+XX" of the magnitude.
    std::string text = shortestText(std::fabs(v), true);
    size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits += text[i];
    d.point = std::atoi(text.c_str() + e + 1) + 1;
    return d;
}

Decimal toDecimal(int64_t v) {
    Decimal d;
    d.negative = v < 0;
    // Magnitude through unsigned so the most negative value does not overflow.
    uint64_t mag = d.negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    d.digits = std::to_string(mag);
    d.point = static_cast<int>(d.digits.size());
    return d;
}

// Rounds half away from zero to `decimals` places and returns the integer digits (no leading
// zeros, possibly empty) and exactly `decimals` fraction digits.
void roundDecimal(const Decimal& d, int decimals, std::string& intPart, std::string& fraction) {
    int len = static_cast<int>(d.digits.size());
    int hi = std::max(d.point - 1, 0);  // highest power of ten kept
    int lo = -decimals;                 // lowest power of ten kept
    auto digitAt = [&](int power) {
        int idx = d.point - 1 - power;
        return idx >= 0 && idx < len ? d.digits[idx] : '0';
    };
    std::string s(1, '0');  // room for a carry
    for (int p = hi; p >= lo; --p)
        s += digitAt(p);
    if (digitAt(lo - 1) >= '5') {
        for (size_t i = s.size(); i-- > 0;) {
            if (s[i] == '9') {
                s[i] = '0';
            } else {
                ++s[i];
                break;
            }
        }
    }
    size_t intCount = static_cast<size_t>(hi + 2);
    size_t firstNonZero = s.find_first_not_of('0');
    intPart = firstNonZero < intCount ? s.substr(firstNonZero, intCount - firstNonZero) : "";
    fraction = s.substr(intCount);
}

std::optional<int> parseCount(std::string_view digits, int absent) {
    if (digits.empty()) return absent;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        n = std::min(n * 10 + (c - '0'), kMaxSpecDigits);
    }
    return n;
}

// Unknown specs fall back to the default form.
NumberSpec parseSpec(std::string_view spec) {
    NumberSpec out;
    if (spec.empty()) return out;
    char c = spec[0];
    std::string_view rest = spec.substr(1);
    if (c == 'F' || c == 'f' || c == 'N' || c == 'n') {
        if (auto n = parseCount(rest, 2)) {
            out.kind = (c == 'F' || c == 'f') ? NumberSpec::Kind::Fixed : NumberSpec::Kind::Grouped;
            out.decimals = *n;
        }
        return out;
    }
    if (c == 'D' || c == 'd') {
        if (auto n = parseCount(rest, 1)) {
            out.kind = NumberSpec::Kind::Integer;
            out.minIntDigits = *n;
        }
        return out;
    }
    // "0", "00", "0.0", "00.000", ".00": zeros before the point are the minimum integer digits,
    // zeros after it the decimals.
    size_t dot = spec.find('.');
    std::string_view before = spec.substr(0, dot);
    std::string_view after = dot == std::string_view::npos ? "" : spec.substr(dot + 1);
    auto allZeros = [](std::string_view s) { return s.find_first_not_of('0') == s.npos; };
    if (!allZeros(before) || !allZeros(after) || (before.empty() && after.empty())) return out;
    out.kind = NumberSpec::Kind::Fixed;
    out.minIntDigits = std::min(static_cast<int>(before.size()), kMaxSpecDigits);
    out.decimals = std::min(static_cast<int>(after.size()), kMaxSpecDigits);
    return out;
}

std::string group(const std::string& digits) {
    std::string out;
    size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string formatNumber(const Decimal& d, const NumberSpec& spec) {
    int decimals = spec.kind == NumberSpec::Kind::Integer ? 0 : spec.decimals;
    std::string intPart, fraction;
    roundDecimal(d, decimals, intPart, fraction);
    bool zero = intPart.empty() && fraction.find_first_not_of('0') == std::string::npos;
    int minInt = spec.kind == NumberSpec::Kind::Grouped ? 1 : spec.minIntDigits;
    if (static_cast<int>(intPart.size()) < minInt)
        intPart.insert(0, static_cast<size_t>(minInt) - intPart.size(), '0');
    if (spec.kind == NumberSpec::Kind::Grouped) intPart = group(intPart);
    // A value that rounds to zero prints without a sign: "-0.00" reads as a fault on screen.
    std::string out = d.negative && !zero ? "-" : "";
    out += intPart;
    if (decimals > 0) out += "." + fraction;
    return out;
}

std::string formatDouble(double v, const NumberSpec& spec) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (spec.kind != NumberSpec::Kind::Default) return formatNumber(toDecimal(v), spec);
    if (v == 0) return "0";  // also -0
    return shortestText(v, false);
}

std::string formatValue(const FormatArg& arg, std::string_view specText) {
    const FormatArg::Value& value = arg.value();
    if (const auto* s = std::get_if<std::string_view>(&value)) return std::string(*s);
    if (const auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    NumberSpec spec = parseSpec(specText);
    if (const auto* i = std::get_if<int64_t>(&value)) {
        if (spec.kind == NumberSpec::Kind::Default) return std::to_string(*i);
        return formatNumber(toDecimal(*i), spec);
    }
    return formatDouble(std::get<double>(value), spec);
}

std::optional<size_t> parseIndex(std::string_view text) {
    if (text.empty() || text.size() > kMaxIndexChars) return std::nullopt;
    size_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    return n;
}

}  // namespace

std::string formatArgs(std::string_view pattern, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t nextAuto = 0;  // argument taken by the next "{}"
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '}') {
            out += '}';
            i += (i + 1 < pattern.size() && pattern[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        size_t close = pattern.find('}', i + 1);
        std::string_view inner =
            close == std::string_view::npos ? "" : pattern.substr(i + 1, close - i - 1);
        size_t colon = inner.find(':');
        std::string_view indexText = inner.substr(0, colon);
        std::string_view spec = colon == std::string_view::npos ? "" : inner.substr(colon + 1);
        std::optional<size_t> index;
        if (close != std::string_view::npos && inner.find('{') == std::string_view::npos)
            index = indexText.empty() ? std::optional<size_t>(nextAuto++) : parseIndex(indexText);
        if (!index) {
            // Not a placeholder: the brace is literal text.
            out += '{';
            ++i;
            continue;
        }
        if (*index < args.size()) {
            out += formatValue(args[*index], spec);
        } else {
            out.append(pattern.substr(i, close - i + 1));  // kept as written
        }
        i = close + 1;
    }
    return out;
}

}  // namespace engine
