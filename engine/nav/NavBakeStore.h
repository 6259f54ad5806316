// Baked navigation meshes kept in a folder between runs, one file per bake key, so that a
// process loading a scene another has baked reads the tiles instead of baking them again.
// Files are checked whole on load: a damaged, foreign or stale one is a miss, logged, and
// the next save replaces it. Saves go through a temporary file, so processes sharing the
// folder never read half a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/nav/NavBaker.h"

namespace engine {

class Log;

class NavBakeStore {
public:
    /// `codeId` names the bake code that made the files: files of another are not read.
    NavBakeStore(std::filesystem::path folder, std::string_view codeId);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path fileOf(uint64_t key) const;

    /// The mesh saved under `key`; none when there is no file or it does not hold one.
    std::optional<NavMeshData> load(uint64_t key, Log& log) const;
    /// Saves `data` under `key`, making the folder; a failure is logged and changes nothing.
    void save(uint64_t key, const NavMeshData& data, Log& log) const;

private:
    std::filesystem::path folder_;
    uint64_t codeId_;
};

}  // namespace engine
