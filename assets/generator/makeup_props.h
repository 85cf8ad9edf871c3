// The eight makeup tools of the makeup scene's tool bar, also shown on the selection card.
#pragma once

#include "assets/generator/canvas.h"

namespace gen {

// Tool 1..8 (eye colour, eye shadow, lashes, blush, lips, earrings, necklace, hair), drawn
// about 130 x 130 around (0, 0).
void drawMakeupTool(cairo_t* cr, int tool);

}  // namespace gen
