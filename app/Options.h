// The command line of the kestrel executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    std::string scene;            ///< empty: the first scene
    double seconds = -1;          ///< run length in simulated seconds; < 0: not given
    int64_t frames = -1;          ///< run length in frames; < 0: not given
    double frameTime = 1.0 / 30;  ///< simulated frame time of headless runs, s
    uint64_t seed = 0x5eed;
    std::string prefs;  ///< empty: $KESTREL_PREFS or the user data directory
    std::string script;
    std::string services;  ///< settings of the platform stand-ins; empty: $KESTREL_SERVICES
    std::string dump;
    std::string screenshot;
    bool fullscreen = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  ///< one line; empty when the command line is good
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
