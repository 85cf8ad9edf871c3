/*
 * Builds the layer tables of three scenes and the face placements of the two close-ups, each as a
 * fresh value on every call. The spa hair points feed two results: spaHead derives its brows from
 * them and spaLayers puts the hair sprites on them, so moving a point moves both. Tables list
 * layers in drawing order, back to front, and placeOf searches one by file name. Nothing is stored
 * between calls, so their order does not matter.
 */
#include "assets/generator/scenes.h"

#include <stdexcept>

namespace gen {

namespace {

// Replaces the first "%d" only, and the format must contain one: "EyeBro_Cut_L%d.png" with 3
// becomes "EyeBro_Cut_L3.png".
std::string numbered(const std::string& format, int n) {
    const size_t at = format.find("%d");
    return format.substr(0, at) + std::to_string(n) + format.substr(at + 2);
}

// A brow line running under the stray hairs, from the inner end out.
std::vector<Point> browUnder(const std::vector<Point>& hairs, Point outerEnd) {
    std::vector<Point> line;
    // With y growing upward, the brow runs 8 units below the hairs: (363, 642) gives (363, 634).
    // The hair order is kept, so the hairs must be listed from the nose outwards.
    for (const Point& p : hairs) line.push_back({p.x, p.y - 8});
    line.push_back(outerEnd);
    return line;
}

}  // namespace

std::vector<Point> strayHairPoints(int side) {
    // Both lists need exactly six points, as spaLayers reads indexes 0 to 5 without checking.
    if (side < 0) return {{363, 642}, {348, 650}, {330, 657}, {310, 656}, {290, 656}, {276, 650}};
    return {{441, 644}, {457, 654}, {475, 663}, {500, 661}, {524, 661}, {534, 656}};
}

std::vector<Point> pimplePoints() {
    return {{363, 695}, {431, 664}, {315, 481}, {408, 384}, {472, 513}, {531, 469}};
}

Head spaHead() {
    Head h;
    h.centre = {404, 560};
    h.s = 1;
    h.brows[0] = browUnder(strayHairPoints(-1), {258, 632});
    h.brows[1] = browUnder(strayHairPoints(1), {548, 638});
    return h;
}

Head makeupHead() {
    // Offset from the spa face exactly as the shared eye-white picture is placed in the two
    // scenes ((408, 586) there, (395, 575) here), so its whites fill both faces' eyes.
    Head h;
    // 13 is 408 - 395 and 11 is 586 - 575, which puts the centre at (391, 549).
    h.centre = {404 - 13, 560 - 11};
    h.s = 1;
    return h;
}

std::vector<Layer> spaLayers() {
    std::vector<Layer> layers{
        {"makeup_eye_white.png", {408, 586}},   {"Spa_Char2_Ball2.png", {404, 586}},
        {"spa_body.png", {385, 512}},           {"Char_Mask_Durt.png", {405, 567}},
        {"Spa_Char1_Brow2.png", {402, 639}},    {"Char_Black_CircleL.png", {307, 563}, true},
        {"Char_Black_CircleL.png", {499, 563}}, {"Spa_Char2_Lash2.png", {407, 592}},
        {"Char_DirtR.png", {504, 562}},         {"Char_DirtL.png", {302, 559}},
        {"Char_DirtNose.png", {409, 495}},
    };
    const std::vector<Point> pimples = pimplePoints(), left = strayHairPoints(-1), right = strayHairPoints(1);
    // Adds 18 layers in front of the 11 above. Indexes start at 0 but file numbers at 1, so
    // left[0] belongs to EyeBro_Cut_L1.png.
    for (int i = 0; i < 6; ++i) {
        layers.push_back({"Character_pimpal.png", pimples[size_t(i)]});
        layers.push_back({numbered("EyeBro_Cut_L%d.png", i + 1), left[size_t(i)]});
        layers.push_back({numbered("EyeBro_Cut_R%d.png", i + 1), right[size_t(i)]});
    }
    return layers;
}

std::vector<Layer> makeupLayers(int item) {
    // Item 3 in category 2 gives "Mackup_2_3.png"; item 0 gives the fallback.
    auto pick = [&](const std::string& fallback, int category) {
        return item > 0 ? "Mackup_" + std::to_string(category) + "_" + std::to_string(item) + ".png"
                        : fallback;
    };
    std::vector<Layer> layers{
        {"makeup_eye_white.png", {395, 575}},
        {pick("makeup_eyeball.png", 0), {398, 574}},
        {"makeup_character.png", {378, 501}},
    };
    // Categories 1, 3, 5 and 6 have no default picture, so item 0 leaves their layers out, and the
    // empty fallback is never used.
    if (item > 0) layers.push_back({pick("", 1), {400, 597}});
    layers.push_back({"makeup_eyelinear.png", {397, 580}});
    layers.push_back({pick("makeup_eyelash.png", 2), {398, 585}});
    if (item > 0) layers.push_back({pick("", 3), {409, 473}});
    layers.push_back({pick("Mackup_4_11.png", 4), {400, 423}});
    if (item > 0) layers.push_back({pick("", 6), {410, 137}});
    layers.push_back({"makeup_eyebrow.png", {402, 627}});
    layers.push_back({pick("Mackup_7_11.png", 7), {379, 503}});
    if (item > 0) layers.push_back({pick("", 5), {400, 465}});
    return layers;
}

std::vector<Layer> dressupLayers(int item) {
    auto pick = [&](const std::string& format, const std::string& fallback) {
        return item > 0 ? numbered(format, item) : fallback;
    };
    // Sorted by the scene's z order; equal z keeps the order the scene adds them.
    std::vector<Layer> layers{
        {"dressup_character_eyeback.png", {388.99, 877.4}},
        {pick("dressup_use_eyeball_%d.png", "dressup_eyeball.png"), {388.99, 876.4}},
        {"dressup_character_1.png", {385, 519}},
        {pick("dressup_use_lips_%d.png", "dressup_lip.png"), {387.99, 836.47}},
    };
    // Shoes, eyeshadow, necklace and earrings have no default: item 0 gives 9 layers, a positive
    // item 13.
    if (item > 0) layers.push_back({numbered("dressup_use_shoes_%d.png", item), {429.92, 127.63}});
    layers.push_back({"dressup_character_eyebrow.png", {389.99, 888.38}});
    layers.push_back({pick("dressup_use_Dress_%d.png", "dressup_Default_dress.png"), {393, 434}});
    if (item > 0) layers.push_back({numbered("dressup_use_eyeshadow_%d.png", item), {387.99, 880.39}});
    if (item > 0) layers.push_back({numbered("dressup_use_necklash_%d.png", item), {391.99, 758.59}});
    layers.push_back({pick("dressup_use_eyelash_%d.png", "dressup_use_eyelash.png"), {387.99, 878.4}});
    layers.push_back({pick("dressup_use_blush_%d.png", "dressup_use_blush_1.png"), {386, 845.45}});
    layers.push_back({pick("dressup_use_Hair_%d.png", "dressup_Default_hair.png"), {387, 849.44}});
    if (item > 0) layers.push_back({numbered("dressup_use_earring_%d.png", item), {388.99, 845.45}});
    return layers;
}

Point placeOf(const std::vector<Layer>& layers, const std::string& file) {
    for (const Layer& l : layers) {
        // The first unmirrored match wins. The mirrored dark circle comes first in the spa table
        // and is passed over, giving (499, 563).
        if (l.file == file && !l.mirrored) return l.at;
    }
    throw std::logic_error("no layer " + file);
}

}  // namespace gen
