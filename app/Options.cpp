/*
 * Turns the command line into an Options value in one pass from left to right. Flags are set
 * directly, options with a value take the next argument, and numeric values must also parse as a
 * whole. The first problem ends the pass with `error` set and the options only partly filled, so a
 * caller has to look at `error` before using them. An option given twice keeps its last value. The
 * help text is kept by hand apart from the parser, so a new option has to be added to both.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {
// Accepts the text only if all of it is a number that fits T. For "1.5" into an integer,
// from_chars stops at the point and the end check refuses it, though `out` already holds 1. Empty
// text, leading spaces and a plus sign are refused too.
template <class T>
bool number(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

// The frame time shown here is the rounded form of the 1.0 / 30 default in Options, so the two
// have to change together.
std::string usage() {
    return "usage: kestrel [options]\n"
           "  (no options)       open the game window at the first scene\n"
           "  --headless         run without a window at a fixed simulated frame time\n"
           "  --scene NAME       start in this scene (default: the first scene)\n"
           "  --seconds S        stop after S simulated seconds\n"
           "  --frames N         stop after N frames\n"
           "  --frame-time S     simulated frame time of a headless run (default 0.0333)\n"
           "  --seed N           seed of the random generator\n"
           "  --prefs FILE       preference store file (default: $KESTREL_PREFS, else\n"
           "                     $XDG_DATA_HOME/kestrel/prefs.db)\n"
           "  --script FILE      play scripted input (see README.md)\n"
           "  --services FILE    settings of the local ad, analytics and network stand-ins\n"
           "                     (default: $KESTREL_SERVICES; see README.md)\n"
           "  --dump FILE        write a JSON dump of the state at the end\n"
           "  --screenshot FILE  write a PNG of the last frame at the end\n"
           "  --fullscreen       open the window full screen\n"
           "  --help             show this text\n";
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions out;
    Options& o = out.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current option and moves `i` past it, so the loop does not
        // read the value as an option. A missing and an empty value are both errors. `a` still
        // refers to the option's name afterwards, which the later messages rely on.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                out.error = "option " + a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still gives an error.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return out;
        } else if (a == "--prefs") {
            if (!value(o.prefs)) return out;
        } else if (a == "--script") {
            if (!value(o.script)) return out;
        } else if (a == "--services") {
            if (!value(o.services)) return out;
        } else if (a == "--dump") {
            if (!value(o.dump)) return out;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return out;
        } else if (a == "--seconds" || a == "--frame-time") {
            if (!value(v)) return out;
            double d = 0;
            // from_chars also reads "inf" and "nan", hence the finite check. Zero passes for
            // --seconds but not for --frame-time, where simulated time would stand still.
            if (!number(v, d) || !std::isfinite(d) || d < 0 || (a == "--frame-time" && d <= 0)) {
                out.error = "option " + a + " needs a positive number, not '" + v + "'";
                return out;
            }
            (a == "--seconds" ? o.seconds : o.frameTime) = d;
        } else if (a == "--frames") {
            if (!value(v)) return out;
            // Negative counts are refused because a value below 0 means "not given" in Options.
            if (!number(v, o.frames) || o.frames < 0) {
                out.error = "option --frames needs a whole number, not '" + v + "'";
                return out;
            }
        } else if (a == "--seed") {
            if (!value(v)) return out;
            // The seed is unsigned, so from_chars refuses a minus sign by itself.
            if (!number(v, o.seed)) {
                out.error = "option --seed needs a whole number, not '" + v + "'";
                return out;
            }
        } else {
            out.error = "unknown option '" + a + "' (see --help)";
            return out;
        }
    }
    return out;
}

}  // namespace app
