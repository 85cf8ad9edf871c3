// The settings file: any bytes in "UserDefault.xml" load as entries or are set aside, and the
// store writes and reads back afterwards.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"

namespace {
// Made on the first call and shared by every input of the process. mkdtemp() replaces the X's in
// place, so the pattern has to be a writable string.
const std::string& folder() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "salon-fuzz-XXXXXX").string();
        std::string made = mkdtemp(pattern.data());
        engine::setLogToStderr(false);
        engine::files::setWritablePath(made);
        return made;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = folder();
    // Each input starts with an empty folder, so files left by the one before cannot affect the
    // result.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto& store = engine::SettingsStore::getInstance();
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the store reads it.
    std::ofstream(store.filePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    store.unload();
    for (const auto& [key, value] : store.entries()) {
        (void)store.getBoolForKey(key);
        (void)store.getIntegerForKey(key);
    }
    store.setIntegerForKey("LevelNo", 3);
    // Forgetting the entries in memory makes the check below read the value from the file, not
    // from what was just set.
    store.unload();
    if (store.getIntegerForKey("LevelNo") != 3) std::abort();
    store.unload();
    return 0;
}
