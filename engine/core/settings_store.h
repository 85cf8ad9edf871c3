// The key-value settings store: booleans and integers by string key, kept between runs in
// "UserDefault.xml" in the writable directory. Every write is saved at once, through a
// temporary file renamed over the old one, so a crash mid-write never loses or corrupts
// what was stored. An unreadable file is reported in the log, kept aside (".bad" suffix),
// and the store starts empty. Main thread only.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
public:
    static SettingsStore& getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    bool hasKey(const std::string& key);
    // Writes the store now (writes are already saved; kept for callers that ask).
    void flush();

    using Entry = std::variant<bool, int>;
    const std::map<std::string, Entry>& entries();

    // Full path of the file; the store (re)loads lazily from the writable directory.
    std::string filePath() const;
    // Forgets what was loaded, so the next access reads the file again.
    void unload();

private:
    void load();
    void save();

    std::map<std::string, Entry> entries_;
    bool loaded_ = false;
};

}  // namespace engine
