// A picture of the scenes composed from a built pack, for checking by eye that the layers
// line up: the spa, makeup and dress-up characters with and without items, and the title.
#pragma once

#include <filesystem>

namespace gen {

// Reads the pictures from `pack` and writes the sheet to `out`, each scene `scale` times its
// 768 x 1024 size; `only` > 0 writes that scene (1-based) alone. Throws std::runtime_error
// naming a picture that is missing or unreadable, or for a scene number out of range.
void writeContactSheet(const std::filesystem::path& pack, const std::filesystem::path& out, double scale,
                       int only = 0);

}  // namespace gen
