// A fresh asset directory under the system temp dir, installed as the engine's asset
// directory for the helper's life and removed afterwards. Main thread only.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/file_utils.h"

namespace engine::testing {

// Each instance puts back the directory it found, so nested ones must be destroyed in reverse
// order of creation.
class TempAssetDir {
public:
    explicit TempAssetDir(const std::string& prefix = "salon-assets") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        // mkdtemp creates the directory and overwrites the six X characters in place, so it needs
        // a writable buffer.
        dir_ = mkdtemp(pattern.data());
        previous_ = files::assetDirectory();
        files::setAssetDirectory(dir_);
    }
    ~TempAssetDir() {
        // Restored before the removal, so the engine is not left pointing at a deleted directory.
        files::setAssetDirectory(previous_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy would delete the directory while the other object still uses it.
    TempAssetDir(const TempAssetDir&) = delete;
    TempAssetDir& operator=(const TempAssetDir&) = delete;

    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    void write(const std::string& name, const std::string& text) const {
        // Any subdirectory in the name must already exist, since ofstream does not create it.
        std::ofstream(path(name), std::ios::binary) << text;
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<uint8_t> readBytes(const std::string& name) const {
        // A file that cannot be opened reads as an empty vector, the same as an empty file.
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::string dir_, previous_;
};

}  // namespace engine::testing
