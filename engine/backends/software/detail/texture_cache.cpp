/*
 * Decodes named images and keeps the results in a map. Lookups and registrations both pass the
 * decoded picture through entryFor(), which records its opacity beside it, so later lookups need
 * no pixel scan. A lookup that fails to load stores an entry without an image, while a
 * registration that fails leaves the map alone.
 */
#include "engine/backends/software/detail/texture_cache.h"

#include <algorithm>

#include "engine/backends/software/png_io.h"
#include "engine/backends/software/tiff_io.h"
#include "engine/core/file_utils.h"

namespace engine::software {

TextureCache::Entry TextureCache::entryFor(std::optional<Canvas> image) {
    Entry e;
    if (image) {
        // Stops at the first pixel whose alpha is not 255. It has to read the pixels before the
        // move below takes them away.
        e.opaque = std::all_of(image->pixels.begin(), image->pixels.end(),
                               [](uint32_t p) { return Canvas::alphaOf(p) == 255; });
    }
    e.image = std::move(image);
    return e;
}

const Canvas* TextureCache::get(const std::string& file, bool* opaque) {
    auto it = images_.find(file);
    if (it == images_.end()) {
        const std::string path = files::fullPathForFilename(file);
        // Read once, only from a regular file; editors hand over TIFF textures as well as PNG.
        std::optional<Canvas> image;
        std::string bytes;
        if (files::readRegularFile(path, bytes) == files::ReadStatus::Ok) {
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
            // The signature alone picks the decoder: bytes without it are tried as TIFF, whatever
            // the file's extension.
            image = looksLikePng(data, bytes.size()) ? decodePngCanvas(data, bytes.size(), "\"" + path + "\"")
                                                      : decodeTiffCanvas(data, bytes.size());
        }
        // An empty name is "no image", not a missing asset.
        if (!image && !file.empty()) files::reportMissingAsset(file);
        // Stored even without an image, so the next lookup neither reads the file nor reports it
        // again.
        it = images_.emplace(file, entryFor(std::move(image))).first;
    }
    if (opaque) *opaque = it->second.opaque;
    return it->second.image ? &*it->second.image : nullptr;
}

bool TextureCache::add(const std::string& name, const std::vector<uint8_t>& png) {
    std::optional<Canvas> image = decodePngCanvas(png.data(), png.size());
    if (!image) return false;
    // Also replaces a remembered failure, so a name that was missing becomes usable.
    images_[name] = entryFor(std::move(image));
    return true;
}

bool TextureCache::addTiff(const std::string& name, const std::vector<uint8_t>& tiff, std::string* error) {
    std::optional<Canvas> image = decodeTiffCanvas(tiff.data(), tiff.size(), error);
    if (!image) return false;
    images_[name] = entryFor(std::move(image));
    return true;
}

}  // namespace engine::software
