// The eight makeup categories (eye colour, eye shadow, lashes, blush, lips, earrings,
// necklace, hair) as one table: the key each is stored under, the sprite's look and place on
// the face, and whether the dress-up scene shares the choice. Constant data, no ownership.
#pragma once

#include <array>
#include <string>

namespace makeup {

inline constexpr int kCategoryCount = 8;
inline constexpr int kItemsPerCategory = 10;
inline constexpr int kPageCount = 4;

struct Category {
    const char* key;         // name of the face sprite and key in mackup_values
    const char* startImage;  // the look with nothing chosen
    bool startsVisible;      // false: the sprite shows only while an item of it is on
    float x, y;              // design position on the face
    bool sharedWithDressUp;  // the choice is written under the same key of dreesup_values
};

inline constexpr std::array<Category, kCategoryCount> kCategories = {{
    {"EyeBall", "makeup_eyeball.png", true, 398, 574, false},
    {"EyeShadow", "Mackup_1_1.png", false, 400, 597, false},
    {"EyeLash", "makeup_eyelash.png", true, 398, 585, false},
    {"Blush", "Mackup_3_10.png", false, 409, 473, false},
    {"Lips", "Mackup_4_11.png", true, 400, 423, false},
    {"Earring", "Mackup_5_1.png", false, 400, 465, true},
    {"Necklash", "Mackup_6_1.png", false, 410, 137, true},
    {"Hair", "Mackup_7_11.png", true, 379, 503, true},
}};

// The image of item number `number` (1..10) of category `category` put on the face.
std::string appliedImage(int category, int number);
// The strip thumbnail of item `item` (0..9) of category `category`.
std::string thumbnailImage(int category, int item);
// The tool that chooses category `category`.
std::string toolImage(int category);

}  // namespace makeup
