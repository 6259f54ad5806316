/*
 * Drives the preference store against real SQLite files: a test writes through one Prefs, then
 * judges the result from a second one on the same path, from a plain SQLite connection or from
 * captured log lines. Numbered states, whose values all follow from one counter, make a mix of two
 * saves show up as a mismatch. Faults come from damaged files, permission bits, another
 * connection's lock, a FailingVfs set up before the store opens, and forked writers that are
 * killed or stopped. Those writers report each committed counter through a pipe, which gives the
 * parent a lower bound for what the file must hold.
 */
#include "engine/core/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/FailingVfs.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, const std::string& bytes) {
    // Binary and truncating, so the file ends up with exactly these bytes; the stream's destructor
    // flushes them before the caller opens the file as a store.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that is missing or cannot be opened reads as an empty string, so a before-and-after
// comparison also works where no file exists.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The error_code overload does not throw, so a log file that is not there counts as 0 bytes, the
// same as an emptied one.
uintmax_t sizeOr0(const fs::path& file) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// Appends to the file name itself, where operator/ would add a path component: "prefs.db" with
// "-wal" gives "prefs.db-wal". The path is taken by value, so the caller's copy keeps its name.
fs::path withSuffix(fs::path file, const char* suffix) {
    return file += suffix;
}

/// Runs SQL on the file with a plain connection, as another program (or an old build) would.
void execSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only. The calling test runs on unless it checks
    // HasFatalFailure().
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // EXPECT and not ASSERT, so that the message is still freed and the connection closed after an
    // SQL error; a connection left open could hold a lock on the file the test opens next.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

/// Log lines that contain every one of `needles`.
int countLines(const Log& log, std::initializer_list<std::string_view> needles) {
    int n = 0;
    for (const Log::Line& line : log.last(Log::kRingLines)) {
        bool all = true;
        for (std::string_view needle : needles)
            all = all && line.text.find(needle) != std::string::npos;
        // The bool adds 1 when every needle was found in the line and 0 otherwise; an empty needle
        // list would count each line.
        n += all;
    }
    return n;
}

/// What `PRAGMA integrity_check` says of the file, read with a connection of its own.
std::string integrityCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Without SQLITE_OPEN_CREATE a missing file gives "cannot open"; creating it would yield an
    // empty database that passes the check. Read-write access lets SQLite recover a log lying
    // beside the file.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
        // A failed prepare leaves the statement null, and then the connection's error text is the
        // result. Otherwise the first row counts, which is "ok" for a sound file. The text belongs
        // to the statement, so it is copied into the string before finalize frees it.
        result = s && sqlite3_step(s) == SQLITE_ROW
                     ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                     : sqlite3_errmsg(db);
        sqlite3_finalize(s);
    }
    // Runs after a failed open as well, because SQLite usually hands back a handle that must be
    // closed even then.
    sqlite3_close(db);
    return result;
}

/// Copies the store's file and its log as they are this instant (a killed process's or a
/// power cut's leavings): `to` and `to`-wal.
void copyStore(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    const fs::path wal = withSuffix(from, "-wal");
    std::error_code ec;
    // The old log of the target has to go first: if the source has no log now, one from an earlier
    // copy would stay beside the new main file and SQLite would try to pair them. The
    // shared-memory file is not copied, since SQLite rebuilds it from the log.
    fs::remove(withSuffix(to, "-wal"), ec);
    if (fs::exists(wal)) fs::copy_file(wal, withSuffix(to, "-wal"));
}

constexpr int kStateKeys = 20;  ///< keys of each type in one saved state

// The length follows k and the letter follows n, but the letter repeats every 26 states, so the
// number at the end tells them apart: state 1 and state 27 both fill with 'b' and end in "1" and
// "27". Over k = 0..19 the fill alone comes to 8190 characters.
std::string stateText(int n, int k) {
    return std::string(size_t(400 + k), char('a' + n % 26)) + std::to_string(n);
}

/// State `n` of a store: the counter "n" and keys of each type whose values follow n, with
/// strings long enough that a save spans several pages; "odd" exists in odd states only.
void writeState(Prefs& p, int n) {
    // Changes memory only; the caller decides whether a save or a checkpoint follows.
    p.setInt("n", n);
    for (int k = 0; k < kStateKeys; ++k) {
        const std::string suffix = std::to_string(k);
        p.setInt("i" + suffix, n * 100 + k);
        // Quarters are exact in binary at these sizes, so the stored value can be compared with
        // ==; state 2 and k = 3 give 2.75.
        p.setFloat("f" + suffix, float(n) + 0.25f * float(k));
        p.setString("s" + suffix, stateText(n, k));
    }
    // Consecutive states alternately add and delete this key, so each save after the first holds
    // an insertion or a deletion besides the rewritten values.
    if (n % 2)
        p.setString("odd", "yes");
    else
        p.deleteKey("odd");
}

/// Empty when the store holds exactly state `n`; else the first key that differs.
std::string stateMismatch(const Prefs& p, int n) {
    // The fallbacks in this function are values that no written state holds, so a missing key is
    // reported as a difference and does not pass for a stored one.
    if (p.getInt("n", -1) != n) return "n is " + std::to_string(p.getInt("n", -1));
    for (int k = 0; k < kStateKeys; ++k) {
        const std::string suffix = std::to_string(k);
        if (p.getInt("i" + suffix, -1) != n * 100 + k) return "key i" + suffix;
        if (p.getFloat("f" + suffix, -1.0f) != float(n) + 0.25f * float(k)) return "key f" + suffix;
        if (p.getString("s" + suffix) != stateText(n, k)) return "key s" + suffix;
    }
    if (p.hasKey("odd") != (n % 2 == 1)) return "key odd";
    // One counter, 3 * 20 typed keys and "odd" in odd states: 61 keys for an even n, 62 for an odd
    // one. The count finds surplus keys, which the reads above cannot notice.
    const size_t keys = size_t(1 + 3 * kStateKeys + n % 2);
    if (p.all().size() != keys) return std::to_string(p.all().size()) + " keys";
    return {};
}

/// Each test gets its own empty directory under the test temp dir; the log stays quiet.
class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        log.setEcho(false);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterized tests contain slashes, which would turn into nested directories;
        // with every character but letters and digits replaced, the name stays one path component.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        // The process id keeps test processes that run at the same time out of each other's
        // directories.
        dir = fs::path(testing::TempDir()) /
              ("kestrel-prefs-" + std::to_string(::getpid()) + "-" + name);
        // An earlier process with the same id may have left files here, and a leftover store would
        // break the tests that expect an empty one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.db";
    }

    void TearDown() override {
        std::error_code ec;
        // Deleting an entry needs write permission on the directory that holds it, and some tests
        // leave a read-only directory behind. Owner rights are therefore added to each directory
        // before remove_all. symlink_status does not follow links, so a link to a directory is not
        // taken for one.
        for (const fs::path& p : fs::recursive_directory_iterator(dir, ec))
            if (fs::is_directory(fs::symlink_status(p, ec)))
                fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    /// A store on `at` holding `keys` int keys "k<i>" = i, saved and closed.
    void makeStore(const fs::path& at, int keys, const std::string& padding = {}) {
        Prefs p(log);
        ASSERT_TRUE(p.open(at));
        for (int i = 0; i < keys; ++i) {
            p.setInt("k" + std::to_string(i), i);
            if (!padding.empty()) p.setString("s" + std::to_string(i), padding);
        }
        // A checkpoint and not just a save, so that the rows are in the main file, which is the
        // one the damage cases cut short or alter.
        ASSERT_TRUE(p.checkpoint());
    }

    Log log;
    fs::path dir;
    fs::path file;
};

// Picks the typed setter by the alternative the variant holds; get_if returns null for the other
// two, so exactly one of the setters runs.
void set(Prefs& p, std::string_view key, const Prefs::Value& v) {
    if (const int* i = std::get_if<int>(&v)) p.setInt(key, *i);
    if (const float* f = std::get_if<float>(&v)) p.setFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&v)) p.setString(key, *s);
}

/// The key reads its value under its own type and the fallback under the two others.
void expectReads(const Prefs& p, std::string_view key, const Prefs::Value& v) {
    // Fallbacks that none of the test values equals, so a fallback cannot be mistaken for a stored
    // value.
    constexpr int kIntFallback = -424242;
    constexpr float kFloatFallback = -4242.5f;
    const std::string stringFallback = "fallback";
    EXPECT_TRUE(p.hasKey(key));
    const int* i = std::get_if<int>(&v);
    EXPECT_EQ(p.getInt(key, kIntFallback), i ? *i : kIntFallback);
    EXPECT_EQ(p.getInt(key), i ? *i : 0);
    const float* f = std::get_if<float>(&v);
    // Bitwise, so that -0 and the infinities round-trip exactly.
    EXPECT_EQ(std::bit_cast<uint32_t>(p.getFloat(key, kFloatFallback)),
              std::bit_cast<uint32_t>(f ? *f : kFloatFallback));
    const std::string* s = std::get_if<std::string>(&v);
    EXPECT_EQ(p.getString(key, stringFallback), s ? *s : stringFallback);
    // Both branches become std::string, so a value with an embedded nul is compared over its full
    // length.
    EXPECT_EQ(p.getString(key), s ? *s : "");
}

TEST_F(PrefsTest, ValuesOfEveryTypeReadBackAndSurviveReopening) {
    struct Case {
        std::string key;
        Prefs::Value value;
    };
    // Besides the limits of each type, the table holds keys and strings that break careless SQL or
    // C string handling: quotes, an empty key and nul bytes. The strings with a nul give their
    // length explicitly, as the constructor would otherwise stop at the nul.
    const std::vector<Case> cases = {
        {"zero", 0},
        {"negative", -7},
        {"int min", std::numeric_limits<int>::min()},
        {"int max", std::numeric_limits<int>::max()},
        {"float", 3.25f},
        {"negative zero", -0.0f},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"empty string", std::string()},
        {"text", std::string("Alpha Company")},
        {"utf8", std::string("\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a \xe4\xb8\xad\xe6\x96\x87")},
        {"embedded nul", std::string("a\0b", 3)},
        {"long string", std::string(200000, 'x')},
        {"", 5},  // the empty key is a key like any other
        {"it's", 1},
        {"'); DROP TABLE prefs; --", std::string("still a key")},
        {std::string("nul\0key", 7), 9},
    };
    {
        Prefs p(log);
        ASSERT_TRUE(p.open(file));
        for (const Case& c : cases)
            set(p, c.key, c.value);
        // Reading back before the save tells a setter that stored the wrong value from a fault in
        // writing or loading the file.
        for (const Case& c : cases) {
            SCOPED_TRACE("in memory: " + c.key);
            expectReads(p, c.key, c.value);
        }
        // The loop above reads only keys it knows; the count also catches entries that should not
        // exist.
        EXPECT_EQ(p.all().size(), cases.size());
        ASSERT_TRUE(p.save());
    }
    Prefs reopened(log);
    ASSERT_TRUE(reopened.open(file));
    for (const Case& c : cases) {
        SCOPED_TRACE("after reopening: " + c.key);
        expectReads(reopened, c.key, c.value);
    }
    EXPECT_EQ(reopened.all().size(), cases.size());
}

TEST_F(PrefsTest, MissingKeyReadsDefaultOrFallback) {
    Prefs p(log);
    ASSERT_TRUE(p.open(file));
    EXPECT_FALSE(p.hasKey("LevelSelected"));
    EXPECT_EQ(p.getInt("LevelSelected"), 0);
    EXPECT_EQ(p.getInt("LevelSelected", 3), 3);
    EXPECT_EQ(p.getFloat("Points"), 0.0f);
    EXPECT_EQ(p.getFloat("Points", 1.5f), 1.5f);
    EXPECT_EQ(p.getString("locale"), "");
    EXPECT_EQ(p.getString("locale", "English"), "English");
}

TEST_F(PrefsTest, WritingAnotherTypeReplacesTheKey) {
    {
        Prefs p(log);
        ASSERT_TRUE(p.open(file));
        p.setInt("k", 1);
        p.setString("k", "one");
        expectReads(p, "k", std::string("one"));
        ASSERT_TRUE(p.save());
        // The key already has a string row on disk from the first save. The second save must
        // replace that row and not add one beside it, which the count of 1 after reopening
        // confirms.
        p.setFloat("k", 2.5f);
        ASSERT_TRUE(p.save());
    }
    Prefs reopened(log);
    ASSERT_TRUE(reopened.open(file));
    expectReads(reopened, "k", 2.5f);
    EXPECT_EQ(reopened.all().size(), 1u);
}

TEST_F(PrefsTest, BadWritesAreRefusedWithALogLine) {
    Prefs p(log);
    ASSERT_TRUE(p.open(file));
    p.setFloat("aim", 0.75f);
    ASSERT_TRUE(p.save());

    // Two different outcomes are checked: an existing key keeps its 0.75, and a key that did not
    // exist is not created.
    p.setFloat("aim", std::numeric_limits<float>::quiet_NaN());
    p.setFloat("fresh", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.contains("NaN refused"));
    EXPECT_EQ(p.getFloat("aim"), 0.75f);
    EXPECT_FALSE(p.hasKey("fresh"));

    // The NaN lines above also contain "refused", so without clearing them the next check would
    // pass even if the long key were accepted silently.
    log.clear();
    // 5000 bytes, over the 4096-byte limit for keys.
    const std::string longKey(5000, 'k');
    p.setInt(longKey, 1);
    EXPECT_TRUE(log.contains("refused"));
    EXPECT_FALSE(p.hasKey(longKey));
    // The save near the top left nothing pending, so this shows that no refused write was recorded
    // as a change.
    EXPECT_FALSE(p.hasUnsavedChanges());
}

TEST_F(PrefsTest, RewritingTheSameValueLeavesNothingToSave) {
    Prefs p(log);
    ASSERT_TRUE(p.open(file));
    p.setInt("i", 4);
    p.setFloat("f", 0.0f);
    p.setString("s", "x");
    ASSERT_TRUE(p.save());
    p.setInt("i", 4);
    p.setFloat("f", 0.0f);
    p.setString("s", "x");
    EXPECT_FALSE(p.hasUnsavedChanges());
    p.setFloat("f", -0.0f);  // a different float, though it compares equal
    EXPECT_TRUE(p.hasUnsavedChanges());
}

TEST_F(PrefsTest, DeletedKeysStayDeletedAfterSaving) {
    {
        Prefs p(log);
        ASSERT_TRUE(p.open(file));
        p.setInt("gone", 1);
        p.setInt("kept", 2);
        p.setInt("back", 3);
        // Saved before the deletions, so that these have to remove rows from the file and not
        // merely forget entries in memory.
        ASSERT_TRUE(p.save());
        p.deleteKey("gone");
        p.deleteKey("back");
        p.setString("back", "again");  // deleted, then written again before the save
        p.deleteKey("never written");
        EXPECT_FALSE(p.hasKey("gone"));
        EXPECT_EQ(p.getInt("gone", -1), -1);
        ASSERT_TRUE(p.save());
    }
    Prefs reopened(log);
    ASSERT_TRUE(reopened.open(file));
    EXPECT_FALSE(reopened.hasKey("gone"));
    EXPECT_EQ(reopened.getInt("kept"), 2);
    EXPECT_EQ(reopened.getString("back"), "again");
    EXPECT_EQ(reopened.all().size(), 2u);
}

TEST_F(PrefsTest, DeleteAllClearsTheFileAtTheNextSave) {
    {
        Prefs p(log);
        ASSERT_TRUE(p.open(file));
        p.setInt("a", 1);
        p.setString("b", "2");
        ASSERT_TRUE(p.save());
        // This store goes out of scope without a save. The next block still finds both keys, so
        // destruction must not write pending changes.
        p.deleteAll();
        EXPECT_TRUE(p.all().empty());
        EXPECT_TRUE(p.hasUnsavedChanges());
    }
    {
        Prefs unsaved(log);  // the delete-all above was never saved
        ASSERT_TRUE(unsaved.open(file));
        EXPECT_EQ(unsaved.all().size(), 2u);
        // The clearing and a new write go into one save. The rows have to be cleared before the
        // new one is written, or "after" would be lost with them.
        unsaved.deleteAll();
        unsaved.setInt("after", 3);
        ASSERT_TRUE(unsaved.save());
        EXPECT_FALSE(unsaved.hasUnsavedChanges());
    }
    Prefs reopened(log);
    ASSERT_TRUE(reopened.open(file));
    ASSERT_EQ(reopened.all().size(), 1u);
    EXPECT_EQ(reopened.getInt("after"), 3);
}

TEST_F(PrefsTest, UnsavedWritesNeverReachTheDisk) {
    auto writer = std::make_unique<Prefs>(log);
    ASSERT_TRUE(writer->open(file));
    writer->setInt("saved", 1);
    ASSERT_TRUE(writer->save());
    // Both sizes are taken right after a save. A later write to either file that makes it grow
    // would show, including pages appended to the log without a commit.
    const uintmax_t mainSize = sizeOr0(file);
    const uintmax_t walSize = sizeOr0(withSuffix(file, "-wal"));

    writer->setInt("saved", 2);
    for (int i = 0; i < 100; ++i)
        writer->setString("unsaved" + std::to_string(i), "x");
    writer->deleteAll();
    writer->setInt("unsaved", 3);
    EXPECT_TRUE(writer->hasUnsavedChanges());
    EXPECT_EQ(sizeOr0(file), mainSize);
    EXPECT_EQ(sizeOr0(withSuffix(file, "-wal")), walSize);

    {
        Prefs reader(log);  // while the writer is still open
        ASSERT_TRUE(reader.open(file));
        EXPECT_EQ(reader.getInt("saved"), 1);
        EXPECT_FALSE(reader.hasKey("unsaved"));
    }
    // The destructor runs with a delete-all and a write pending; the store opened next must still
    // see only the saved key with its value 1.
    writer.reset();  // closed without saving
    Prefs afterClose(log);
    ASSERT_TRUE(afterClose.open(file));
    EXPECT_EQ(afterClose.getInt("saved"), 1);
    EXPECT_EQ(afterClose.all().size(), 1u);
}

TEST_F(PrefsTest, CheckpointFoldsTheLogIntoTheFile) {
    Prefs p(log);
    ASSERT_TRUE(p.open(file));
    EXPECT_TRUE(p.save());  // nothing changed: still a success
    p.setInt("LevelSelected", 4);
    ASSERT_TRUE(p.save());
    // A plain save leaves its pages in the log. Without this check, the zero size after the
    // checkpoint would prove nothing.
    EXPECT_GT(sizeOr0(withSuffix(file, "-wal")), 0u);
    p.setInt("LevelSelected", 5);
    ASSERT_TRUE(p.checkpoint());
    EXPECT_FALSE(p.hasUnsavedChanges());
    // Zero covers both ways a fold may leave the log, emptied or removed, because sizeOr0 treats a
    // missing file as empty.
    EXPECT_EQ(sizeOr0(withSuffix(file, "-wal")), 0u);

    Prefs reopened(log);
    ASSERT_TRUE(reopened.open(file));
    EXPECT_EQ(reopened.getInt("LevelSelected"), 5);
}

TEST_F(PrefsTest, FailedSaveKeepsItsChangesForTheNextOne) {
    Prefs p(log);
    ASSERT_TRUE(p.open(file));
    // This key is wiped again before the first save, so the pending changes are a delete-all plus
    // one write. The retry has to carry out both and must not bring this key back.
    p.setInt("kept", 1);
    p.deleteAll();
    p.setInt("Points", 10);

    // Another connection holds the write lock, so the save cannot commit.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything, so the rollback
    // later leaves the file as it was.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(p.save());
    EXPECT_FALSE(p.checkpoint());
    EXPECT_TRUE(log.contains("save failed"));
    EXPECT_TRUE(p.hasUnsavedChanges());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    ASSERT_TRUE(p.save());
    Prefs reopened(log);
    ASSERT_TRUE(reopened.open(file));
    EXPECT_EQ(reopened.getInt("Points"), 10);
    EXPECT_EQ(reopened.all().size(), 1u);
}

TEST_F(PrefsTest, MissingFileAndDirectoriesAreCreated) {
    const fs::path deep = dir / "a" / "b" / "prefs.db";
    Prefs p(log);
    ASSERT_TRUE(p.open(deep));
    EXPECT_TRUE(p.isOpen());
    EXPECT_EQ(p.path(), deep);
    // The file exists straight after open(), before any save.
    EXPECT_TRUE(fs::exists(deep));
    EXPECT_TRUE(p.all().empty());
}

TEST_F(PrefsTest, NeverOpenedStoreWorksInMemoryAndReportsFailedSaves) {
    Prefs p(log);
    EXPECT_FALSE(p.isOpen());
    p.setInt("a", 1);
    EXPECT_EQ(p.getInt("a"), 1);
    EXPECT_FALSE(p.save());
    EXPECT_FALSE(p.checkpoint());
    EXPECT_TRUE(log.contains("memory only"));
    EXPECT_TRUE(p.hasUnsavedChanges());
}

TEST_F(PrefsTest, RowsOfUnknownTypeAreSkippedAndTheRestLoads) {
    makeStore(file, 1);
    // The first value is the key, the second the type (0 int, 1 float, 2 string in these rows) and
    // the third the value. Each row breaks one expectation: an unknown type 7, text or NULL for a
    // number, 1099511627776 (2 to the 40th), which does not fit an int, a blob for a string, and a
    // blob as the key.
    execSql(file,
            "INSERT INTO prefs VALUES('odd', 7, 1);"
            "INSERT INTO prefs VALUES('text as int', 0, 'seven');"
            "INSERT INTO prefs VALUES('too big', 0, 1099511627776);"
            "INSERT INTO prefs VALUES('null float', 1, NULL);"
            "INSERT INTO prefs VALUES('blob string', 2, x'00ff');"
            "INSERT INTO prefs VALUES(x'6b6b', 0, 1);");
    Prefs p(log);
    ASSERT_TRUE(p.open(file));
    // The good row holds 0, which is also the default of getInt, so a fallback of -1 is needed to
    // tell it from a missing key.
    EXPECT_EQ(p.getInt("k0", -1), 0);
    EXPECT_EQ(p.all().size(), 1u);
    EXPECT_TRUE(log.contains("skipped the row of key 'odd'"));
    EXPECT_TRUE(log.contains("'too big'"));
    // Bad rows must cost only themselves: the file is still a store, and moving it aside would
    // lose the key that loads.
    EXPECT_FALSE(log.contains("moved aside"));
    EXPECT_FALSE(fs::exists(withSuffix(file, ".corrupt-1")));

    p.setInt("odd", 5);  // a write replaces the unreadable row
    ASSERT_TRUE(p.save());
    Prefs reopened(log);
    ASSERT_TRUE(reopened.open(file));
    EXPECT_EQ(reopened.getInt("odd"), 5);
}

/// A file that is not a readable store, made by `make` at the store's path.
struct BadFileCase {
    const char* name;
    bool needsNonRoot;  ///< root reads through permission bits, so the case means nothing there
    std::function<void(PrefsTest&, const fs::path&)> make;
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

// The makers are lambdas outside the class and cannot reach a protected member; the using
// declaration makes makeStore public here, and they cast the fixture down to this type to call it.
// The cast holds because only this suite runs them.
class PrefsBadFileTest : public PrefsTest, public testing::WithParamInterface<BadFileCase> {
public:
    using PrefsTest::makeStore;
};

TEST_P(PrefsBadFileTest, IsMovedAsideAndTheStoreStartsEmpty) {
    if (GetParam().needsNonRoot && ::geteuid() == 0)
        GTEST_SKIP() << "running as root, which reads files without read permission anyway";
    GetParam().make(*this, file);
    // An ASSERT that fails inside a maker ends only the helper it stands in, so the test has to
    // stop here itself or it would go on with a half-made file.
    if (HasFatalFailure()) return;
    // Making the file may have logged lines of its own; the checks below must see only what this
    // open() writes.
    log.clear();
    {
        Prefs p(log);
        ASSERT_TRUE(p.open(file));
        EXPECT_TRUE(p.isOpen());
        EXPECT_TRUE(p.all().empty());
        EXPECT_TRUE(log.contains("moved aside")) << "no log line";
        EXPECT_TRUE(fs::exists(withSuffix(file, ".corrupt-1")));
        p.setInt("LanguageIsSet", 1);
        ASSERT_TRUE(p.save());
    }
    Prefs reopened(log);
    ASSERT_TRUE(reopened.open(file));
    EXPECT_EQ(reopened.getInt("LanguageIsSet"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsBadFileTest,
    testing::Values(BadFileCase{"Text", false,
                                [](PrefsTest&, const fs::path& f) {
                                    std::string text;
                                    for (int i = 0; i < 200; ++i)
                                        text += "this is no database\n";
                                    // 200 lines of 20 bytes make 4000 bytes, well past the
                                    // 100-byte header of an SQLite file, so it is the content and
                                    // not the length that gives the file away.
                                    writeFile(f, text);
                                }},
                    BadFileCase{"TruncatedToHalf", false,
                                [](PrefsTest& t, const fs::path& f) {
                                    static_cast<PrefsBadFileTest&>(t).makeStore(
                                        f, 300, std::string(200, 'p'));
                                    // The strings alone take 300 * 200 = 60000 bytes. Half the
                                    // file still begins with a valid header but lacks pages that
                                    // its tables refer to.
                                    fs::resize_file(f, fs::file_size(f) / 2);
                                }},
                    BadFileCase{"TruncatedInsideTheHeader", false,
                                [](PrefsTest& t, const fs::path& f) {
                                    static_cast<PrefsBadFileTest&>(t).makeStore(f, 3);
                                    // 50 bytes end within SQLite's 100-byte header.
                                    fs::resize_file(f, 50);
                                }},
                    BadFileCase{"ForeignTableLayout", false,
                                [](PrefsTest&, const fs::path& f) {
                                    // The version number is the one the store accepts, so only the
                                    // column layout shows that this table is not its own.
                                    execSql(f,
                                            "CREATE TABLE prefs(a, b); PRAGMA user_version = 1;");
                                }},
                    BadFileCase{"NewerSchemaVersion", false,
                                [](PrefsTest& t, const fs::path& f) {
                                    static_cast<PrefsBadFileTest&>(t).makeStore(f, 3);
                                    // The rows stay intact and readable; the version alone, one
                                    // above the accepted 1, must make the store refuse the file.
                                    execSql(f, "PRAGMA user_version = 2;");
                                }},
                    BadFileCase{"AnotherProgramsDatabase", false,
                                [](PrefsTest&, const fs::path& f) {
                                    // A healthy database whose user_version is still the default
                                    // 0, so it could be taken for a new store unless its tables
                                    // are looked at.
                                    execSql(f, "CREATE TABLE scores(name, points);");
                                }},
                    BadFileCase{"DirectoryInItsPlace", false,
                                [](PrefsTest&, const fs::path& f) { fs::create_directory(f); }},
                    BadFileCase{"Unreadable", true,
                                [](PrefsTest& t, const fs::path& f) {
                                    static_cast<PrefsBadFileTest&>(t).makeStore(f, 3);
                                    fs::permissions(f, fs::perms::none);
                                }}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

TEST_F(PrefsTest, MovedAsideFilesAreNumberedAndLeaveNoStaleLogBehind) {
    writeFile(file, "not a database");
    writeFile(withSuffix(file, "-wal"), "its write-ahead log");
    writeFile(withSuffix(file, "-shm"), "its shared memory");
    {
        Prefs p(log);
        ASSERT_TRUE(p.open(file));
        p.setInt("a", 1);
        ASSERT_TRUE(p.save());
    }
    EXPECT_EQ(readFile(withSuffix(file, ".corrupt-1")), "not a database");
    // SQLite may have consumed the broken log while looking at the file; what must not happen
    // is the old log or shared memory lying beside the new store.
    EXPECT_NE(readFile(withSuffix(file, "-wal")), "its write-ahead log");
    EXPECT_NE(readFile(withSuffix(file, "-shm")), "its shared memory");

    // The first store is closed by now, and ".corrupt-1" is taken. The next file has to get number
    // 2, or the rename would overwrite the one kept earlier.
    writeFile(file, "broken again");
    Prefs p(log);
    ASSERT_TRUE(p.open(file));
    EXPECT_TRUE(p.all().empty());
    EXPECT_EQ(readFile(withSuffix(file, ".corrupt-2")), "broken again");
    EXPECT_EQ(readFile(withSuffix(file, ".corrupt-1")), "not a database");
}

/// A place where the store cannot be written; `setup` returns the file to open.
struct UnwritableCase {
    const char* name;
    bool needsNonRoot;  ///< root writes through permission bits: a read-only VFS stands in
    std::function<fs::path(PrefsTest&, const fs::path& dir)> setup;
    int savedPoints;  ///< "Points" the file held before it became unwritable (0: no file)
};

void PrintTo(const UnwritableCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsUnwritableTest : public PrefsTest, public testing::WithParamInterface<UnwritableCase> {
public:
    using PrefsTest::log;
};

TEST_P(PrefsUnwritableTest, StoreWorksInMemoryAndSavesReportFailure) {
    const UnwritableCase& c = GetParam();
    // Setup runs before the VFS below turns read-only, because it may have to write a store of its
    // own first.
    const fs::path target = c.setup(*this, dir);
    const std::string before = readFile(target);
    // Root writes through permission bits: there the file system itself turns read-only.
    std::optional<FailingVfs> vfs;
    // Created only when needed and declared ahead of the store, so it is destroyed after the store
    // has closed its connection.
    if (c.needsNonRoot && ::geteuid() == 0) vfs.emplace().setReadOnly(true);
    log.clear();

    Prefs p(log);
    EXPECT_FALSE(p.open(target));
    EXPECT_FALSE(p.isOpen());
    EXPECT_TRUE(log.contains("memory only"));
    // A case with 0 saved points has no file to read, so the fallback is expected there; the
    // others must still deliver the 7 or 8 saved earlier.
    EXPECT_EQ(p.getInt("Points", -1), c.savedPoints ? c.savedPoints : -1);
    p.setInt("Points", 99);
    EXPECT_EQ(p.getInt("Points"), 99);
    EXPECT_FALSE(p.save());
    EXPECT_FALSE(p.checkpoint());
    EXPECT_TRUE(p.hasUnsavedChanges());
    EXPECT_EQ(readFile(target), before);
    // A store that cannot be written is not a broken one, so its file must stay in place under its
    // own name.
    EXPECT_FALSE(fs::exists(withSuffix(target, ".corrupt-1")));
}

fs::path readOnlyDir(const fs::path& d) {
    // Does nothing if the directory exists, so the same helper serves the case that has already
    // put a store inside.
    fs::create_directory(d);
    fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
    return d / "prefs.db";
}

INSTANTIATE_TEST_SUITE_P(
    Places, PrefsUnwritableTest,
    testing::Values(
        UnwritableCase{"ReadOnlyDirectory", true,
                       [](PrefsTest&, const fs::path& d) { return readOnlyDir(d / "ro"); }, 0},
        UnwritableCase{"ReadOnlyDirectoryWithASavedStore", true,
                       [](PrefsTest& t, const fs::path& d) {
                           const fs::path f = d / "ro" / "prefs.db";
                           {
                               // The inner block closes the store while the directory is still
                               // writable, since closing may fold and remove the log files.
                               Prefs p(static_cast<PrefsUnwritableTest&>(t).log);
                               p.open(f);
                               p.setInt("Points", 7);
                               p.checkpoint();
                           }
                           return readOnlyDir(d / "ro");
                       },
                       7},
        UnwritableCase{"ReadOnlyFile", true,
                       [](PrefsTest& t, const fs::path& d) {
                           const fs::path f = d / "prefs.db";
                           {
                               Prefs p(static_cast<PrefsUnwritableTest&>(t).log);
                               p.open(f);
                               p.setInt("Points", 8);
                               p.checkpoint();
                           }
                           fs::permissions(f, fs::perms::owner_read);
                           return f;
                       },
                       8},
        UnwritableCase{"FileWhereTheDirectoryShouldBe", false,
                       [](PrefsTest&, const fs::path& d) {
                           // The parent path is a regular file, so no directory can be created
                           // there. This stops root as well, which is why the case needs no
                           // permission bits.
                           writeFile(d / "blocker", "a plain file");
                           return d / "blocker" / "prefs.db";
                       },
                       0}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

/// Sets, for the test's length, the variables defaultPath() reads; nullptr unsets one.
class PrefsDefaultPathTest : public testing::Test {
protected:
    // TearDown restores by position, so saved_ has to be filled in this same order.
    static constexpr const char* kNames[] = {"KESTREL_PREFS", "XDG_DATA_HOME", "HOME"};
    void SetUp() override {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // An unset variable is kept apart from an empty one, so each is restored as it was.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i)
            setVar(kNames[i], saved_[i]);
    }
    static void setVar(const char* name, std::optional<std::string> value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(PrefsDefaultPathTest, FollowsTheEnvironmentInOrder) {
    using Var = std::optional<std::string>;
    struct Case {
        Var kestrel, xdg, home;
        fs::path expected;
    };
    // The rows go down the order of precedence. An empty KESTREL_PREFS or XDG_DATA_HOME is passed
    // over like an unset one, and a relative XDG_DATA_HOME is ignored in favour of HOME.
    const Case cases[] = {
        {"/srv/k.db", "/xdg", "/home/u", "/srv/k.db"},
        {"", "/xdg", "/home/u", "/xdg/kestrel/prefs.db"},
        {std::nullopt, "/xdg", "/home/u", "/xdg/kestrel/prefs.db"},
        {std::nullopt, "", "/home/u", "/home/u/.local/share/kestrel/prefs.db"},
        {std::nullopt, "relative/xdg", "/home/u", "/home/u/.local/share/kestrel/prefs.db"},
        {std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/kestrel/prefs.db"},
        {std::nullopt, std::nullopt, std::nullopt, "kestrel/prefs.db"},
    };
    // Every round sets or unsets all three variables, so no value carries over from the row
    // before.
    for (const Case& c : cases) {
        setVar("KESTREL_PREFS", c.kestrel);
        setVar("XDG_DATA_HOME", c.xdg);
        setVar("HOME", c.home);
        EXPECT_EQ(Prefs::defaultPath(), c.expected);
    }
}

constexpr int kBatchKeys = 20;  ///< keys of each type written with every counter value

/// The child's loop: every save writes the counter "n" and a batch of keys derived from it,
/// then reports the committed counter through `fd`. Runs until killed.
[[noreturn]] void writeUntilKilled(const fs::path& file, int fd) {
    Log log;
    log.setEcho(false);
    Prefs p(log);
    // _exit skips the exit handlers and stream buffers inherited from the test process, which
    // would otherwise run or be printed twice. The codes 2, 3 and 4 tell in the parent's failure
    // message whether opening, saving or reporting went wrong.
    if (!p.open(file)) ::_exit(2);
    // Continues from the stored counter, so later rounds build on the file the killed writer left:
    // a new file starts at 1, one holding 17 goes on with 18.
    for (int n = p.getInt("n") + 1;; ++n) {
        p.setInt("n", n);
        for (int k = 0; k < kBatchKeys; ++k) {
            const std::string suffix = std::to_string(k);
            p.setInt("i" + suffix, n);
            p.setFloat("f" + suffix, float(n) + 0.5f);
            p.setString("s" + suffix, "v" + std::to_string(n));
        }
        // Every seventh round folds the log into the main file, so that a kill can also strike
        // during a checkpoint.
        if (!(n % 7 == 0 ? p.checkpoint() : p.save())) ::_exit(3);
        // Sent only after the save returned true, so a reported counter is a committed one. A
        // write this small to a pipe is atomic, so a kill cannot leave half a report.
        if (::write(fd, &n, sizeof n) != sizeof n) ::_exit(4);
    }
}

// Blocks until a report arrives; false once the pipe is empty and every write end is closed.
bool readReport(int fd, int& n) {
    return ::read(fd, &n, sizeof n) == sizeof n;
}

TEST_F(PrefsTest, KilledWriterLeavesItsLastCommittedSave) {
    constexpr int kRounds = 6;
    const unsigned seed = std::random_device{}();
    // The seed goes into each failure message, so the same save counts and delays can be drawn
    // again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int round = 0; round < kRounds; ++round) {
        const int savesFirst = std::uniform_int_distribution<int>(1, 40)(rng);
        const int delayUs = std::uniform_int_distribution<int>(0, 3000)(rng);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed " + std::to_string(delayUs) +
                     " us after " + std::to_string(savesFirst) + " saves");
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // No store is open in the parent at this point, as each round's checker is destroyed at
        // the end of the round. SQLite connections must not be carried across a fork.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeUntilKilled(file, fds[1]);
        }
        ::close(fds[1]);
        int committed = 0;
        int n = 0;
        // Also ends when the child dies early, because reading then fails; the status check below
        // reports that case.
        for (int seen = 0; seen < savesFirst && readReport(fds[0], n); ++seen)
            committed = n;
        // A delay of 0 to 3000 microseconds lets the kill land at varying points of the saves that
        // follow.
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The parent has closed its own write end, so these reads return what is left in the pipe
        // and then end. If that end were still open, the loop would block for good.
        while (readReport(fds[0], n))
            committed = n;  // reports sent before it died
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself, status " << status;

        Log checkLog;
        checkLog.setEcho(false);
        Prefs p(checkLog);
        ASSERT_TRUE(p.open(file));
        EXPECT_FALSE(checkLog.contains("moved aside"));
        EXPECT_FALSE(checkLog.contains("skipped"));
        // The save in flight at the kill may have committed without being reported.
        const int stored = p.getInt("n", -1);
        // If 17 was the last report, the file may hold 17 or 18. Less would be a lost save, more a
        // save that finished without its report.
        EXPECT_GE(stored, committed);
        EXPECT_LE(stored, committed + 1);
        ASSERT_EQ(p.all().size(), size_t(1 + 3 * kBatchKeys));
        for (int k = 0; k < kBatchKeys; ++k) {
            const std::string suffix = std::to_string(k);
            // The keys of a batch were written in one transaction with the counter, so a single
            // one that differs would mean a save was applied in part.
            EXPECT_EQ(p.getInt("i" + suffix, -1), stored) << "key i" << k;
            EXPECT_EQ(p.getFloat("f" + suffix), float(stored) + 0.5f) << "key f" << k;
            EXPECT_EQ(p.getString("s" + suffix), "v" + std::to_string(stored)) << "key s" << k;
        }
    }
}

/// A fault that strikes the disk while the game runs.
struct WriteFaultCase {
    const char* name;
    std::function<void(FailingVfs&)> strike;
};

void PrintTo(const WriteFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsWriteFaultTest : public PrefsTest, public testing::WithParamInterface<WriteFaultCase> {};

TEST_P(PrefsWriteFaultTest, FailedSavesKeepTheFileAndTheNextSaveWritesEverything) {
    FailingVfs vfs;  // outlives every connection below
    Prefs p(log);
    ASSERT_TRUE(p.open(file));
    // State 1 becomes the committed content, and state 2 stays pending when the fault strikes. The
    // two differ in every kind of key, so a partial write would match neither.
    writeState(p, 1);
    ASSERT_TRUE(p.save());
    writeState(p, 2);

    GetParam().strike(vfs);
    log.clear();
    EXPECT_FALSE(p.save());
    EXPECT_FALSE(p.checkpoint());  // the engine's save at the next scene load fails alike
    // Both the save and the checkpoint fail in their save step, and each may log just one line.
    EXPECT_EQ(countLines(log, {"save failed", file.string()}), 2) << "one line a failed save";
    EXPECT_EQ(stateMismatch(p, 2), "") << "memory keeps every value";
    EXPECT_TRUE(p.hasUnsavedChanges());
    {
        Log readerLog;
        readerLog.setEcho(false);
        Prefs reader(readerLog);  // what the disk holds now
        // The result is not checked: under some of these faults the store can only be read, and
        // what matters is the content it loads.
        reader.open(file);
        EXPECT_EQ(stateMismatch(reader, 1), "") << "the file holds the last committed save";
    }

    // From here on writes succeed again. No key is set anew, so state 2 can only come from the
    // changes kept since the failed saves.
    vfs.heal();
    ASSERT_TRUE(p.save());
    Prefs reopened(log);
    ASSERT_TRUE(reopened.open(file));
    EXPECT_EQ(stateMismatch(reopened, 2), "");
    EXPECT_EQ(integrityCheck(file), "ok");
}

// A state's strings take more than 8000 bytes, so a fault after 5000 strikes while the save is
// still being written.
constexpr int64_t kMidSave = 5000;  ///< bytes a save writes before the fault: past one page

INSTANTIATE_TEST_SUITE_P(
    Faults, PrefsWriteFaultTest,
    testing::Values(
        WriteFaultCase{"DiskFull", [](FailingVfs& v) { v.failWrites(SQLITE_FULL); }},
        WriteFaultCase{"DiskFullMidSave",
                       [](FailingVfs& v) { v.failWrites(SQLITE_FULL, kMidSave); }},
        WriteFaultCase{"WriteErrorMidSave",
                       [](FailingVfs& v) { v.failWrites(SQLITE_IOERR_WRITE, kMidSave); }},
        WriteFaultCase{"FileSystemTurnedReadOnly", [](FailingVfs& v) { v.setReadOnly(true); }}),
    [](const testing::TestParamInfo<WriteFaultCase>& info) { return info.param.name; });

TEST_F(PrefsTest, CheckpointIntoAFullDiskLosesNoSave) {
    FailingVfs vfs;
    {
        Prefs p(log);
        ASSERT_TRUE(p.open(file));
        writeState(p, 3);
        ASSERT_TRUE(p.save());
        vfs.failWrites(SQLITE_FULL, 2000);  // the fold into the main file runs out of space
        // The save within the checkpoint has nothing left to write, so the failure comes from the
        // fold alone.
        EXPECT_FALSE(p.checkpoint());
        EXPECT_TRUE(log.contains("checkpoint of " + file.string() + " failed"));
        // The changes were committed to the log by the earlier save, so a failed fold must not
        // mark them as unsaved again.
        EXPECT_FALSE(p.hasUnsavedChanges());
        // Healed before the store closes, because SQLite folds the log once more when the last
        // connection goes away.
        vfs.heal();
    }
    Prefs reopened(log);
    ASSERT_TRUE(reopened.open(file));
    EXPECT_EQ(stateMismatch(reopened, 3), "");
}

TEST_F(PrefsTest, StoreReadOnlyAtStartReadsItsSavesAndIsNeverMovedAside) {
    const struct {
        const char* name;
        bool savesInTheLog;  ///< the last save still in the write-ahead log (after a kill)
    } cases[] = {{"checkpointed", false}, {"saves still in the log", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = dir / (std::string(c.name) + ".db");
        {
            Prefs writer(log);
            ASSERT_TRUE(writer.open(file));
            // State 4 is folded into the main file before state 5 is written. In the second case
            // state 5 is in the log only, so a store that ignored the log would show state 4 and
            // fail the comparison.
            writeState(writer, 4);
            ASSERT_TRUE(writer.checkpoint());
            writeState(writer, 5);
            ASSERT_TRUE(c.savesInTheLog ? writer.save() : writer.checkpoint());
            copyStore(file, target);  // while open: the log is not folded yet
        }
        const std::string bytes = readFile(target);
        const std::string walBytes = readFile(withSuffix(target, "-wal"));

        FailingVfs vfs;
        vfs.setReadOnly(true);
        log.clear();
        Prefs p(log);
        EXPECT_FALSE(p.open(target));
        EXPECT_EQ(stateMismatch(p, 5), "");
        // A single line in all, and the next check shows it is the one about writing; a second
        // complaint, or talk of a broken file, would fail here.
        EXPECT_EQ(countLines(log, {"prefs:"}), 1);
        EXPECT_EQ(countLines(log, {"cannot write", target.string()}), 1);
        p.setInt("n", 6);
        EXPECT_FALSE(p.save());
        EXPECT_EQ(p.getInt("n"), 6);
        EXPECT_FALSE(fs::exists(withSuffix(target, ".corrupt-1")));
        // Opening, reading and the refused save must leave both files as they were, byte for byte,
        // so that the log can still be used once the disk is writable again.
        EXPECT_EQ(readFile(target), bytes);
        EXPECT_EQ(readFile(withSuffix(target, "-wal")), walBytes);
    }
}

TEST_F(PrefsTest, SaveReturnsOnlyOnceItsWritesAreSynced) {
    FailingVfs vfs;
    Prefs p(log);
    ASSERT_TRUE(p.open(file));
    for (int n = 1; n <= 3; ++n) {
        writeState(p, n);
        // The third round uses a checkpoint, so the writes into the main file are covered as well
        // as those into the log.
        ASSERT_TRUE(n == 3 ? p.checkpoint() : p.save());
        // What no sync covered could be missing after a power cut.
        EXPECT_FALSE(vfs.unsyncedWrites()) << "after save " << n;
    }
}

/// The child's loop: saves states 1, 2, 3, ... (every seventh with a checkpoint) and reports
/// each committed state through `fd`. Runs until killed.
[[noreturn]] void saveStatesUntilKilled(const fs::path& file, int fd) {
    Log log;
    log.setEcho(false);
    Prefs p(log);
    if (!p.open(file)) ::_exit(2);
    // Starts at 1 without reading the file, as this writer is started once on an empty store.
    for (int n = 1;; ++n) {
        writeState(p, n);
        if (!(n % 7 == 0 ? p.checkpoint() : p.save())) ::_exit(3);
        if (::write(fd, &n, sizeof n) != sizeof n) ::_exit(4);
    }
}

/// The last state reported through `fd` among the bytes already there; `last` otherwise.
int drainReports(int fd, int last) {
    int available = 0;
    ::ioctl(fd, FIONREAD, &available);
    // FIONREAD tells how many bytes wait in the pipe, and only whole reports among them are read,
    // so this does not block on a stopped writer. With 4-byte ints, 12 waiting bytes after state 5
    // stand for 6, 7 and 8, and 8 is returned.
    for (int n = 0; available >= int(sizeof n) && readReport(fd, n); available -= sizeof n)
        last = n;
    return last;
}

// A power cut leaves what the files held at one instant. Each copy is taken with the writer
// stopped, so that the file and its log are of the same instant (copied one after the other
// while it runs, they would pair a log with a main file from later checkpoints, which no
// power cut can leave).
TEST_F(PrefsTest, PowerCutCopiesHoldExactlyOneSavedState) {
    constexpr int kCopies = 240;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        saveStatesUntilKilled(file, fds[1]);
    }
    ::close(fds[1]);
    struct KillAtExit {  // also when an assertion below ends the test early
        pid_t pid;
        int fd;
        ~KillAtExit() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            ::close(fd);
        }
    } writer{child, fds[0]};
    const fs::path copy = dir / "copy.db";
    int committed = 0;
    for (int i = 0; i < kCopies; ++i) {
        // Each copy after one more save at least, at a random instant of the next one.
        int n = 0;
        // Waits for the next report, so the writer has made progress since the last copy; fails if
        // it has exited.
        ASSERT_TRUE(readReport(fds[0], n)) << "the writer stopped saving";
        committed = n;
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(rng)));
        ::kill(child, SIGSTOP);
        // SIGSTOP takes effect some time after kill() returns. waitpid with WUNTRACED returns once
        // the child has really stopped, and only then can the two files be copied as a pair.
        int status = 0;
        ::waitpid(child, &status, WUNTRACED);
        ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
        // Saves may have been reported during the delay: if 12 was read above and 13 and 14 are
        // waiting, the copy must hold at least 14.
        committed = drainReports(fds[0], committed);
        copyStore(file, copy);
        ::kill(child, SIGCONT);

        SCOPED_TRACE("copy " + std::to_string(i) + ", " + std::to_string(committed) +
                     " states committed");
        ASSERT_EQ(integrityCheck(copy), "ok");
        Log copyLog;
        copyLog.setEcho(false);
        Prefs p(copyLog);
        ASSERT_TRUE(p.open(copy));
        EXPECT_FALSE(copyLog.contains("moved aside"));
        const int stored = p.getInt("n", -1);
        EXPECT_GE(stored, committed);
        EXPECT_LE(stored, committed + 1);  // the save in flight may have committed
        // Compares with whichever state the counter names, so either side of the save in flight
        // passes, but a blend of the two does not.
        ASSERT_EQ(stateMismatch(p, stored), "");
    }
}

}  // namespace
}  // namespace engine
