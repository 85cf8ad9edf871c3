// Decoded images by the name the game gives them: asset files decoded on first use and images
// registered from PNG or TIFF bytes. Owns the pixels until it is destroyed; a name that failed to load
// is remembered (and reported once) so it is not decoded again. Main thread only; the pointers
// it hands out stay valid until the same name is registered again or the cache dies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/canvas.h"

namespace engine::software {

class TextureCache {
public:
    // The decoded image named `file`, loading it through the asset directory on first use.
    // nullptr when the file is missing or unreadable (reported through reportMissingAsset).
    // With `opaque`, also says whether every pixel of it is fully opaque.
    const Canvas* get(const std::string& file, bool* opaque = nullptr);

    // Decodes `png` and stores it under `name`, replacing what was there. False (and nothing
    // changed) when the bytes do not decode.
    bool add(const std::string& name, const std::vector<uint8_t>& png);
    // The same for TIFF bytes; `error` receives libtiff's reason when they do not decode.
    bool addTiff(const std::string& name, const std::vector<uint8_t>& tiff, std::string* error);

private:
    struct Entry {
        std::optional<Canvas> image;
        bool opaque = false;
    };
    static Entry entryFor(std::optional<Canvas> image);

    std::unordered_map<std::string, Entry> images_;
};

}  // namespace engine::software
