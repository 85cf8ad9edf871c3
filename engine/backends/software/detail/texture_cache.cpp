#include "engine/backends/software/detail/texture_cache.h"

#include "engine/backends/software/png_io.h"
#include "engine/core/file_utils.h"

namespace engine::software {

const Canvas* TextureCache::get(const std::string& file) {
    auto it = images_.find(file);
    if (it == images_.end()) {
        std::optional<Canvas> image = loadPngCanvas(files::fullPathForFilename(file));
        // An empty name is "no image", not a missing asset.
        if (!image && !file.empty()) files::reportMissingAsset(file);
        it = images_.emplace(file, std::move(image)).first;
    }
    return it->second ? &*it->second : nullptr;
}

bool TextureCache::add(const std::string& name, const std::vector<uint8_t>& png) {
    std::optional<Canvas> image = decodePngCanvas(png.data(), png.size());
    if (!image) return false;
    images_[name] = std::move(image);
    return true;
}

}  // namespace engine::software
