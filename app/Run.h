// Runs the game from parsed options: the window, or a headless run with script and dump.
#pragma once

#include <ostream>

#include "app/Options.h"

namespace app {

/// Maximum length of a headless run that gives neither --seconds nor --frames, in simulated
/// seconds; a script's "quit" ends it earlier.
inline constexpr double kDefaultHeadlessSeconds = 60;

/// Returns the process exit code: 0 done, 1 the window cannot open, 2 bad options or
/// unreadable input.
int run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
