#include "engine/core/settings_store.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace engine {
namespace {

// Renames `from` to `to` only if nothing is at `to`. False with errno set otherwise.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A C library or file system without the flag (the browser's in-memory one): check first (a race here only costs the older copy).
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

const char* typeName(const SettingsStore::Entry& e) { return std::holds_alternative<bool>(e) ? "bool" : "int"; }

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore store;
    return store;
}

std::string SettingsStore::filePath() const { return files::getWritablePath() + "UserDefault.xml"; }

void SettingsStore::unload() {
    entries_.clear();
    mismatchReported_.clear();
    loaded_ = false;
}

void SettingsStore::load() {
    if (loaded_) return;
    loaded_ = true;
    entries_.clear();
    mismatchReported_.clear();
    std::string path = filePath();

    std::string bytes, problem;
    files::ReadStatus status = files::readRegularFile(path, bytes, &problem);
    if (status == files::ReadStatus::Missing) return;
    std::map<std::string, Entry> read;
    std::vector<std::string> duplicates;
    if (status == files::ReadStatus::Ok) {
        pugi::xml_document doc;
        pugi::xml_parse_result ok = doc.load_buffer(bytes.data(), bytes.size());
        pugi::xml_node root = doc.child("settings");
        if (!ok)
            problem = ok.description();
        else if (!root)
            problem = "no <settings> element";
        for (pugi::xml_node e = problem.empty() ? root.child("entry") : pugi::xml_node(); e;
             e = e.next_sibling("entry")) {
            std::string key = e.attribute("key").as_string();
            std::string type = e.attribute("type").as_string();
            std::string value = e.attribute("value").as_string();
            if (key.empty()) {
                problem = "entry without a key";
                break;
            }
            Entry entry;
            if (type == "bool" && (value == "true" || value == "false")) {
                entry = value == "true";
            } else if (type == "int") {
                errno = 0;
                char* end = nullptr;
                long v = std::strtol(value.c_str(), &end, 10);
                if (value.empty() || end != value.c_str() + value.size() || errno == ERANGE || v < INT_MIN ||
                    v > INT_MAX) {
                    problem = "bad integer for key \"" + key + "\"";
                    break;
                }
                entry = int(v);
            } else {
                problem = "bad entry for key \"" + key + "\" (type \"" + type + "\", value \"" + value + "\")";
                break;
            }
            // A key written twice: the later entry wins, as it would have been written last.
            if (read.count(key)) duplicates.push_back(key);
            read[key] = entry;
        }
    }
    if (!problem.empty()) {
        setAside(path, problem, status == files::ReadStatus::Ok);
        return;
    }
    for (const std::string& key : duplicates)
        log("settings: key \"%s\" appears more than once in \"%s\"; the last entry is used", key.c_str(),
            path.c_str());
    entries_ = std::move(read);
}

void SettingsStore::setAside(const std::string& path, const std::string& problem, bool regular) {
    // Never over an older copy: ".bad", then ".bad.1", ".bad.2" ...
    std::string aside;
    int err = 0;
    for (int i = 0; i < 100; ++i) {
        std::string name = path + ".bad" + (i ? "." + std::to_string(i) : "");
        if (renameNoReplace(path, name)) {
            aside = name;
            break;
        }
        err = errno;
        if (err != EEXIST && err != ENOTEMPTY) break;
    }
    if (!aside.empty()) {
        log("settings: \"%s\" is unreadable (%s); kept as \"%s\", starting empty", path.c_str(), problem.c_str(),
            aside.c_str());
    } else {
        log("settings: \"%s\" is unreadable (%s); keeping it aside failed (%s), so it stays where it is%s; "
            "starting empty",
            path.c_str(), problem.c_str(), std::strerror(err),
            regular ? " and the next save replaces it" : "");
    }
}

void SettingsStore::save() {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("settings");
    trace::Event keys = trace::Event::array();
    for (auto& [key, value] : entries_) {
        pugi::xml_node e = root.append_child("entry");
        e.append_attribute("key") = key.c_str();
        keys.push_back(key);
        if (std::holds_alternative<bool>(value)) {
            e.append_attribute("type") = "bool";
            e.append_attribute("value") = std::get<bool>(value) ? "true" : "false";
        } else {
            e.append_attribute("type") = "int";
            e.append_attribute("value") = std::to_string(std::get<int>(value)).c_str();
        }
    }
    std::ostringstream out;
    doc.save(out, "  ");
    std::string path = filePath();
    std::string why;
    bool ok = files::writeFileAtomically(path, out.str(), &why);
    if (!ok) log("settings: cannot save \"%s\": %s", path.c_str(), why.c_str());
    trace::emit("store-save", {{"ok", ok}, {"keys", keys}});
}

void SettingsStore::changed() {
    if (batchDepth_ > 0) {
        unsaved_ = true;
        return;
    }
    save();
}

SettingsStore::WriteBatch::WriteBatch(SettingsStore& store) : store_(store) { ++store_.batchDepth_; }

SettingsStore::WriteBatch::~WriteBatch() {
    if (--store_.batchDepth_ > 0 || !store_.unsaved_) return;
    store_.unsaved_ = false;
    store_.save();
}

void SettingsStore::reportTypeMismatch(const std::string& key, const char* wanted) {
    if (!mismatchReported_.insert(key).second) return;
    log("settings: key \"%s\" is stored as %s but read as %s; using the default", key.c_str(),
        typeName(entries_[key]), wanted);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    load();
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    if (!std::holds_alternative<bool>(it->second)) {
        reportTypeMismatch(key, "bool");
        return defaultValue;
    }
    return std::get<bool>(it->second);
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    load();
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    if (!std::holds_alternative<int>(it->second)) {
        reportTypeMismatch(key, "int");
        return defaultValue;
    }
    return std::get<int>(it->second);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    load();
    entries_[key] = value;
    mismatchReported_.erase(key);
    trace::emit("store", {{"key", key}, {"value", value}});
    changed();
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    load();
    entries_[key] = value;
    mismatchReported_.erase(key);
    trace::emit("store", {{"key", key}, {"value", value}});
    changed();
}

bool SettingsStore::hasKey(const std::string& key) {
    load();
    return entries_.count(key) > 0;
}

void SettingsStore::flush() {
    load();
    save();
}

const std::map<std::string, SettingsStore::Entry>& SettingsStore::entries() {
    load();
    return entries_;
}

}  // namespace engine
