// Text formatting with numbered placeholders: "{0}", "{1:00}", "{0:0.0}", "{2:F2}" or "{}".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

/// One argument of a format call, held by value (strings by view: they must outlive the call).
class FormatArg {
public:
    using Value = std::variant<int64_t, double, std::string_view, bool>;

    template <class T>
    FormatArg(const T& v) : value_(convert(v)) {}  // NOLINT: implicit by design

    const Value& value() const { return value_; }

private:
    template <class T>
    static Value convert(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            return v;
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            return static_cast<int64_t>(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<double>(v);
        } else {
            return std::string_view(v);
        }
    }
    Value value_;
};

/// Placeholders: "{}" takes the next argument, "{N}" argument N. After a colon a number
/// format may follow: "0", "00" (at least that many integer digits), "0.0", "0.00" (that
/// many decimals), "F<n>" (n decimals), "D<n>" (integer, at least n digits), "N<n>"
/// (thousands separated, n decimals). Rounding is half away from zero. "{{" and "}}" give
/// braces. A placeholder without a matching argument is kept as written.
std::string formatArgs(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string format(std::string_view pattern, const Args&... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return formatArgs(pattern, std::span<const FormatArg>(list, sizeof...(Args)));
}

}  // namespace engine
