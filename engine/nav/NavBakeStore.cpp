/*
 * Keeps baked navigation meshes on disk, one file per key, so that a later load can stand in for a
 * bake. A file holds a magic, a fixed header, the tiles each preceded by its size, and a checksum
 * of all that comes before it. load() checks these before it hands out a mesh and otherwise
 * returns nothing, with a warning if the file is damaged. save() builds the whole file in memory,
 * writes it under a temporary name and renames it; a failure is only logged, since the mesh can be
 * baked again.
 */
#include "engine/nav/NavBakeStore.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/Fnv.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'K', 'N', 'A', 'V', 'B', 'A', 'K', 'E'};
// Must change whenever Header or the tile layout does, so that load() passes over files of the old
// layout.
constexpr uint32_t kFormat = 1;
/// Larger claims in a header are damage, not a mesh (a tile of a 128-cell side is far less).
constexpr uint32_t kMaxTileBytes = 64u << 20;

uint64_t hashOf(std::string_view text) {
    Fnv f;
    f.bytes(text.data(), text.size());
    return f.h;
}

/// The fixed part of a file, after the magic.
struct Header {
    // The struct is copied to disk as it lies in memory, so the order and width of its fields are
    // part of the format.
    uint32_t format = kFormat;
    uint32_t tileCount = 0;
    uint64_t key = 0;
    uint64_t codeId = 0;
    float origin[3] = {};
    float tileWidth = 0;
    int32_t maxTiles = 0;
    int32_t maxPolysPerTile = 0;
    int32_t polygonCount = 0;
    // Brings the fields to 56 bytes, a multiple of 8. Without it the compiler would pad the end
    // with bytes of no set value, and those would reach the file and its checksum.
    int32_t spare = 0;
};

/// Reads a file's bytes in order from `from`, failing (for good) at the first read past its end.
class Reader {
public:
    // `from` must not exceed the size, or the subtraction in read() would wrap. The bytes are held
    // by reference and must outlive the reader.
    Reader(const std::vector<char>& bytes, size_t from) : bytes_(bytes), at_(from) {}
    bool read(void* out, size_t n) {
        // Comparing with what is left avoids the overflow that at_ + n could have with a huge n. A
        // failed read leaves `out` untouched.
        if (!ok_ || bytes_.size() - at_ < n) return ok_ = false;
        std::memcpy(out, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }
    size_t at() const { return at_; }

private:
    const std::vector<char>& bytes_;
    size_t at_;
    bool ok_ = true;
};

void append(std::vector<char>& out, const void* p, size_t n) {
    const char* c = static_cast<const char*>(p);
    out.insert(out.end(), c, c + n);
}

}  // namespace

NavBakeStore::NavBakeStore(std::filesystem::path folder, std::string_view codeId)
    : folder_(std::move(folder)), codeId_(hashOf(codeId)) {}

std::filesystem::path NavBakeStore::fileOf(uint64_t key) const {
    char name[32];
    // 16 hex digits, the 8 characters of the suffix and the terminator take 25 of the 32 bytes.
    // Key 255 ends in 00ff.navmesh.
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(key));
    return folder_ / name;
}

std::optional<NavMeshData> NavBakeStore::load(uint64_t key, Log& log) const {
    const std::filesystem::path file = fileOf(key);
    std::ifstream in(file, std::ios::binary);
    // A mesh that was not kept yet is the ordinary case, so there is no warning.
    if (!in) return std::nullopt;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    auto refuse = [&](const char* why) -> std::optional<NavMeshData> {
        log.warning("navigation: kept mesh '{0}' {1}; baking again", file.string(), why);
        return std::nullopt;
    };
    // The parts that must be present take 8 + 56 + 8 = 72 bytes. The subtractions below and the
    // unchecked header read rely on this.
    if (bytes.size() < sizeof kMagic + sizeof(Header) + sizeof(uint64_t))
        return refuse("is cut short");
    Fnv sum;
    sum.bytes(bytes.data(), bytes.size() - sizeof(uint64_t));
    uint64_t stored = 0;
    // Copied out because tile sizes are arbitrary, so the checksum may lie at an unaligned
    // address.
    std::memcpy(&stored, bytes.data() + bytes.size() - sizeof stored, sizeof stored);
    // Tested before the checksum, so that a foreign file is reported as such and not as damaged.
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return refuse("is not a mesh");
    if (sum.h != stored) return refuse("is damaged");

    Reader r(bytes, sizeof kMagic);
    Header h;
    r.read(&h, sizeof h);
    // Another format or bake code: not damage, just not this build's.
    if (h.format != kFormat || h.codeId != codeId_ || h.key != key) return std::nullopt;

    NavMeshData data;
    data.origin = {h.origin[0], h.origin[1], h.origin[2]};
    data.tileWidth = h.tileWidth;
    data.maxTiles = h.maxTiles;
    data.maxPolysPerTile = h.maxPolysPerTile;
    data.polygonCount = h.polygonCount;
    for (uint32_t i = 0; i < h.tileCount; ++i) {
        uint32_t size = 0;
        // The size is checked before the tile is allocated, so a wild value cannot claim
        // gigabytes.
        if (!r.read(&size, sizeof size) || size > kMaxTileBytes) return refuse("is damaged");
        std::vector<unsigned char>& tile = data.tiles.emplace_back(size);
        if (!r.read(tile.data(), size)) return refuse("is damaged");
    }
    // The reader's range includes the checksum, so a tile could run into it; this catches that as
    // well as bytes left over.
    if (r.at() != bytes.size() - sizeof(uint64_t)) return refuse("is damaged");
    return data;
}

void NavBakeStore::save(uint64_t key, const NavMeshData& data, Log& log) const {
    Header h;
    h.tileCount = uint32_t(data.tiles.size());
    h.key = key;
    h.codeId = codeId_;
    h.origin[0] = data.origin.x;
    h.origin[1] = data.origin.y;
    h.origin[2] = data.origin.z;
    h.tileWidth = data.tileWidth;
    h.maxTiles = data.maxTiles;
    h.maxPolysPerTile = data.maxPolysPerTile;
    h.polygonCount = data.polygonCount;
    std::vector<char> bytes;
    append(bytes, kMagic, sizeof kMagic);
    append(bytes, &h, sizeof h);
    for (const auto& tile : data.tiles) {
        const uint32_t size = uint32_t(tile.size());
        append(bytes, &size, sizeof size);
        append(bytes, tile.data(), tile.size());
    }
    Fnv sum;
    // Taken before the sum itself is appended, which matches the range load() hashes.
    sum.bytes(bytes.data(), bytes.size());
    append(bytes, &sum.h, sizeof sum.h);

    std::error_code ec;
    // An error here is not examined: if the folder is missing, opening the file below fails and is
    // reported there.
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path file = fileOf(key);
    // A name of this process's own: readers only ever see a finished file, renamed in whole.
    std::filesystem::path part = file;
    // It lies beside the final file, as a rename cannot cross file systems.
    part += "." + std::to_string(::getpid()) + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // A failed open or write leaves the stream in a failed state, so this one test covers them
        // and the flush.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(part, ec);
            log.warning("navigation: could not keep the mesh in '{0}'", folder_.string());
            return;
        }
    }
    // Comes after the block above has closed the stream. On POSIX it replaces an older file of
    // that name in one step.
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        log.warning("navigation: could not keep the mesh in '{0}'", folder_.string());
    }
}

}  // namespace engine
