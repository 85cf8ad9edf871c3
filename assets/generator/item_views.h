// How an item looks on its thumbnail or category button: the item itself, close up, drawn
// into the box of about 84 x 84 centred at (0, 6) (the thumbnail's content box).
#pragma once

#include "assets/generator/items.h"

namespace gen {

void drawItemView(cairo_t* cr, Category category, int item);

}  // namespace gen
