/*
 * Turns resource names into files under one content root and reads them whole into strings.
 * Loading and existence checks both go through resolve(), whose empty path means no usable file
 * and becomes nullopt or false for the caller. A name that matches nothing is not logged here by
 * itself, but a refused name, an unreadable file and a missing root folder are. Separately, cached
 * entries can be dropped once nobody else holds them.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

#ifndef KESTREL_CONTENT_DIR
#define KESTREL_CONTENT_DIR "content/resources"
#endif

namespace engine {

Resources::Resources(Log& log) : log_(log), root_(defaultRoot()) {}

std::filesystem::path Resources::defaultRoot() {
    // A variable set to an empty string counts as unset, so the compiled-in folder is used.
    if (const char* env = std::getenv("KESTREL_CONTENT"); env && *env) return env;
    return KESTREL_CONTENT_DIR;
}

bool Resources::safePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    // Whole components are compared, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}

std::filesystem::path Resources::resolve(std::string_view path) const {
    if (!safePath(path)) {
        log_.warning("resource path '{0}' refused", path);
        return {};
    }
    std::filesystem::path p = root_ / std::filesystem::path(path);
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
    // Paths name resources without their file type, as content refers to them.
    for (const char* ext : {".txt", ".png", ".wav"}) {
        std::filesystem::path withExt = p;
        withExt += ext;
        if (std::filesystem::is_regular_file(withExt, ec)) return withExt;
    }
    checkRoot();
    return {};
}

void Resources::checkRoot() const {
    // Said once, before whatever fails to load for want of the folder says its own line.
    if (rootChecked_) return;
    rootChecked_ = true;
    std::error_code ec;
    if (std::filesystem::is_directory(root_, ec)) return;
    const char* env = std::getenv("KESTREL_CONTENT");
    const bool fromEnv = env && *env && root_ == std::filesystem::path(env);
    log_.warning("resources: the content folder '{0}'{1} is missing; no content file can be read",
                 root_.string(), fromEnv ? " (KESTREL_CONTENT)" : "");
}

std::optional<std::string> Resources::loadBytes(std::string_view path) const {
    std::filesystem::path file = resolve(path);
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log_.warning("resource '{0}' cannot be read", path);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
    return loadBytes(path);
}

bool Resources::exists(std::string_view path) const {
    return !resolve(path).empty();
}

size_t Resources::purgeUnused() {
    size_t n = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A count of one means the cache holds the last reference.
        if (it->second.use_count() == 1) {
            it = cache_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

}  // namespace engine
