// The key-value settings store: booleans and integers by string key, kept between runs in
// "UserDefault.xml" in the writable directory. Every write is saved at once, through a new
// temporary file renamed over the old one, so a crash mid-write never loses or corrupts what
// was stored; writes made inside a WriteBatch reach the disk together in one such save. An
// unreadable file (damaged, or not a regular file) is reported in the log, kept aside under a
// ".bad" name that never replaces an older one, and the store starts empty. The file is read and
// written up to kMaxFileBytes (a save that would be larger fails and keeps the old file); a load
// removes the temporaries a cut-short save left beside it. Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
public:
    static SettingsStore& getInstance();

    // The largest file read or written; far more than the game's few keys need.
    static constexpr size_t kMaxFileBytes = size_t(8) << 20;

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    bool hasKey(const std::string& key);
    // Writes the store now (writes are already saved; kept for callers that ask).
    void flush();

    // While one lives, writes stay in memory; when the outermost one ends, everything written
    // meanwhile is saved in one durable write. Lives on the stack of the caller.
    class WriteBatch {
    public:
        explicit WriteBatch(SettingsStore& store);
        ~WriteBatch();
        WriteBatch(const WriteBatch&) = delete;
        WriteBatch& operator=(const WriteBatch&) = delete;

    private:
        SettingsStore& store_;
    };

    using Entry = std::variant<bool, int>;
    const std::map<std::string, Entry>& entries();

    // Full path of the file; the store (re)loads lazily from the writable directory.
    std::string filePath() const;
    // Forgets what was loaded, so the next access reads the file again.
    void unload();

private:
    void load();
    void save();
    void changed();
    // Notes (once per key and load) that `key` is stored with another type than asked for.
    void reportTypeMismatch(const std::string& key, const char* wanted);
    void setAside(const std::string& path, const std::string& problem, bool regular);
    void removeLeftoverTemporaries();

    std::map<std::string, Entry> entries_;
    std::set<std::string> mismatchReported_;
    bool loaded_ = false;
    int batchDepth_ = 0;
    bool unsaved_ = false;
};

}  // namespace engine
