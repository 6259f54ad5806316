/*
 * Turns script text into a time-sorted list of actions, then plays that list into the engine as
 * frames pass. Parsing checks verbs, argument counts and numbers up front and stops at the first
 * bad line, so playing converts arguments without checking them again. At a frame's start the
 * player first ends what earlier frames left pressed or held, then runs the actions now due, then
 * hands out the frame's share of running drags.
 */
#include "engine/core/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Dump.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

// The whole word has to be a finite number: "1.5x" stops before the end, and "inf" and "nan",
// which from_chars reads, fail the last test.
bool toNumber(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

/// Splits on blanks; double quotes group words. False on an unterminated quote.
bool splitWords(std::string_view line, std::vector<std::string>& out) {
    // A quote groups only at the start of a word; inside a bare word it is an ordinary character.
    // The closing quote ends the word even with no blank after it, and "" gives an empty word.
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return true;
}

struct VerbShape {
    std::string_view verb;
    size_t minArgs, maxArgs;
    size_t numbersFrom;  ///< arguments from this index on must be numbers
};
// "axis" takes a name, then one or two numbers; "drag" is numbers from its first argument. In the
// other rows numbersFrom equals the argument count, so nothing is tested as a number.
constexpr VerbShape kVerbs[] = {
    {"tap", 1, 1, 1}, {"button", 2, 2, 2},  {"axis", 2, 3, 1},       {"drag", 3, 3, 0},
    {"key", 1, 1, 1}, {"dump", 1, 1, 1},    {"screenshot", 1, 1, 1}, {"quit", 0, 0, 0},
    {"app", 1, 1, 1}, {"service", 2, 2, 2},
};

}  // namespace

ScriptParse parseScript(std::string_view text) {
    ScriptParse out;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // With no newline left, pos goes one past the size to end the loop. A text ending in a
        // newline gets one more, empty line, which adds no action.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A '#' outside quotes starts a comment.
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                line = line.substr(0, i);
                break;
            }
        }
        std::vector<std::string> words;
        auto fail = [&](std::string_view why) {
            out.error = "line " + std::to_string(lineNo) + ": " + std::string(why);
            out.actions.clear();
            return out;
        };
        if (!splitWords(line, words)) return fail("unterminated quote");
        if (words.empty()) continue;
        ScriptAction a;
        a.line = lineNo;
        if (!toNumber(words[0], a.time) || a.time < 0)
            return fail("expected a time in seconds, found '" + words[0] + "'");
        if (words.size() < 2) return fail("missing verb");
        a.verb = words[1];
        a.args.assign(words.begin() + 2, words.end());
        const VerbShape* shape = nullptr;
        for (const VerbShape& v : kVerbs)
            if (v.verb == a.verb) shape = &v;
        if (!shape) return fail("unknown verb '" + a.verb + "'");
        if (a.args.size() < shape->minArgs || a.args.size() > shape->maxArgs)
            return fail("wrong number of arguments for '" + a.verb + "'");
        for (size_t i = shape->numbersFrom; i < a.args.size(); ++i) {
            double d;
            if (a.verb != "button" && !toNumber(a.args[i], d))
                return fail("'" + a.args[i] + "' is not a number");
        }
        // run takes whatever is not "up" as pressed and whatever is not "background" as
        // foreground, so a misspelt word has to be refused here.
        if (a.verb == "button" && a.args[1] != "down" && a.args[1] != "up" && a.args[1] != "press")
            return fail("button takes down, up or press");
        if (a.verb == "app" && a.args[0] != "background" && a.args[0] != "foreground")
            return fail("app takes background or foreground");
        if (a.verb == "drag") {
            double s;
            // The loop above has already accepted this argument as a number, so s is set; run
            // divides by it, hence the test for above 0.
            toNumber(a.args[2], s);
            if (s <= 0) return fail("drag needs a duration above 0");
        }
        out.actions.push_back(std::move(a));
    }
    // The player walks the list forward and stops at the first action not yet due, so it needs
    // this order.
    std::stable_sort(out.actions.begin(), out.actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.time < y.time; });
    return out;
}

ScriptPlayer::ScriptPlayer(Engine& engine, std::vector<ScriptAction> actions)
    : engine_(engine), actions_(std::move(actions)) {}

void ScriptPlayer::frameStart() {
    Input& in = engine_.input();
    // Releases come before the new actions: a "press" stays down for one frame, and a button
    // pressed again now ends up down.
    for (const std::string& b : releaseNextFrame_)
        in.setButton(b, false);
    releaseNextFrame_.clear();
    for (const std::string& k : keysNextFrame_)
        in.setKey(k, false);
    keysNextFrame_.clear();

    const double now = engine_.time().unscaledTimeAsDouble();
    const float dt = engine_.time().unscaledDeltaTime();
    // Runs before the due actions, so an axis value set this frame replaces the zero written here.
    for (auto it = axes_.begin(); it != axes_.end();) {
        if (now >= it->until) {
            in.setAxis(it->name, 0);
            it = axes_.erase(it);
        } else {
            ++it;
        }
    }
    while (next_ < actions_.size() && actions_[next_].time <= now + 1e-9)
        run(actions_[next_++]);
    // Each drag hands out exactly its total, spread over the frames of its duration.
    for (auto it = drags_.begin(); it != drags_.end();) {
        Vec2 step = it->rate * dt;
        // Ends the drag when the next frame would start at or past its end, or when the step would
        // overshoot. 90 pixels over 0.3 s with frames of 0.2 s: 300 a second gives 60, then the
        // remaining 30 rather than another 60.
        bool last = now + dt >= it->until - 1e-9 || step.sqrLength() >= it->left.sqrLength();
        if (last) step = it->left;
        in.addLookDelta(step);
        it->left -= step;
        if (last) {
            it = drags_.erase(it);
        } else {
            ++it;
        }
    }
}

void ScriptPlayer::run(const ScriptAction& a) {
    Input& in = engine_.input();
    const double now = engine_.time().unscaledTimeAsDouble();
    auto num = [&](size_t i) { return std::stod(a.args[i]); };
    if (a.verb == "tap") {
        engine_.tap(a.args[0]);
    } else if (a.verb == "button") {
        const std::string& how = a.args[1];
        in.setButton(a.args[0], how != "up");
        if (how == "press") releaseNextFrame_.push_back(a.args[0]);
    } else if (a.verb == "axis") {
        in.setAxis(a.args[0], float(num(1)));
        // The hold counts from the frame that runs the action, not from the action's own time.
        // Without a duration the player queues no reset to zero.
        if (a.args.size() > 2) axes_.push_back({a.args[0], now + num(2)});
    } else if (a.verb == "drag") {
        double secs = num(2);
        Vec2 total{float(num(0)), float(num(1))};
        drags_.push_back({total, total / float(secs), now + secs});
    } else if (a.verb == "key") {
        in.setKey(a.args[0], true);
        keysNextFrame_.push_back(a.args[0]);
    } else if (a.verb == "dump") {
        Dump(engine_).write(a.args[0]);
    } else if (a.verb == "screenshot") {
        engine_.screenshot(a.args[0]);
    } else if (a.verb == "quit") {
        engine_.requestQuit();
    } else if (a.verb == "app") {
        // What the window's background and foreground events do.
        engine_.setPaused(a.args[0] == "background");
    } else {
        // "service" is the one verb of the table that gets here; the first system to return true
        // ends the search.
        for (const auto& s : engine_.systems())
            if (s->scriptCommand(a.verb, a.args)) return;
        engine_.log().warning("script line {0}: no module takes '{1}'", a.line, a.verb);
    }
}

}  // namespace engine
