#include "engine/core/file_utils.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace fs = std::filesystem;

namespace engine::files {
namespace {
std::string g_assets = "assets";
std::string g_writable = "data/";
std::set<std::string> g_reported;
}  // namespace

void setAssetDirectory(const std::string& dir) { g_assets = dir; }
const std::string& assetDirectory() { return g_assets; }

std::string fullPathForFilename(const std::string& name) {
    if (name.empty()) return {};
    fs::path p(name);
    if (p.is_absolute()) return {};
    for (const auto& part : p) {
        if (part == "..") return {};
    }
    return (fs::path(g_assets) / p).string();
}

bool isFileExist(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

void reportMissingAsset(const std::string& name) {
    if (!g_reported.insert(name).second) return;
    log("missing asset: \"%s\"", name.c_str());
    trace::emit("missing-asset", {{"file", name}});
}

void setWritablePath(const std::string& dir) {
    g_writable = dir;
    if (g_writable.empty()) g_writable = "./";
    if (g_writable.back() != '/') g_writable += '/';
}

std::string getWritablePath() {
    std::error_code ec;
    fs::create_directories(g_writable, ec);
    return g_writable;
}

}  // namespace engine::files
