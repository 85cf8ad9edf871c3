#include "makeup/makeup_categories.h"

#include "engine/core/log.h"

namespace makeup {

// The applied images are spelled "Mackup_", the thumbnails and tools "Makeup_": both as the
// asset files are named.
std::string appliedImage(int category, int number) {
    return engine::format("Mackup_%d_%d.png", category, number);
}

std::string thumbnailImage(int category, int item) {
    return engine::format("Makeup_Thumb_%d_%d.png", category + 1, item + 1);
}

std::string toolImage(int category) {
    return engine::format("Makeup_tool_%d.png", category + 1);
}

}  // namespace makeup
