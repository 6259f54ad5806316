// Content resources by path: text files from the content folder, and objects that content
// builds in code (synthesised clips, generated sprites) registered under a path.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Log;

class Resources {
public:
    explicit Resources(Log& log);

    /// The content folder: $KESTREL_CONTENT when set, else the one this build was made from.
    static std::filesystem::path defaultRoot();
    void setRoot(std::filesystem::path root) {
        root_ = std::move(root);
        rootChecked_ = false;
    }
    const std::filesystem::path& root() const { return root_; }

    /// A resource by path relative to the content folder, with or without its file type
    /// (".txt", ".png", ".wav" are tried): "localization/English". Paths that leave the folder
    /// are refused with a log line.
    std::optional<std::string> loadText(std::string_view path) const;
    std::optional<std::string> loadBytes(std::string_view path) const;
    bool exists(std::string_view path) const;
    /// The file a resource path names, or empty when the path is refused or not found.
    std::filesystem::path resolve(std::string_view path) const;

    /// Objects that content makes in code, kept by path and type.
    template <class T>
    void put(std::string_view path, std::shared_ptr<T> item) {
        items_[{std::string(path), std::type_index(typeid(T))}] = std::move(item);
    }
    template <class T>
    std::shared_ptr<T> get(std::string_view path) const {
        auto it = items_.find({std::string(path), std::type_index(typeid(T))});
        return it == items_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    /// A resource decoded from its file by `decode(bytes)` (returning shared_ptr<T>, null when
    /// the bytes are unusable), cached until purged.
    template <class T, class Decode>
    std::shared_ptr<T> loadCached(std::string_view path, Decode decode) {
        CacheKey key{std::string(path), std::type_index(typeid(T))};
        if (auto it = cache_.find(key); it != cache_.end())
            return std::static_pointer_cast<T>(it->second);
        auto bytes = loadBytes(path);
        if (!bytes) return nullptr;
        std::shared_ptr<T> item = decode(*bytes);
        if (item) cache_[key] = item;
        return item;
    }
    /// Forgets cached file resources that nothing else holds (registered objects stay);
    /// returns how many went.
    size_t purgeUnused();

private:
    static bool safePath(std::string_view path);
    /// Logs once when the content folder does not exist.
    void checkRoot() const;

    Log& log_;
    std::filesystem::path root_;
    mutable bool rootChecked_ = false;
    using CacheKey = std::pair<std::string, std::type_index>;
    std::map<CacheKey, std::shared_ptr<void>> items_;
    std::map<CacheKey, std::shared_ptr<void>> cache_;
};

}  // namespace engine
