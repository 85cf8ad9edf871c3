/*
 * Keeps the settings in a sorted map that is filled from an XML file on first access and written
 * back whole after a change. The key getters and setters, hasKey, flush and entries start with
 * load(), which does its work once until unload() resets it. A setter updates the map and calls
 * changed(), which saves at once or, while a WriteBatch lives, only marks the store unsaved for
 * the outermost batch to save. A load that meets a problem takes nothing from the file and hands
 * it to setAside(), so the map holds a whole file or none of it.
 */
#include "engine/core/settings_store.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace engine {
namespace {

// Renames `from` to `to` only if nothing is at `to`. False with errno set otherwise.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    // The kernel checks and renames in one step here, so nothing can appear at `to` in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // EINVAL and ENOSYS mean the flag or the call is not supported, so the fallback below is
    // tried. Another error, such as EEXIST, is the answer itself and stays in errno for the
    // caller.
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A C library or file system without the flag (the browser's in-memory one): check first (a race here
    // only costs the older copy).
    struct stat st {};
    // lstat does not follow links, so even a link that points nowhere counts as something at `to`.
    if (::lstat(to.c_str(), &st) == 0) {
        // The lstat succeeded and set no error, so EEXIST is put there by hand; setAside() needs
        // it to go on to the next name.
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

const char* typeName(const SettingsStore::Entry& e) {
    return std::holds_alternative<bool>(e) ? "bool" : "int";
}

// pugixml's output straight into one string, without a stream's copy.
struct StringWriter : pugi::xml_writer {
    // Collects every piece pugixml hands over, so save() can put its own opening and closing lines
    // around them in the same string.
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

// Whether `name` is what writeFileAtomically names a temporary of `file`: the name, a dot and
// six letters or digits.
bool isTemporaryOf(const std::string& name, const std::string& file) {
    // Seven is the dot plus six characters: "UserDefault.xml" has 15, so a temporary's name has
    // 22.
    if (name.size() != file.size() + 7 || name.compare(0, file.size(), file) != 0 || name[file.size()] != '.')
        return false;
    // "UserDefault.xml.bad.10" also has 22 characters, but the dot inside "bad.10" fails this
    // test, so a copy kept aside is not taken for a temporary. The cast is needed because isalnum
    // is undefined for negative values.
    return std::all_of(name.begin() + long(file.size()) + 1, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore store;
    return store;
}

std::string SettingsStore::filePath() const {
    return files::getWritablePath() + "UserDefault.xml";
}

// Clearing loaded_ is what makes the next load() read the file; with the reported keys gone too, a
// type mismatch can be logged again.
void SettingsStore::unload() {
    entries_.clear();
    mismatchReported_.clear();
    loaded_ = false;
}

void SettingsStore::removeLeftoverTemporaries() {
    // A save cut short between creating its temporary and renaming it leaves the temporary.
    const std::string dir = files::getWritablePath();
    const std::string file = std::filesystem::path(filePath()).filename().string();
    // The error_code forms do not throw: a directory that cannot be opened or read on simply ends
    // the loop.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code kind;
        // symlink_status looks at the entry itself, so a link or directory with a matching name is
        // left alone, as is an entry whose status cannot be read.
        if (!isTemporaryOf(name, file) || !std::filesystem::is_regular_file(it->symlink_status(kind)))
            continue;
        // A failed removal is not logged; the file is met again at the next load.
        if (::unlink(it->path().c_str()) == 0)
            log("settings: removed \"%s\", left over from a save that did not finish", it->path().c_str());
    }
}

void SettingsStore::load() {
    if (loaded_) return;
    // Set before the work, so a missing or unreadable file is not tried again on each access.
    loaded_ = true;
    entries_.clear();
    mismatchReported_.clear();
    removeLeftoverTemporaries();
    std::string path = filePath();

    std::string bytes, problem;
    files::ReadStatus status = files::readRegularFile(path, bytes, &problem, kMaxFileBytes);
    // No file is the normal first start: the store stays empty and nothing is logged.
    if (status == files::ReadStatus::Missing) return;
    // Entries gather here first, so a problem halfway through the file leaves entries_ empty
    // instead of partly filled.
    std::map<std::string, Entry> read;
    std::vector<std::string> duplicates;
    if (status == files::ReadStatus::Ok) {
        pugi::xml_document doc;
        // Parsed in place: the file's bytes are not copied again.
        pugi::xml_parse_result ok = doc.load_buffer_inplace(bytes.data(), bytes.size());
        pugi::xml_node root = doc.child("settings");
        if (!ok)
            problem = ok.description();
        else if (!root)
            problem = "no <settings> element";
        // With a problem already noted the loop starts from a null node and does not run.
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
            // Only the exact words "true" and "false" count; any other bool value ends in the last
            // branch, as does an unknown type.
            if (type == "bool" && (value == "true" || value == "false")) {
                entry = value == "true";
            } else if (type == "int") {
                // strtol sets errno on overflow but does not reset it on success, so an old ERANGE
                // would look like a new one.
                errno = 0;
                char* end = nullptr;
                long v = std::strtol(value.c_str(), &end, 10);
                // The end check refuses trailing text such as "12x". The INT_MIN and INT_MAX
                // checks matter where long has 64 bits: 3000000000 fits there without ERANGE but
                // not in an int.
                if (value.empty() || end != value.c_str() + value.size() || errno == ERANGE || v < INT_MIN ||
                    v > INT_MAX) {
                    problem = "bad integer for key \"" + key + "\"";
                    break;
                }
                entry = int(v);
            } else {
                problem =
                    "bad entry for key \"" + key + "\" (type \"" + type + "\", value \"" + value + "\")";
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
    // Tries ".bad" for 0 and then ".bad.1" to ".bad.99".
    for (int i = 0; i < 100; ++i) {
        std::string name = path + ".bad" + (i ? "." + std::to_string(i) : "");
        if (renameNoReplace(path, name)) {
            aside = name;
            break;
        }
        err = errno;
        // Only a taken name is worth another number; other errors would come back for each name.
        if (err != EEXIST && err != ENOTEMPTY) break;
    }
    if (!aside.empty()) {
        log("settings: \"%s\" is unreadable (%s); kept as \"%s\", starting empty", path.c_str(),
            problem.c_str(), aside.c_str());
    } else {
        log("settings: \"%s\" is unreadable (%s); keeping it aside failed (%s), so it stays where it is%s; "
            "starting empty",
            path.c_str(), problem.c_str(), std::strerror(err),
            regular ? " and the next save replaces it" : "");
    }
}

void SettingsStore::save() {
    // Written entry by entry through one reused element, exactly as pugixml writes a whole
    // document, so saving costs the text and not a document of every entry besides.
    StringWriter out;
    out.text = "<?xml version=\"1.0\"?>\n";
    // An empty store is still written as a root element, which load() accepts as a file without
    // entries.
    if (entries_.empty()) {
        out.text += "<settings />\n";
    } else {
        out.text += "<settings>\n";
        pugi::xml_document doc;
        pugi::xml_node e = doc.append_child("entry");
        pugi::xml_attribute key = e.append_attribute("key"), type = e.append_attribute("type"),
                            value = e.append_attribute("value");
        // The map is sorted by key, so equal contents give equal text.
        for (const auto& [name, entry] : entries_) {
            key.set_value(name.c_str());
            if (std::holds_alternative<bool>(entry)) {
                type.set_value("bool");
                value.set_value(std::get<bool>(entry) ? "true" : "false");
            } else {
                type.set_value("int");
                value.set_value(std::to_string(std::get<int>(entry)).c_str());
            }
            e.print(out, "  ", pugi::format_default, pugi::encoding_auto, 1);
        }
        out.text += "</settings>\n";
    }
    std::string path = filePath();
    std::string why;
    // Never written larger than the next start would read: the file stays as it was.
    bool ok = out.text.size() <= kMaxFileBytes;
    if (!ok)
        why = std::to_string(out.text.size()) + " bytes, over the cap of " + std::to_string(kMaxFileBytes) +
              " bytes; the file is kept as it was";
    else
        ok = files::writeFileAtomically(path, out.text, &why);
    // A failed save is only logged and traced. The values stay in entries_, and the next save
    // writes them all again.
    if (!ok) log("settings: cannot save \"%s\": %s", path.c_str(), why.c_str());
    // Swapping with an empty string frees the buffer; clear() could keep its memory.
    std::string().swap(out.text);
    // Listed once the text is gone, so the two are never held together.
    trace::Event keys = trace::Event::array();
    for (const auto& entry : entries_) keys.push_back(entry.first);
    trace::emit("store-save", {{"ok", ok}, {"keys", std::move(keys)}});
}

void SettingsStore::changed() {
    if (batchDepth_ > 0) {
        unsaved_ = true;
        return;
    }
    save();
}

SettingsStore::WriteBatch::WriteBatch(SettingsStore& store) : store_(store) {
    ++store_.batchDepth_;
}

SettingsStore::WriteBatch::~WriteBatch() {
    // With two nested batches the inner one brings the depth from 2 to 1 and returns, leaving
    // unsaved_ set; the outer one reaches 0 and saves. A batch without writes saves nothing.
    if (--store_.batchDepth_ > 0 || !store_.unsaved_) return;
    store_.unsaved_ = false;
    store_.save();
}

void SettingsStore::reportTypeMismatch(const std::string& key, const char* wanted) {
    if (!mismatchReported_.insert(key).second) return;
    // operator[] would add a missing key; both callers have already found theirs.
    log("settings: key \"%s\" is stored as %s but read as %s; using the default", key.c_str(),
        typeName(entries_[key]), wanted);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    load();
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    // Types are not converted: a stored int 1 read as a bool gives the default, and the entry
    // stays as it is.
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
    // The file must be in memory before the write, since a save replaces it whole and would drop
    // the keys not loaded.
    load();
    entries_[key] = value;
    // The entry may have a new type now, so a later mismatch deserves its own log line.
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

// Goes straight to save(), so it writes even while a WriteBatch is open.
void SettingsStore::flush() {
    load();
    save();
}

// The reference is to the live map: later writes show in it and unload() empties it.
const std::map<std::string, SettingsStore::Entry>& SettingsStore::entries() {
    load();
    return entries_;
}

}  // namespace engine
