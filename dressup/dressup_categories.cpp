// The five dress-up categories, in the order of their buttons (1 dress ... 5 earrings).
#include "dressup/dressupview.h"

// Row order must match the button tags, since tag c reads row c - 1. The keys, spelled as here,
// index the selection maps, so renaming one loses its stored choice. Item 3 under tag 4 stores 3
// as "Necklash" in both maps.
const std::array<dressupview::Category, dressupview::kCategories> dressupview::categories = {{
    {"Dress", "dressup_panel_dress_%d.png", "dressup_use_Dress_%d.png", "dressup_Default_dress.png", false,
     &dressupview::dress_sprite},
    {"Shoes", "dressup_panel_shoes_%d.png", "dressup_use_shoes_%d.png", nullptr, false,
     &dressupview::shoes_sprite},
    {"Hair", "dressup_panel_hair_%d.png", "dressup_use_Hair_%d.png", "dressup_Default_hair.png", true,
     &dressupview::hair_sprite},
    {"Necklash", "dressup_panel_necklash_%d.png", "dressup_use_necklash_%d.png", nullptr, true,
     &dressupview::necklace_sprite},
    {"Earring", "dressup_panel_earring_%d.png", "dressup_use_earring_%d.png", nullptr, true,
     &dressupview::earring_sprite},
}};
