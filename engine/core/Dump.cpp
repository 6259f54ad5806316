#include "engine/core/Dump.h"

#include <fstream>

#include "engine/core/Engine.h"

namespace engine {

Dump::Dump(Engine& engine) : engine_(engine) {
    Time& t = engine.time();
    json_["scene"] = engine.activeSceneName();
    json_["time"] = t.time();
    json_["unscaledTime"] = t.unscaledTime();
    json_["frame"] = t.frameCount();
    json_["timeScale"] = t.timeScale();

    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& entry : engine.prefs().all())
        std::visit([&](const auto& v) { prefs[entry.first] = v; }, entry.second);
    json_["prefs"] = std::move(prefs);

    nlohmann::json objects = nlohmann::json::array();
    engine.forEachObject([&](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        Vec3 p = g.transform().position();
        Vec3 r = g.transform().eulerAngles();
        nlohmann::json comps = nlohmann::json::array();
        for (const auto& c : g.components())
            comps.push_back(std::string(c->className()));
        objects.push_back({{"path", g.path()},
                           {"position", {p.x, p.y, p.z}},
                           {"rotation", {r.x, r.y, r.z}},
                           {"components", std::move(comps)}});
    });
    json_["objects"] = std::move(objects);
    json_["texts"] = nlohmann::json::object();

    nlohmann::json log = nlohmann::json::array();
    for (const Log::Line& l : engine.log().last(kLogLines))
        log.push_back(std::string(Log::levelName(l.level)) + ": " + l.text);
    json_["log"] = std::move(log);

    for (const auto& s : engine.systems())
        s->dump(*this);
}

bool Dump::write(const std::filesystem::path& file) const {
    std::ofstream out(file);
    if (out) out << json_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!out) {
        engine_.log().error("dump '{0}' cannot be written", file.string());
        return false;
    }
    return true;
}

}  // namespace engine
