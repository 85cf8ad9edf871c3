/*
 * Keeps decoded images by name and a running byte total, which every change to an entry's pixels
 * or encoded bytes must update. A lookup decodes when the pixels are absent, then trims the least
 * recently used images if the total passes the budget. During a draw trimming waits for endDraw().
 * Dropping an image keeps its entry, so its size and encoded bytes survive, and raises a flag that
 * the next beginDraw() hands over.
 */
#include "engine/backends/software/detail/texture_cache.h"

#include <algorithm>

#include "engine/backends/software/png_io.h"
#include "engine/backends/software/tiff_io.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"

namespace engine::software {

size_t TextureCache::bytesOf(const Entry& entry) {
    size_t pixels = entry.image ? entry.image->pixels.size() * sizeof(uint32_t) : 0;
    return pixels + entry.bytes.size();
}

void TextureCache::store(Entry& entry, std::optional<Canvas> image) {
    // The entry's old share leaves the total before its pixels change, and its new share is added
    // after; bytesOf() must see the entry in both states.
    held_ -= bytesOf(entry);
    if (image) {
        entry.opaque = std::all_of(image->pixels.begin(), image->pixels.end(),
                                   [](uint32_t p) { return Canvas::alphaOf(p) == 255; });
        entry.width = image->width;
        entry.height = image->height;
    }
    entry.image = std::move(image);
    held_ += bytesOf(entry);
}

void TextureCache::release(Entry& entry) {
    held_ -= bytesOf(entry);
    entry.image.reset();
    held_ += bytesOf(entry);
    dropped_ = true;
}

bool TextureCache::decode(const std::string& name, Entry& entry, std::string* error) {
    const uint8_t* data = entry.bytes.data();
    size_t size = entry.bytes.size();
    std::string what = "data";
    std::string read;
    if (entry.source == Source::File) {
        const std::string path = files::fullPathForFilename(name);
        // Read once, only from a regular file; editors hand over TIFF textures as well as PNG.
        std::string why;
        files::ReadStatus status = files::readRegularFile(path, read, &why, kMaxFileBytes);
        if (status == files::ReadStatus::TooLarge)
            log("image \"%s\" is refused: %s", path.c_str(), why.c_str());
        if (status != files::ReadStatus::Ok) return false;
        data = reinterpret_cast<const uint8_t*>(read.data());
        size = read.size();
        what = "\"" + path + "\"";
    }
    std::optional<Canvas> image;
    // Registered bytes follow the format they were added as; a file is judged by its content, and
    // whatever does not look like a PNG goes to the TIFF decoder.
    if (entry.source == Source::Tiff || (entry.source == Source::File && !looksLikePng(data, size))) {
        std::string why;
        image = decodeTiffCanvas(data, size, &why);
        if (!image && entry.source == Source::File && why.find("refused") != std::string::npos)
            log("image %s %s", what.c_str(), why.c_str());
        if (error) *error = why;
    } else {
        image = decodePngCanvas(data, size, what);
    }
    if (!image) return false;
    store(entry, std::move(image));
    return true;
}

const Canvas* TextureCache::get(const std::string& file, bool* opaque) {
    // This creates an entry even for a name that will not load, which is where the failure is
    // remembered.
    Entry& entry = images_[file];
    entry.lastUse = ++tick_;
    if (!entry.image && !entry.failed) {
        if (decode(file, entry, nullptr)) {
            // The image just decoded is exempt, so the pointer returned below stays good even if
            // it alone exceeds the budget.
            if (!drawing_) trim(&entry);
        } else {
            entry.failed = true;
            // An empty name is "no image", not a missing asset.
            if (!file.empty()) files::reportMissingAsset(file);
        }
    }
    if (opaque) *opaque = entry.opaque;
    return entry.image ? &*entry.image : nullptr;
}

std::optional<std::pair<int, int>> TextureCache::size(const std::string& file) {
    // A positive width means the image was decoded at some time, so a dropped one is answered
    // without decoding.
    if (auto it = images_.find(file); it != images_.end() && !it->second.failed && it->second.width > 0)
        return std::pair{it->second.width, it->second.height};
    const Canvas* image = get(file);
    if (!image) return std::nullopt;
    return std::pair{image->width, image->height};
}

bool TextureCache::add(const std::string& name, const std::vector<uint8_t>& png) {
    return addEncoded(name, Source::Png, png, nullptr);
}

bool TextureCache::addTiff(const std::string& name, const std::vector<uint8_t>& tiff, std::string* error) {
    return addEncoded(name, Source::Tiff, tiff, error);
}

bool TextureCache::addEncoded(const std::string& name, Source source, const std::vector<uint8_t>& bytes,
                              std::string* error) {
    // Built aside, so a failed decode leaves any image already under this name untouched.
    Entry entry;
    entry.source = source;
    entry.bytes = bytes;
    entry.lastUse = ++tick_;
    // The encoded bytes are counted before decoding because store() subtracts them again: 1000
    // bytes holding a 10 x 10 image go from 1000 to 1400.
    held_ += bytesOf(entry);
    if (!decode(name, entry, error)) {
        held_ -= bytesOf(entry);
        return false;
    }
    Entry& slot = images_[name];
    held_ -= bytesOf(slot);
    slot = std::move(entry);
    if (!drawing_) trim(&slot);
    return true;
}

void TextureCache::trim(const Entry* keep) {
    while (held_ > budget_) {
        Entry* oldest = nullptr;
        for (auto& [name, entry] : images_) {
            // Entries without pixels are passed over, as dropping them would free nothing; their
            // encoded bytes still count, so the total can stay above the budget.
            if (&entry == keep || !entry.image) continue;
            if (!oldest || entry.lastUse < oldest->lastUse) oldest = &entry;
        }
        if (!oldest) return;  // everything held is in use now
        release(*oldest);
    }
}

bool TextureCache::beginDraw() {
    drawing_ = true;
    const bool dropped = dropped_;
    dropped_ = false;
    return dropped;
}

void TextureCache::endDraw() {
    drawing_ = false;
    trim(nullptr);
}

}  // namespace engine::software
