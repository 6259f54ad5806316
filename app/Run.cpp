/*
 * Turns parsed options into one engine run and an exit code. The script, the services file and the
 * scene name are checked before the systems are installed, so bad input returns 2 without opening
 * a window. After that come the systems, the random seed, the prefs and the scene, and one of two
 * loops drives frames until a quit or a limit. The last picture and the dump need the live engine,
 * so they come before shutdown.
 */
#include "app/Run.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "content/Content.h"
#include "engine/core/Dump.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/render/FramePacer.h"
#include "engine/render/Window.h"

namespace app {

namespace {
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    // An empty file still succeeds: inserting no characters sets the fail bit on ss, while this
    // tests only in.
    return bool(in) || in.eof();
}
}  // namespace

int run(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << usage();
        return 0;
    }

    engine::Engine e;
    content::registerScenes(e.scenes());

    engine::ScriptParse script;
    if (!o.script.empty()) {
        std::string text;
        if (!readFile(o.script, text)) {
            err << "kestrel: cannot read script '" << o.script << "'\n";
            return 2;
        }
        script = engine::parseScript(text);
        if (!script.ok()) {
            err << "kestrel: script '" << o.script << "' " << script.error << "\n";
            return 2;
        }
    }
    content::SystemSettings systems;
    const char* servicesEnv = std::getenv("KESTREL_SERVICES");
    // The option wins over the environment variable; with neither, the services keep their initial
    // state.
    const std::string servicesFile = !o.services.empty() ? o.services
                                     : servicesEnv       ? std::string(servicesEnv)
                                                         : std::string();
    if (!servicesFile.empty()) {
        std::string text;
        if (!readFile(servicesFile, text)) {
            err << "kestrel: cannot read services '" << servicesFile << "'\n";
            return 2;
        }
        systems.services.read(text, e.log());
    }
    const std::string scene = o.scene.empty() ? e.scenes().firstScene() : o.scene;
    if (!e.scenes().contains(scene)) {
        err << "kestrel: no scene named '" << scene << "'\n";
        return 2;
    }

    systems.windowed = !o.headless;
    systems.fullscreen = o.fullscreen;
    systems.pictures =
        !o.screenshot.empty() ||
        std::any_of(script.actions.begin(), script.actions.end(),
                    [](const engine::ScriptAction& a) { return a.verb == "screenshot"; });
    content::installSystems(e, systems);
    auto* window = e.system<engine::Window>();
    // The real-time loop uses window without a null check and relies on this return.
    if (systems.windowed && (!window || !window->isOpen())) {
        err << "kestrel: the window cannot open (no display?); run with --headless\n";
        return 1;
    }
    e.random().seed(o.seed);

    e.prefs().open(o.prefs.empty() ? engine::Prefs::defaultPath() : std::filesystem::path(o.prefs));
    if (!script.actions.empty()) e.addSystem<engine::ScriptPlayer>(e, script.actions);
    e.loadSceneNow(scene);

    if (o.headless) {
        // An explicit time wins, even 0. With only a frame count the limit is -1, which turns the
        // time check off.
        const double limit = o.seconds >= 0  ? o.seconds
                             : o.frames >= 0 ? -1
                                             : kDefaultHeadlessSeconds;
        const float dt = float(o.frameTime);
        for (int64_t n = 0; !e.quitRequested(); ++n) {
            if (o.frames >= 0 && n >= o.frames) break;
            // Half a frame of slack keeps rounding in the summed time from adding or losing a
            // frame: with dt 0.02 and limit 1, a frame starts at 0.98 but not at 1.00.
            if (limit >= 0 && e.time().unscaledTimeAsDouble() + dt * 0.5 > limit) break;
            e.frame(dt);
        }
    } else {
        // Real time at the target frame rate until the window closes or a limit is reached.
        engine::FramePacer pacer;
        for (int64_t n = 0; !e.quitRequested(); ++n) {
            if (o.frames >= 0 && n >= o.frames) break;
            if (o.seconds >= 0 && e.time().unscaledTimeAsDouble() >= o.seconds) break;
            e.frame(pacer.beginFrame());
            pacer.waitForNextFrame(e.time().targetFrameRate(), window->displayRefreshRate());
        }
    }

    int code = 0;
    if (!o.screenshot.empty()) e.screenshot(o.screenshot);
    // A failed dump changes the exit code but does not return, so shutdown still runs.
    if (!o.dump.empty() && !engine::Dump(e).write(o.dump)) {
        err << "kestrel: cannot write dump '" << o.dump << "'\n";
        code = 2;
    }
    e.shutdown();
    return code;
}

}  // namespace app
