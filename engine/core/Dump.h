// A JSON picture of the running game for outside checks: scene, clocks, preferences,
// active objects, UI texts and the log tail. The format is documented in README.md.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Engine;

class Dump {
public:
    static constexpr size_t kLogLines = 200;

    explicit Dump(Engine& engine);
    nlohmann::json& json() { return json_; }
    const nlohmann::json& json() const { return json_; }
    /// Writes the dump; false (and a log line) when the file cannot be written.
    bool write(const std::filesystem::path& file) const;

private:
    Engine& engine_;
    nlohmann::json json_;
};

}  // namespace engine
