/*
 * Builds a JSON snapshot of the engine in the constructor and writes it to a file on request. The
 * constructor reads clocks, preferences, active objects and the log tail, then lets each system
 * add its own part; later changes in the game do not reach the snapshot. Component fields come
 * from the registered class information, walked from the class up through its bases.
 */
#include "engine/core/Dump.h"

#include <fstream>

#include "engine/core/Engine.h"

namespace engine {

namespace {

// The address is untyped, so the cast in each case has to match the type the field was registered
// with. Vectors, colours and rotations become plain arrays in the order listed, a Quat with w
// last.
nlohmann::json fieldValue(const FieldInfo& f, Component& c) {
    void* at = f.address(c);
    switch (f.type) {
        case FieldType::Bool:
            return *static_cast<bool*>(at);
        case FieldType::Int:
            return *static_cast<int*>(at);
        case FieldType::Float:
            return *static_cast<float*>(at);
        case FieldType::String:
            return *static_cast<std::string*>(at);
        case FieldType::Vec2: {
            const Vec2& v = *static_cast<Vec2*>(at);
            return {v.x, v.y};
        }
        case FieldType::Vec3: {
            const Vec3& v = *static_cast<Vec3*>(at);
            return {v.x, v.y, v.z};
        }
        case FieldType::Color: {
            const Color& v = *static_cast<Color*>(at);
            return {v.r, v.g, v.b, v.a};
        }
        case FieldType::Quat: {
            const Quat& v = *static_cast<Quat*>(at);
            return {v.x, v.y, v.z, v.w};
        }
    }
    // Reached only by a type value without a case above; the field then shows as JSON null.
    return nullptr;
}

/// The registered fields of an object's components by class name (a class's own and its
/// bases'); of two components of one class, the first. Empty when none registers a field.
nlohmann::json fieldsOf(GameObject& g) {
    nlohmann::json fields = nlohmann::json::object();
    for (const auto& c : g.components()) {
        const ClassInfo& info = c->classInfo();
        // Keys are class names, so a second component of the class would overwrite the first one's
        // values.
        if (fields.contains(info.name)) continue;
        nlohmann::json values = nlohmann::json::object();
        // Runs from the class to its bases, so where both register the same field name the derived
        // class's value is kept.
        for (const ClassInfo* k = &info; k; k = k->base)
            for (const FieldInfo& f : k->fields)
                if (!values.contains(f.name)) values[f.name] = fieldValue(f, *c);
        if (!values.empty()) fields[info.name] = std::move(values);
    }
    return fields;
}

}  // namespace

Dump::Dump(Engine& engine) : engine_(engine) {
    Time& t = engine.time();
    json_["scene"] = engine.activeSceneName();
    json_["time"] = t.time();
    json_["unscaledTime"] = t.unscaledTime();
    json_["frame"] = t.frameCount();
    json_["timeScale"] = t.timeScale();

    // Made an object explicitly, so that a game without preferences gives {} and not null.
    nlohmann::json prefs = nlohmann::json::object();
    for (const auto& entry : engine.prefs().all())
        std::visit([&](const auto& v) { prefs[entry.first] = v; }, entry.second);
    json_["prefs"] = std::move(prefs);

    nlohmann::json objects = nlohmann::json::array();
    engine.forEachObject([&](GameObject& g) {
        // The flag covers the parents too: an object switched on under an inactive parent is left
        // out.
        if (!g.activeInHierarchy()) return;
        Vec3 p = g.transform().position();
        Vec3 r = g.transform().eulerAngles();
        nlohmann::json comps = nlohmann::json::array();
        for (const auto& c : g.components())
            comps.push_back(std::string(c->className()));
        nlohmann::json entry = {{"path", g.path()},
                                {"position", {p.x, p.y, p.z}},
                                {"rotation", {r.x, r.y, r.z}},
                                {"components", std::move(comps)}};
        if (nlohmann::json fields = fieldsOf(g); !fields.empty())
            entry["fields"] = std::move(fields);
        objects.push_back(std::move(entry));
    });
    json_["objects"] = std::move(objects);
    json_["texts"] = nlohmann::json::object();

    nlohmann::json log = nlohmann::json::array();
    for (const Log::Line& l : engine.log().last(kLogLines))
        log.push_back(std::string(Log::levelName(l.level)) + ": " + l.text);
    json_["log"] = std::move(log);

    // Last, so that a system finds the other sections in place and can extend them through json().
    for (const auto& s : engine.systems())
        s->dump(*this);
}

bool Dump::write(const std::filesystem::path& file) const {
    std::ofstream out(file);
    // The replace handler puts a substitute character where a string is not valid UTF-8; the
    // default handler would throw and lose the whole dump.
    if (out) out << json_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Tested after the output, so it catches a file that did not open as well as a failed write.
    if (!out) {
        engine_.log().error("dump '{0}' cannot be written", file.string());
        return false;
    }
    return true;
}

}  // namespace engine
