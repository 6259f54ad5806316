// The preference store: int, float and string values by key, kept in memory and saved to an
// SQLite file in one transaction at explicit saves, scene loads, pauses and exit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;

class Prefs {
public:
    using Value = std::variant<int, float, std::string>;

    explicit Prefs(Log& log);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// Opens (or creates) the store file and loads every key. A missing directory is created;
    /// a file that cannot be read as a store is moved aside (".corrupt-<n>", a write-ahead log
    /// left beside it as ".corrupt-<n>-wal") with a log line and the store starts empty; a row
    /// of an unknown type is skipped with a log line. Returns false when the file cannot be
    /// written at all; the store then lives in memory only (holding what could still be read
    /// from the file) and saves report failure. Opening again drops unsaved changes.
    bool open(const std::filesystem::path& file);
    /// Where the store lives when no file is given: $KESTREL_PREFS, else
    /// $XDG_DATA_HOME/kestrel/prefs.db (an absolute one), else ~/.local/share/kestrel/prefs.db,
    /// else kestrel/prefs.db under the working directory. Empty variables count as unset.
    static std::filesystem::path defaultPath();

    /// A missing key, or a key written with another type, reads the default.
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, const std::string& fallback = {}) const;
    bool hasKey(std::string_view key) const;

    /// Writes go to memory at once; the disk sees them at the next save. Writing a key under
    /// another type replaces it. A NaN float, a key over 4 KiB or a string over 16 MiB is
    /// refused with a log line (the key keeps its value); deleting a missing key does nothing.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    /// Writes every change since the last save in one transaction; true once it commits and
    /// has reached the disk (also true when nothing changed). A save that fails (full storage,
    /// a read-only or failing file) rolls back with one log line: the file keeps the last
    /// committed save, memory keeps every value, and the next save writes all the changes.
    /// Memory-only stores return false.
    bool save();
    /// Save, then fold the write-ahead log into the main file; for quiet moments. True when
    /// both happened; a failed fold loses nothing (the log still holds the saved keys).
    bool checkpoint();

    bool isOpen() const;
    /// open() was called, whatever it returned; a store never opened has nothing to save.
    bool wasOpened() const { return opened_; }
    bool hasUnsavedChanges() const { return !dirty_.empty() || clearAll_; }
    const std::filesystem::path& path() const { return path_; }
    /// Every key with its value, in key order (for dumps).
    const std::map<std::string, Value, std::less<>>& all() const { return values_; }

private:
    struct Db;
    /// False, with a log line, for a key too long to store.
    bool keyFits(std::string_view key) const;

    Log& log_;
    std::filesystem::path path_;
    std::unique_ptr<Db> db_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  ///< keys written or deleted since the last save
    bool clearAll_ = false;                     ///< deleteAll since the last save
    bool memoryOnlyReported_ = false;           ///< the failing save of a memory store was logged
    bool opened_ = false;                       ///< open() was called
};

}  // namespace engine
