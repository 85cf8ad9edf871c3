// Decoded images by the name the game gives them: asset files decoded on first use and images
// registered from PNG or TIFF bytes, held within one memory budget. When the decoded pixels
// pass the budget, the images used least recently are dropped and decoded again when next
// asked for (a registered image from the bytes it keeps, an asset from its file); a name that
// failed to load is remembered (and reported once) so it is not decoded again. Main thread only.
// Pointers: between beginDraw() and endDraw() every pointer handed out stays valid until
// endDraw(); otherwise until the next call that may decode (get, add, addTiff) or the cache dies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/canvas.h"

namespace engine::software {

class TextureCache {
public:
    // Decoded pixels the cache keeps at most, beyond the images in use by the current draw:
    // about three times the game's whole pack decoded.
    static constexpr size_t kDefaultBudgetBytes = size_t(256) << 20;
    // An image file larger than this is refused unread (with a log line naming it).
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;

    explicit TextureCache(size_t budgetBytes = kDefaultBudgetBytes) : budget_(budgetBytes) {}

    // The decoded image named `file`, loading it through the asset directory on first use (and
    // again after it was dropped). nullptr when the file is missing or unreadable (reported
    // through reportMissingAsset). With `opaque`, also says whether every pixel of it is fully
    // opaque.
    const Canvas* get(const std::string& file, bool* opaque = nullptr);
    // The image's size in pixels, known without decoding it again once it has been decoded.
    std::optional<std::pair<int, int>> size(const std::string& file);

    // Decodes `png` and stores it under `name`, replacing what was there; the bytes are kept
    // to decode it again after it is dropped. False (and nothing changed) when they do not decode.
    bool add(const std::string& name, const std::vector<uint8_t>& png);
    // The same for TIFF bytes; `error` receives libtiff's reason when they do not decode.
    bool addTiff(const std::string& name, const std::vector<uint8_t>& tiff, std::string* error);

    // Brackets one draw. Nothing is dropped during a draw, so its images stay put and no
    // address is reused within it; endDraw() drops what passes the budget. beginDraw() returns
    // whether any image was dropped since the previous draw began: whatever was derived from
    // an image's pixel address (resampled brushes) must then be forgotten, as a new image may
    // now lie at that address.
    bool beginDraw();
    void endDraw();

    // Bytes held now: decoded pixels and kept encoded bytes.
    size_t heldBytes() const { return held_; }

private:
    enum class Source { File, Png, Tiff };
    struct Entry {
        Source source = Source::File;
        std::optional<Canvas> image;  // absent when dropped or when loading failed
        std::vector<uint8_t> bytes;   // a registered image's encoded bytes
        bool failed = false;          // the file did not load: not tried again
        bool opaque = false;
        int width = 0, height = 0;
        uint64_t lastUse = 0;  // tick of the last get()
    };

    bool addEncoded(const std::string& name, Source source, const std::vector<uint8_t>& bytes,
                    std::string* error);
    // Decodes the entry's pixels from its file or bytes; false when they do not decode.
    bool decode(const std::string& name, Entry& entry, std::string* error);
    void store(Entry& entry, std::optional<Canvas> image);
    void release(Entry& entry);
    // Drops the least recently used images other than `keep` until what is held fits the budget.
    void trim(const Entry* keep);
    static size_t bytesOf(const Entry& entry);

    size_t budget_;
    size_t held_ = 0;
    uint64_t tick_ = 0;
    bool drawing_ = false;
    bool dropped_ = false;
    std::unordered_map<std::string, Entry> images_;
};

}  // namespace engine::software
