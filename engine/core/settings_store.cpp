#include "engine/core/settings_store.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include <pugixml.hpp>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace fs = std::filesystem;

namespace engine {

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore store;
    return store;
}

std::string SettingsStore::filePath() const { return files::getWritablePath() + "UserDefault.xml"; }

void SettingsStore::unload() {
    entries_.clear();
    loaded_ = false;
}

void SettingsStore::load() {
    if (loaded_) return;
    loaded_ = true;
    entries_.clear();
    std::string path = filePath();
    std::error_code ec;
    if (!fs::exists(path, ec)) return;

    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_file(path.c_str());
    std::string problem;
    pugi::xml_node root = doc.child("settings");
    if (!ok)
        problem = ok.description();
    else if (!root)
        problem = "no <settings> element";
    std::map<std::string, Entry> read;
    if (problem.empty()) {
        for (pugi::xml_node e : root.children("entry")) {
            std::string key = e.attribute("key").as_string();
            std::string type = e.attribute("type").as_string();
            std::string value = e.attribute("value").as_string();
            if (key.empty()) {
                problem = "entry without a key";
                break;
            }
            if (type == "bool" && (value == "true" || value == "false")) {
                read[key] = value == "true";
            } else if (type == "int") {
                try {
                    size_t used = 0;
                    int v = std::stoi(value, &used);
                    if (used != value.size()) throw std::invalid_argument(value);
                    read[key] = v;
                } catch (const std::exception&) {
                    problem = "bad integer for key \"" + key + "\"";
                    break;
                }
            } else {
                problem = "bad entry for key \"" + key + "\"";
                break;
            }
        }
    }
    if (!problem.empty()) {
        std::string aside = path + ".bad";
        fs::rename(path, aside, ec);
        log("settings: \"%s\" is unreadable (%s); kept as \"%s\", starting empty", path.c_str(), problem.c_str(),
            aside.c_str());
        return;
    }
    entries_ = std::move(read);
}

void SettingsStore::save() {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("settings");
    for (auto& [key, value] : entries_) {
        pugi::xml_node e = root.append_child("entry");
        e.append_attribute("key") = key.c_str();
        if (std::holds_alternative<bool>(value)) {
            e.append_attribute("type") = "bool";
            e.append_attribute("value") = std::get<bool>(value) ? "true" : "false";
        } else {
            e.append_attribute("type") = "int";
            e.append_attribute("value") = std::to_string(std::get<int>(value)).c_str();
        }
    }
    std::string path = filePath();
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        doc.save(out, "  ");
        out.flush();
        if (!out) {
            log("settings: cannot write \"%s\"", tmp.c_str());
            return;
        }
    }
    // Flush to disk before the rename so the new name never points at a partial file.
    if (FILE* f = std::fopen(tmp.c_str(), "rb")) {
        fflush(f);
        fsync(fileno(f));
        std::fclose(f);
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) log("settings: cannot replace \"%s\": %s", path.c_str(), ec.message().c_str());
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    load();
    auto it = entries_.find(key);
    if (it == entries_.end() || !std::holds_alternative<bool>(it->second)) return defaultValue;
    return std::get<bool>(it->second);
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    load();
    auto it = entries_.find(key);
    if (it == entries_.end() || !std::holds_alternative<int>(it->second)) return defaultValue;
    return std::get<int>(it->second);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    load();
    entries_[key] = value;
    trace::emit("store", {{"key", key}, {"value", value}});
    save();
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    load();
    entries_[key] = value;
    trace::emit("store", {{"key", key}, {"value", value}});
    save();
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
