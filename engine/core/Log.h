// The engine log: info, warning and error lines, echoed to stderr and kept in a ring buffer.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Format.h"

namespace engine {

class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Line {
        Level level;
        std::string text;
    };
    static constexpr size_t kRingLines = 1000;  ///< lines kept for dumps and tests

    void write(Level level, std::string_view text);
    void info(std::string_view text) { write(Level::Info, text); }
    void warning(std::string_view text) { write(Level::Warning, text); }
    void error(std::string_view text) { write(Level::Error, text); }

    template <class A, class... Rest>
    void info(std::string_view pattern, const A& a, const Rest&... rest) {
        write(Level::Info, format(pattern, a, rest...));
    }
    template <class A, class... Rest>
    void warning(std::string_view pattern, const A& a, const Rest&... rest) {
        write(Level::Warning, format(pattern, a, rest...));
    }
    template <class A, class... Rest>
    void error(std::string_view pattern, const A& a, const Rest&... rest) {
        write(Level::Error, format(pattern, a, rest...));
    }

    /// The last `n` lines, oldest first.
    std::vector<Line> last(size_t n) const;
    /// True when some kept line contains `needle` (for tests and checks).
    bool contains(std::string_view needle) const;
    void clear() { ring_.clear(); }

    /// Lines at or above this level go to stderr; Warning by default, so headless runs stay
    /// quiet unless something is wrong.
    void setEchoLevel(Level level) { echoLevel_ = level; }
    void setEcho(bool on) { echo_ = on; }

    static std::string_view levelName(Level level);

private:
    std::deque<Line> ring_;
    Level echoLevel_ = Level::Warning;
    bool echo_ = true;
};

}  // namespace engine
