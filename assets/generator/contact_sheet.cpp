/*
 * Builds scenes as lists of layers, paints them into a grid of 768 x 1024 cells on one surface and
 * writes that as a PNG. A list's order is its paint order, back to front, so a layer's place in
 * the list decides what it covers. Layer positions are y-up design points, while the sheet is
 * drawn y-down; the conversion happens once, as a layer is painted. The gallery scenes open their
 * pictures while the list of scenes is being built, so those files must exist even when a
 * different scene is asked for.
 */
#include "assets/generator/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/generator/canvas.h"
#include "assets/generator/scenes.h"

namespace gen {

namespace {

// The size of a scene in design units; kH also turns a y-up height into a y-down one.
constexpr double kW = 768, kH = 1024;

// Cairo reports a missing or damaged file through the status of the surface it returns, not
// through a null pointer, so the status is checked before the picture is used.
Surface load(const std::filesystem::path& pack, const std::string& file) {
    Surface s(cairo_image_surface_create_from_png((pack / file).c_str()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error((pack / file).string() + ": " +
                                 cairo_status_to_string(cairo_surface_status(s.get())));
    }
    return s;
}

// Draws `file` centred at the design point `at` (y up) on a y-down scene canvas.
void place(cairo_t* cr, const std::filesystem::path& pack, const Layer& layer) {
    Surface s = load(pack, layer.file);
    const double w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
    cairo_save(cr);
    // Only the position is flipped, not the axes, so pictures stay upright: a layer at y = 85
    // lands at 1024 - 85 = 939 from the top.
    cairo_translate(cr, layer.at.x, kH - layer.at.y);
    // Mirroring comes after the move, so the picture flips about its own centre and stays in place
    // instead of jumping across the scene.
    if (layer.mirrored) cairo_scale(cr, -1, 1);
    // The origin is now the layer's point, so an offset of half the size centres the picture on
    // it; a 150 wide picture spans -75 to 75.
    cairo_set_source_surface(cr, s.get(), -w / 2, -h / 2);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Takes `layers` by value, so the caller's list is left as it was; the background goes first to
// lie beneath the rest, and `over` goes last to lie on top.
std::vector<Layer> withBackground(const std::string& background, std::vector<Layer> layers,
                                  std::vector<Layer> over = {}) {
    layers.insert(layers.begin(), {background, {384, 512}});
    layers.insert(layers.end(), over.begin(), over.end());
    return layers;
}

// The named pictures side by side in rows, each at its own size, on a neutral ground.
std::vector<Layer> gallery(const std::filesystem::path& pack, const std::vector<std::string>& files) {
    std::vector<Layer> layers;
    // `x` is the left edge of the next picture and `top` the upper edge of the current row, in
    // y-up units with a border of 8, so the first row starts at 1016.
    double x = 8, top = kH - 8, rowHeight = 0;
    for (const std::string& file : files) {
        // Loaded here for its size alone; place() loads it again to paint it.
        Surface s = load(pack, file);
        const double w = cairo_image_surface_get_width(s.get()), h = cairo_image_surface_get_height(s.get());
        // A picture that would pass x = 760 starts a new row below the tallest one of the row so
        // far. With 300 wide pictures, the first two start at 8 and 316; the third would run from
        // 624 to 924, so it wraps. The rows have to fit in the height of a scene, because the
        // cell's clip cuts off what lies below it.
        if (x + w > kW - 8) {
            x = 8;
            top -= rowHeight + 8;
            rowHeight = 0;
        }
        // A layer is placed by its centre, so half the size is added to the left edge and taken
        // from the top edge.
        layers.push_back({file, {x + w / 2, top - h / 2}});
        x += w + 8;
        rowHeight = std::max(rowHeight, h);
    }
    return layers;
}

}  // namespace

void writeContactSheet(const std::filesystem::path& pack, const std::filesystem::path& out, double scale,
                       int only) {
    const std::vector<Layer> spaTools{{"Spa_tool_panel.png", {383, 85}}, {"Panal_Soap_Fill.png", {180, 115}},
                                      {"Panal_towel.png", {416, 120}},   {"Panal_shower.png", {600, 135}},
                                      {"btn_next.png", {720, 80}},       {"btn_previous.png", {48, 80}}};
    std::vector<Layer> spaMasked = spaLayers();
    spaMasked.push_back({"Char_Green_Pink2.png", {406, 568}});
    // The same eye mask picture serves both eyes; the third value mirrors it for this one.
    spaMasked.push_back({"Panal_EyeMask_L.png", {307, 542}, true});
    spaMasked.push_back({"Panal_EyeMask_L.png", {507, 544}});
    const std::vector<Layer> spaBlink{{"character_eye_blink_1.png", {403, 584}},
                                      {"Panal_Kukamber_L.png", {507, 573}},
                                      {"Use_shower.png", {560, 300}}};
    const std::vector<Layer> makeupFrame{
        {"makeup_tool_panel.png", {383, 69}}, {"makeup_side_panel.png", {690, 580}},
        {"Makeup_tool_1.png", {254, 106}},    {"Makeup_tool_2.png", {523, 167}},
        {"Makeup_Thumb_5_3.png", {690, 820}}, {"Makeup_Thumb_5_4.png", {690, 720}},
        {"btn_next.png", {714, 110}},         {"btn_previous.png", {55, 110}}};
    const std::vector<Layer> dressupFrame{
        {"dressup_panel.png", {686, 471}},         {"panelimage_1.png", {80, 760}},
        {"panelimage_2.png", {80, 606}},           {"panelimage_3.png", {80, 454}},
        {"panelimage_4.png", {80, 305}},           {"panelimage_5.png", {80, 160}},
        {"dressup_panel_dress_1.png", {690, 780}}, {"dressup_panel_dress_2.png", {690, 680}}};
    const std::vector<Layer> title{{"bg_main.png", {384, 512}},
                                   {"Main_Rays.png", {398.98, 929.31}},
                                   {"title.png", {386, 894}},
                                   {"Character_blink_2.png", {371.02, 394.19}},
                                   {"Play_main_screen.png", {623.61, 424.14}},
                                   {"Main_Star_Bt.png", {718.45, 968.25}},
                                   {"Speaker_On.png", {59.53, 963.26}},
                                   {"more_button.png", {59.53, 858}}};
    std::vector<Layer> titleBlink = title;
    // Added last at the character's own position, so it covers the eyes of the picture beneath.
    titleBlink.push_back({"Character_2_EB.png", {371.02, 394.19}});
    // The order here is the numbering that `only` refers to, so a scene inserted in the middle
    // renumbers those after it.
    std::vector<std::vector<Layer>> scenes{
        withBackground("Spa_BG_1.png", spaLayers(), spaTools),
        withBackground("Spa_BG_1.png", spaMasked, spaBlink),
        withBackground("makeup_bg.png", makeupLayers(0), makeupFrame),
        withBackground("makeup_bg.png", makeupLayers(3), makeupFrame),
        withBackground("dressup_bg.png", dressupLayers(0), dressupFrame),
        withBackground("dressup_bg.png", dressupLayers(4), dressupFrame),
        withBackground("dressup_bg.png", dressupLayers(8), dressupFrame),
        title,
        titleBlink,
        {{"level_screen_bg.png", {384, 512}},
         {"light.png", {384, 512}},
         {"level_1.png", {384, 512}},
         {"btn_previous.png", {55, 512}},
         {"btn_next.png", {717, 512}},
         {"Home.png", {72, 954}}},
        gallery(pack, {"Panal_Soap_Fill.png", "Panal_Soap_Empty.png", "Panal_Soap.png", "Panal_towel.png",
                       "Use_towel.png", "Panal_shower.png", "Use_shower.png", "Panal_Pink_mask.png",
                       "Panal_Pink_Stick.png", "Panal_Blue_Cream.png", "Panal_Blue_Stick.png"}),
        gallery(pack,
                {"panel_dark_plate.png", "Panal_EyeMask_L.png", "Panal_PimpleRemover.png",
                 "Use_Pimple_Remover.png", "Panal_steamer.png", "Use_steamer.png", "Panal_Eyebro_Cliper.png",
                 "Use_EyeClipper2_1.png", "Use_EyeClipper2_2.png", "Panal_BlackCircle_Remover.png",
                 "Panal_Powder.png", "use_sprey.png", "Panal_plate.png", "Panal_Kukamber_L.png",
                 "Water_Drop.png", "Character_pimpal.png", "HInt_arrow.png", "CloseNormal.png"}),
        gallery(pack, {"level_2.png", "level_3.png", "Makeup_tool_1.png", "Makeup_tool_2.png",
                       "Makeup_tool_3.png", "Makeup_tool_4.png", "Makeup_tool_5.png", "Makeup_tool_6.png",
                       "Makeup_tool_7.png", "Makeup_tool_8.png", "setting.png", "share.png", "Menu.png",
                       "Speaker_OFF.png", "Progress_back.png", "Progress_bar.png"}),
        gallery(pack, {"Makeup_Thumb_1_1.png",
                       "Makeup_Thumb_1_2.png",
                       "Makeup_Thumb_2_1.png",
                       "Makeup_Thumb_2_2.png",
                       "Makeup_Thumb_3_2.png",
                       "Makeup_Thumb_3_3.png",
                       "Makeup_Thumb_4_1.png",
                       "Makeup_Thumb_4_9.png",
                       "Makeup_Thumb_5_1.png",
                       "Makeup_Thumb_5_10.png",
                       "Makeup_Thumb_6_1.png",
                       "Makeup_Thumb_6_7.png",
                       "Makeup_Thumb_7_2.png",
                       "Makeup_Thumb_7_8.png",
                       "Makeup_Thumb_8_5.png",
                       "Makeup_Thumb_8_7.png",
                       "dressup_panel_dress_3.png",
                       "dressup_panel_dress_10.png",
                       "dressup_panel_shoes_3.png",
                       "dressup_panel_shoes_5.png",
                       "dressup_panel_hair_1.png",
                       "dressup_panel_hair_2.png",
                       "dressup_panel_necklash_2.png",
                       "dressup_panel_earring_9.png",
                       "panelimage_1.png",
                       "panelimage_2.png",
                       "panelimage_3.png",
                       "panelimage_4.png",
                       "panelimage_5.png",
                       "particle_star.png",
                       "particle_heart.png",
                       "particle_drop.png",
                       "particle_circle.png",
                       "particle_smoke.png",
                       "particle_glow.png"}),
    };
    // 0 stands for the whole sheet, and the scene count itself is valid because numbering starts
    // at 1.
    if (only < 0 || only > int(scenes.size())) {
        throw std::runtime_error("scene " + std::to_string(only) + " out of range 1.." +
                                 std::to_string(scenes.size()));
    }
    // The braces copy the chosen scene before the old list is replaced, so the element is not read
    // after it is gone.
    if (only > 0) scenes = {scenes[size_t(only - 1)]};
    // At most five columns, with the row count rounded up: 14 scenes give 5 columns and (14 + 4) /
    // 5 = 3 rows, while a single scene gives a 1 x 1 sheet.
    const int columns = std::min(5, int(scenes.size()));
    const int rows = int(scenes.size() + columns - 1) / columns;
    // Rounded up so that a fractional scale does not cut the last pixel row: 3 rows at scale 0.3
    // need 921.6, so 922.
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::ceil(columns * kW * scale)),
                                             int(std::ceil(rows * kH * scale))));
    Context cr(cairo_create(sheet.get()));
    for (size_t i = 0; i < scenes.size(); ++i) {
        cairo_save(cr.get());
        // The move is in sheet pixels, so it has to come before the scaling; scene index 7 goes to
        // column 2, row 1.
        cairo_translate(cr.get(), double(i % columns) * kW * scale, double(i / columns) * kH * scale);
        cairo_scale(cr.get(), scale, scale);
        // Keeps pictures that reach past the scene's edge from spilling into neighbouring cells;
        // the restore below lifts the clip again.
        cairo_rectangle(cr.get(), 0, 0, kW, kH);
        cairo_clip(cr.get());
        cairo_set_source_rgb(cr.get(), 0.78, 0.86, 0.8);
        cairo_paint(cr.get());
        for (const Layer& layer : scenes[i]) place(cr.get(), pack, layer);
        cairo_restore(cr.get());
    }
    // The context is released first, so drawing on the sheet is over when it is written.
    cr.reset();
    writePng(sheet.get(), out);
}

}  // namespace gen
