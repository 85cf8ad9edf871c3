// The look of every numbered item: one colour table per category, shared by the pictures of
// the item worn, its thumbnail and its dress-up counterpart.
#pragma once

#include "assets/generator/canvas.h"

namespace gen {

enum class Category { Iris, Shadow, Lashes, Blush, Lips, Earrings, Necklace, Hair, Dress, Shoes };

// The main colour of item 1..10 of a category; item 0 is the default look.
Rgba itemColour(Category category, int item);

}  // namespace gen
