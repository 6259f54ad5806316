/*
 * Keeps recent log lines in a bounded buffer, echoes those of sufficient level to stderr and
 * searches or copies what is kept.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void Log::write(Level level, std::string_view text) {
    if (ring_.size() >= kRingLines) ring_.pop_front();
    ring_.push_back({level, std::string(text)});
    if (echo_ && level >= echoLevel_) {
        // The length is passed along because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level).data(), int(text.size()), text.data());
    }
}

std::vector<Log::Line> Log::last(size_t n) const {
    // With 10 lines and n = 3 the copy starts at index 7; the test keeps the unsigned subtraction
    // from wrapping when n is larger.
    size_t first = ring_.size() > n ? ring_.size() - n : 0;
    return {ring_.begin() + static_cast<std::ptrdiff_t>(first), ring_.end()};
}

bool Log::contains(std::string_view needle) const {
    for (const Line& l : ring_)
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}

std::string_view Log::levelName(Level level) {
    switch (level) {
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "info";
}

}  // namespace engine
