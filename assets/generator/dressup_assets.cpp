// The dress-up scene: the full figure and her separate layers, the makeup carried over from
// the makeup activity, every dress, pair of shoes, hair style, necklace and pair of earrings
// as worn and as a numbered thumbnail, and the category buttons and panels.
#include <string>

#include "assets/generator/figure.h"
#include "assets/generator/item_views.h"
#include "assets/generator/pack.h"
#include "assets/generator/scenes.h"
#include "assets/generator/ui.h"

namespace gen {

namespace {

// The scene's strips show 720 points of their thumbnails: six whole ones of this size, which
// also keeps the strip's middle (70 in) well inside the panel.
constexpr double kThumbnail = 120;

std::string numbered(const std::string& prefix, int n) {
    return prefix + std::to_string(n) + ".png";
}

// Paints back to front in scene coordinates: wall, floor, floorboards, curtains, spotlight,
// sparkles. Later steps cover earlier ones, so the order matters.
void boutiqueBackground(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 768, 1024);
    linearSource(cr, {0, 1024}, {0, 0}, {{0, hex(0xf4e0ff)}, {1, hex(0xe0c0f4)}});
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, 768, 190);
    linearSource(cr, {0, 190}, {0, 0}, {{0, hex(0xd8a878)}, {1, hex(0xb07a50)}});
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
        cairo_move_to(cr, i * 110.0, 190);
        cairo_line_to(cr, i * 140.0 - 100, 0);
        strokeWith(cr, hex(0x8a5a30, 0.4), 3);
    }
    // Curtains at both sides and a spotlight on the stage.
    for (int side : kSides) {
        const double x = side < 0 ? 0 : 768;
        for (int k = 0; k < 4; ++k) {
            // Folds step inwards from each edge: x 30, 66, 102, 138 on the left and 738, 702, 666,
            // 630 on the right. Odd folds are lighter, so neighbours stay distinct where they
            // overlap.
            const double fold = x - side * (30 + 36.0 * k);
            ellipsePath(cr, {fold, 620}, 30, 420);
            fillWith(cr, hex(0xd04a8a).shade(k % 2 ? 0.15 : -0.05));
        }
    }
    // The radial fade is filled through a flat ellipse, so the light lies on the floor as a pool
    // instead of a full disc.
    radialSource(cr, {384, 200}, 300, {{0, hex(0xffffff, 0.55)}, {1, hex(0xffffff, 0)}});
    ellipsePath(cr, {384, 170}, 300, 70);
    cairo_fill(cr);
    sparkles(cr, {384, 700}, 600, 600, 30, hex(0xffffff, 0.7), 301, 7);
}

}  // namespace

// Only registers recipes; the drawing happens later, when the pack is run. The recipes therefore
// capture the figure, head and table entries by value, since the locals here are gone by then.
void addDressupAssets(Pack& pack) {
    const Figure f = dressupFigure();
    const Head h = f.head;
    // Layer positions with the default look and with item 1 in each category; placeOf finds a
    // picture's centre in them by file name.
    const std::vector<Layer> base = dressupLayers(0), items = dressupLayers(1);
    // Captures by reference, which works because it is called only while this function runs, never
    // from inside a recipe.
    auto at = [&](const std::string& file) { return placeOf(base, file); };

    // Centring a 768 x 1024 image on (384, 512) puts the scene's origin at the image's bottom left
    // corner, so the background can use scene coordinates directly.
    pack.image("dressup_bg.png", {{384, 512}, 768, 1024, 0, boutiqueBackground});
    pack.image("dressup_character_1.png",
               placedAt(at("dressup_character_1.png"), [f](cairo_t* cr) { drawFigureBody(cr, f); }));
    pack.image("dressup_character_eyebrow.png",
               placedAt(at("dressup_character_eyebrow.png"), [h](cairo_t* cr) { drawBrows(cr, h); }));
    pack.image("dressup_character_eyeback.png",
               placedAt(at("dressup_character_eyeback.png"), [h](cairo_t* cr) { drawEyeWhites(cr, h); }));
    pack.image("dressup_eyeball.png",
               placedAt(at("dressup_eyeball.png"), [h](cairo_t* cr) { drawIrises(cr, h, 0); }));
    pack.image("dressup_Default_hair.png",
               placedAt(at("dressup_Default_hair.png"), [h](cairo_t* cr) { drawHair(cr, h, 0); }));
    pack.image("dressup_lip.png", placedAt(at("dressup_lip.png"), [h](cairo_t* cr) { drawLips(cr, h, 0); }));
    pack.image("dressup_Default_dress.png",
               placedAt(at("dressup_Default_dress.png"), [f](cairo_t* cr) { drawDress(cr, f, 0); }));
    // The default lashes have no number; the numbered lash pictures 1 to 10 come from the carried
    // makeup below.
    pack.image("dressup_use_eyelash.png",
               placedAt(at("dressup_use_eyelash.png"), [h](cairo_t* cr) { drawLashes(cr, h, 0); }));
    pack.image("dressup_panel.png", {{0, 0}, 150, 800, 0, [](cairo_t* cr) {
                                         glossyPanel(cr, {0, 0}, 146, 796, 40, hex(0xb07ae8));
                                     }});

    // Category c (1..5): button picture, thumbnail and worn-item names, the worn item's
    // drawing.
    struct Worn {
        const char* thumb;
        const char* use;
        Category category;
        std::function<void(cairo_t*, int)> draw;
    };
    // The position in this table fixes the button number: entry 0 becomes panelimage_1.png (dress)
    // and entry 4 panelimage_5.png (earrings). Reordering it would put the wrong pictures on the
    // buttons. The mixed capitals in the names are significant, as names must match the manifest
    // exactly.
    const Worn worn[5] = {
        {"dressup_panel_dress_", "dressup_use_Dress_", Category::Dress,
         [f](cairo_t* cr, int k) { drawDress(cr, f, k); }},
        {"dressup_panel_shoes_", "dressup_use_shoes_", Category::Shoes,
         [f](cairo_t* cr, int k) { drawShoes(cr, f, k); }},
        {"dressup_panel_hair_", "dressup_use_Hair_", Category::Hair,
         [h](cairo_t* cr, int k) { drawHair(cr, h, k); }},
        {"dressup_panel_necklash_", "dressup_use_necklash_", Category::Necklace,
         [h](cairo_t* cr, int k) { drawNecklace(cr, h, k); }},
        {"dressup_panel_earring_", "dressup_use_earring_", Category::Earrings,
         [h](cairo_t* cr, int k) { drawEarrings(cr, h, k); }},
    };
    for (int c = 1; c <= 5; ++c) {
        const Worn& w = worn[c - 1];
        // Capturing w, a reference, by value copies the whole entry, so the recipe doesn't depend
        // on the table.
        pack.image(numbered("panelimage_", c), roundButton(120, hex(0xff8ac0), [w](cairo_t* cr) {
                       circlePath(cr, {0, 0}, 46);
                       fillWith(cr, hex(0xffffff, 0.85));
                       cairo_save(cr);
                       // Item views are centred at (0, 6); moving down by 6 centres the item on
                       // the white disc.
                       cairo_translate(cr, 0, -6);
                       drawItemView(cr, w.category, 1);
                       cairo_restore(cr);
                   }));
        // Item 1's place serves all ten items. Each image is centred on this point however large
        // its drawing is, so the game can swap item pictures without moving the sprite.
        const Point use = placeOf(items, numbered(w.use, 1));
        for (int k = 1; k <= 10; ++k) {
            pack.image(numbered(w.use, k), placedAt(use, [w, k](cairo_t* cr) { w.draw(cr, k); }));
            pack.image(numbered(w.thumb, k),
                       thumbnail(
                           k, itemColour(w.category, k).shade(-0.15),
                           [w, k](cairo_t* cr) { drawItemView(cr, w.category, k); }, kThumbnail, kThumbnail));
        }
    }

    // The makeup from the makeup activity, numbered as there.
    struct Carried {
        const char* prefix;
        std::function<void(cairo_t*, int)> draw;
    };
    const Carried carried[] = {
        {"dressup_use_eyeball_", [h](cairo_t* cr, int k) { drawIrises(cr, h, k); }},
        {"dressup_use_eyeshadow_", [h](cairo_t* cr, int k) { drawEyeShadow(cr, h, k); }},
        {"dressup_use_eyelash_", [h](cairo_t* cr, int k) { drawLashes(cr, h, k); }},
        {"dressup_use_lips_", [h](cairo_t* cr, int k) { drawLips(cr, h, k); }},
        {"dressup_use_blush_", [h](cairo_t* cr, int k) { drawBlush(cr, h, k); }},
    };
    for (const Carried& m : carried) {
        // As with the worn items, one centre is shared by all ten pictures of a kind, and the item
        // number picks the same look as in the makeup scene.
        const Point p = placeOf(items, numbered(m.prefix, 1));
        for (int k = 1; k <= 10; ++k) {
            pack.image(numbered(m.prefix, k), placedAt(p, [m, k](cairo_t* cr) { m.draw(cr, k); }));
        }
    }
}

}  // namespace gen
