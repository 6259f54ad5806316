// Test helper: runs the real kestrel executable in a temporary folder of its own and reads
// what it wrote.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace app::testing {

/// s: a briefing's next control shows once the 3 s cover and the first line, typed at 0.1 s a
/// letter, are out; the yards' and the tutorial's lines take under 7 s.
inline constexpr double kBriefingTap = 11;

/// A fresh folder per test, removed afterwards; runs kestrel with stderr kept in it.
class KestrelRun {
public:
    explicit KestrelRun(const std::string& tag)
        : dir_(std::filesystem::temp_directory_path() /
               ("kestrel-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // A run without --prefs keeps its store here, never in the user's own.
        setEnv("XDG_DATA_HOME", dir_.c_str());
    }
    /// KESTREL_KEEP_RUNS set keeps the folder (dumps, script, stderr) to look at a failure.
    ~KestrelRun() {
        if (!std::getenv("KESTREL_KEEP_RUNS")) std::filesystem::remove_all(dir_);
    }
    KestrelRun(const KestrelRun&) = delete;
    KestrelRun& operator=(const KestrelRun&) = delete;

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    /// Writes a file in the folder and returns its path.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name) << text;
        return path(name);
    }

    /// Runs from now on get `name` set to `value`, or unset when it is null.
    void setEnv(const std::string& name, const char* value) {
        env_[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }

    /// The exit code, or -1 when kestrel could not be started or did not exit.
    int run(std::vector<std::string> args) const {
        args.insert(args.begin(), KESTREL_EXE);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> vars;
        for (char** e = environ; *e; ++e) {
            const std::string var = *e;
            if (!env_.count(var.substr(0, var.find('=')))) vars.push_back(var);
        }
        for (const auto& [name, value] : env_)
            if (value) vars.push_back(name + "=" + *value);
        std::vector<char*> envp;
        for (auto& v : vars)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        const std::string errFile = path("stderr.txt");
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, KESTREL_EXE, &fa, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string stderrText() const {
        std::ifstream in(dir_ / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    /// A dump written by the run; an empty object when it is missing or unreadable.
    nlohmann::json json(const std::string& name) const {
        std::ifstream in(dir_ / name);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        return j.is_discarded() ? nlohmann::json::object() : j;
    }

private:
    std::filesystem::path dir_;
    std::map<std::string, std::optional<std::string>> env_;
};

/// Whether a dump lists an active object at this path.
inline bool hasObject(const nlohmann::json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return true;
    return false;
}

/// A registered field of the first active object at `path`, from its component of class
/// `className`; null when the dump has no such object, component or field.
inline nlohmann::json fieldOf(const nlohmann::json& dump, const std::string& path,
                              const std::string& className, const std::string& field) {
    for (const auto& o : dump.value("objects", nlohmann::json::array())) {
        if (o["path"] != path) continue;
        if (!o.contains("fields") || !o["fields"].contains(className)) return nullptr;
        const nlohmann::json& values = o["fields"][className];
        return values.contains(field) ? values[field] : nlohmann::json();
    }
    return nullptr;
}

/// The active UI text at `path`, or "<none>".
inline std::string textAt(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json texts = dump.value("texts", nlohmann::json::object());
    return texts.contains(path) ? texts[path].get<std::string>() : "<none>";
}

}  // namespace app::testing
