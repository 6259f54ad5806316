// Scripted input for tests and demos: one action a line, "<seconds> <verb> <args>" on the
// unscaled clock since start; '#' starts a comment; names with spaces go in double quotes.
// Verbs: tap <target> | button <name> down|up|press | axis <name> <value> [<seconds>] |
// drag <dx> <dy> <seconds> | key <name> | dump <file> | screenshot <file> | quit |
// app background|foreground | service <name> <value> (handed to the modules)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/math/Vec.h"

namespace engine {

struct ScriptAction {
    double time = 0;  ///< s of unscaled time since start
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
};

struct ScriptParse {
    std::vector<ScriptAction> actions;  ///< sorted by time, stable for equal times
    std::string error;                  ///< "line N: ..." when the text is malformed
    bool ok() const { return error.empty(); }
};

ScriptParse parseScript(std::string_view text);

/// Plays a parsed script into the engine at the start of each frame.
class ScriptPlayer : public System {
public:
    ScriptPlayer(Engine& engine, std::vector<ScriptAction> actions);
    void frameStart() override;
    bool finished() const { return next_ >= actions_.size() && axes_.empty() && drags_.empty(); }

private:
    void run(const ScriptAction& a);

    struct TimedAxis {
        std::string name;
        double until;
    };
    struct Drag {
        Vec2 left;  ///< pixels still to hand out
        Vec2 rate;  ///< pixels per second
        double until;
    };
    Engine& engine_;
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    std::vector<std::string> releaseNextFrame_;  ///< buttons pressed by "press" or keys
    std::vector<std::string> keysNextFrame_;
    std::vector<TimedAxis> axes_;
    std::vector<Drag> drags_;
};

}  // namespace engine
