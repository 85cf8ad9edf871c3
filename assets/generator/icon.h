// The program's icon for the desktop's menus: the girl in her dress-up look, head and
// shoulders, on a rounded pink tile with sparkles. Drawn at any size from one drawing, so each
// size of the icon theme is sharp. The maskable shape fills the whole square, for launchers
// (a web app's home-screen icon) that cut their own outline.
#pragma once

#include <filesystem>

namespace gen {

enum class IconShape { Rounded, Maskable };

// Writes the icon as a `size` x `size` PNG with alpha at `out`. Throws std::runtime_error
// naming the file on failure.
void writeIcon(const std::filesystem::path& out, int size, IconShape shape = IconShape::Rounded);

}  // namespace gen
