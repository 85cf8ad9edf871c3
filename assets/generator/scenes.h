// Where the game places the girl's layers in each scene (design coordinates, sprite centres),
// and where her face sits there. One table per scene: the pictures are drawn from it so that
// each layer lines up when the game centres it at its position, and the contact sheet
// composes the scenes from the same table.
#pragma once

#include <string>
#include <vector>

#include "assets/generator/figure.h"

namespace gen {

struct Layer {
    std::string file;
    Point at;
    bool mirrored = false;
};

// The faces of the spa and makeup close-ups. The spa brows follow the stray hairs the game
// places over them.
Head spaHead();
Head makeupHead();

// The spa character layer, back to front, with the dirt, dark circles, pimples and stray
// hairs of a fresh visit.
std::vector<Layer> spaLayers();
// The stray hairs over each brow (screen-left then screen-right, six each).
std::vector<Point> strayHairPoints(int side);
std::vector<Point> pimplePoints();

// The makeup face with one item of every category (0: the scene's default look) .
std::vector<Layer> makeupLayers(int item);
// The dress-up figure, back to front, with every category at `item` (0: defaults).
std::vector<Layer> dressupLayers(int item);

// The position of `file` in `layers` (its unmirrored use); throws std::logic_error when it is not there.
Point placeOf(const std::vector<Layer>& layers, const std::string& file);

}  // namespace gen
