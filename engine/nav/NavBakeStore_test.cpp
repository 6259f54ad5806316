#include "engine/nav/NavBakeStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavTestScenes.h"
#include "engine/nav/NavWorld.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// A folder of its own for one test, removed afterwards.
struct StoreFolder {
    fs::path path;
    explicit StoreFolder(const char* name)
        : path(fs::temp_directory_path() /
               ("kestrel-navstore-" + std::to_string(::getpid()) + "-" + name)) {
        fs::remove_all(path);
    }
    ~StoreFolder() { fs::remove_all(path); }
};

std::vector<char> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeBytes(const fs::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

bool warned(const Log& log, const char* text) {
    for (const auto& l : log.last(Log::kRingLines))
        if (l.level == Log::Level::Warning && l.text.find(text) != std::string::npos) return true;
    return false;
}

/// A baked floor with a box on it: several tiles of real Detour data.
NavMeshData bakedFloor(Log& log) {
    NavMeshSource src;
    src.addQuad({}, 80, 80);
    src.addBox({5, 1, 0}, {2, 2, 2});
    NavBakeInput in;
    in.addTriangles(src.vertices, src.indices, NavArea::Walkable);
    NavBakeSettings settings;
    settings.tileSize = 64;
    return NavBaker::bake(in, settings, log);
}

void expectSame(const NavMeshData& a, const NavMeshData& b) {
    EXPECT_EQ(a.origin.x, b.origin.x);
    EXPECT_EQ(a.origin.y, b.origin.y);
    EXPECT_EQ(a.origin.z, b.origin.z);
    EXPECT_EQ(a.tileWidth, b.tileWidth);
    EXPECT_EQ(a.maxTiles, b.maxTiles);
    EXPECT_EQ(a.maxPolysPerTile, b.maxPolysPerTile);
    EXPECT_EQ(a.polygonCount, b.polygonCount);
    EXPECT_EQ(a.tiles, b.tiles);
}

struct NavBakeStoreTest : ::testing::Test {
    Log log;
    void SetUp() override { log.setEcho(false); }
};

TEST_F(NavBakeStoreTest, KeepsMeshesWholeUnderTheirKeysAndCode) {
    StoreFolder folder("whole");
    const NavBakeStore store(folder.path / "made" / "here", "bake 1");
    const NavMeshData floor = bakedFloor(log);
    ASSERT_GT(floor.tiles.size(), 1u);
    EXPECT_FALSE(store.load(7, log));  // nothing kept yet, and no folder: a quiet miss
    store.save(7, floor, log);
    store.save(8, NavMeshData{}, log);  // an empty mesh is kept too
    auto back = store.load(7, log);
    ASSERT_TRUE(back);
    expectSame(*back, floor);
    auto empty = store.load(8, log);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    // Another bake code reads none of them, and says nothing: they are simply not its own.
    EXPECT_FALSE(NavBakeStore(store.folder(), "bake 2").load(7, log));
    // A file under another key's name is not that key's mesh.
    fs::copy_file(store.fileOf(7), store.fileOf(9));
    EXPECT_FALSE(store.load(9, log));
    EXPECT_FALSE(warned(log, "navigation"));
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(store.folder()))
        ++files;
    EXPECT_EQ(files, 3);
}

TEST_F(NavBakeStoreTest, ADamagedFileIsAMissAndTheNextSaveReplacesIt) {
    StoreFolder folder("damaged");
    const NavBakeStore store(folder.path, "bake 1");
    const NavMeshData floor = bakedFloor(log);
    store.save(1, floor, log);
    const std::vector<char> good = bytesOf(store.fileOf(1));
    ASSERT_GT(good.size(), 200u);
    struct DamageCase {
        const char* what;
        size_t keep;       ///< bytes kept from the start
        long flipAt = -1;  ///< a byte turned over, from the start; -1 none
        const char* said;
    };
    const size_t n = good.size();
    const DamageCase cases[] = {
        {"empty", 0, -1, "cut short"},
        {"header only", 40, -1, "cut short"},
        {"last tile cut", n - 100, -1, "damaged"},
        {"magic", n, 0, "not a mesh"},
        {"tile count", n, 12, "damaged"},
        {"in a tile", n, long(n / 2), "damaged"},
        {"checksum", n, long(n - 1), "damaged"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> bad(good.begin(), good.begin() + long(c.keep));
        if (c.flipAt >= 0) bad[size_t(c.flipAt)] = char(~bad[size_t(c.flipAt)]);
        writeBytes(store.fileOf(1), bad);
        Log l;
        l.setEcho(false);
        EXPECT_FALSE(store.load(1, l));
        EXPECT_TRUE(warned(l, c.said));
    }
    store.save(1, floor, log);
    auto back = store.load(1, log);
    ASSERT_TRUE(back);
    expectSame(*back, floor);
}

TEST_F(NavBakeStoreTest, AFolderThatCannotBeMadeIsLoggedAndKeepsNothing) {
    StoreFolder folder("blocked");
    fs::create_directories(folder.path);
    std::ofstream(folder.path / "file") << "in the way";
    const NavBakeStore store(folder.path / "file" / "meshes", "bake 1");
    store.save(1, bakedFloor(log), log);
    EXPECT_TRUE(warned(log, "could not keep"));
    EXPECT_FALSE(store.load(1, log));
}

/// Two engines one after the other, as two runs of the game sharing a folder.
TEST(NavWorldStore, ASecondRunReadsTheKeptMeshInPlaceOfABake) {
    StoreFolder folder("runs");
    auto run = [&](int& bakes, bool& fromCache, NavMeshPath& path) {
        Engine engine;
        engine.log().setEcho(false);
        NavWorld& nav = engine.addSystem<NavWorld>(engine);
        nav.useBakeStore(folder.path);
        engine.scenes().add("Walled", navtest::walled);
        ASSERT_TRUE(engine.loadSceneNow("Walled"));
        bakes = nav.bakesRun();
        fromCache = nav.lastBakeFromCache();
        nav.calculatePath({-10, 0, 0}, {10, 0, 0}, path);
        // The same scene again within the run comes from memory, not the folder.
        ASSERT_TRUE(engine.loadSceneNow("Walled"));
        EXPECT_EQ(nav.bakesRun(), bakes);
    };
    int bakes[2] = {};
    bool fromCache[2] = {};
    NavMeshPath paths[2];
    run(bakes[0], fromCache[0], paths[0]);
    run(bakes[1], fromCache[1], paths[1]);
    EXPECT_EQ(bakes[0], 1);
    EXPECT_FALSE(fromCache[0]);
    EXPECT_EQ(bakes[1], 0);
    EXPECT_TRUE(fromCache[1]);
    ASSERT_GT(paths[0].corners().size(), 2u);  // round the wall
    ASSERT_EQ(paths[1].corners().size(), paths[0].corners().size());
    for (size_t i = 0; i < paths[0].corners().size(); ++i) {
        EXPECT_EQ(paths[1].corners()[i].x, paths[0].corners()[i].x);
        EXPECT_EQ(paths[1].corners()[i].z, paths[0].corners()[i].z);
    }
}

}  // namespace
}  // namespace engine
