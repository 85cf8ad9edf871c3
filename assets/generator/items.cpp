/*
 * Answers which main colour an item number has, so that a worn item and its thumbnail can agree.
 * Each category has a table of eleven colours indexed directly by item number, with the default
 * look at index 0. The lookup checks the number, picks the table by category and converts the
 * stored value to a colour. The tables are constants, so lookups share no changing state.
 */
#include "assets/generator/items.h"

#include <array>
#include <stdexcept>

namespace gen {

namespace {

using Table = std::array<unsigned, 11>;  // index 0: the default

// Ten clearly different colours per category, in the order the thumbnails number them.
constexpr Table kIris{0x6b3f1f, 0x7a4a22, 0x2f7fd8, 0x3a9a3a, 0x7d8a96, 0xb07a2a,
                      0x8a4fc8, 0x1aa5a0, 0xe05a9a, 0x24346e, 0xd4a017};
constexpr Table kShadow{0xc79bd0, 0xf06aa8, 0x9b59d0, 0x3f8ee8, 0x4dbb63, 0xe8b830,
                        0xf59a6a, 0x2cc6c0, 0xb8bcc8, 0xa0642c, 0xe84a5f};
// Items 0, 1, 7 and 9 hold the same value, so these lashes cannot be told apart by colour alone. A
// row with fewer than eleven values would still compile, with the missing ones set to zero.
constexpr Table kLashes{0x1c1416, 0x1c1416, 0x120c10, 0x2a1a2a, 0x1f4fb8, 0x6a2ca0,
                        0x5a3418, 0x1c1416, 0x101010, 0x1c1416, 0xd0407a};
constexpr Table kBlush{0xf4a0b0, 0xff8fa8, 0xffb08a, 0xff7a6a, 0xe8708a, 0xe04848,
                       0xc8a0e8, 0xff9a40, 0xb0305a, 0xff6fae, 0xf0c060};
constexpr Table kLips{0xe88a98, 0xd81e32, 0xff6fa8, 0xff7f5a, 0x8a2a6a, 0xff8c1a,
                      0xd8a090, 0x9a3ad8, 0xff2a9a, 0x7a0e1e, 0xd8b040};
constexpr Table kEarrings{0xd4a520, 0xd4a520, 0xf2ede4, 0xe0203c, 0x2f6fe0, 0x20a860,
                          0xff78b4, 0x9040d0, 0xc0c8d4, 0xe02030, 0xf0c830};
constexpr Table kNecklace{0xd4a520, 0xd4a520, 0xf2ede4, 0xc0c8d4, 0xd0102c, 0x2f7fe8,
                          0xff78b4, 0xe05a20, 0x1a1a1a, 0x20a050, 0xb060e0};
constexpr Table kHair{0x7a4522, 0xe8c050, 0x6a3a1a, 0x262024, 0xc8501e, 0xf07ab0,
                      0x6aa8e8, 0xa88ad8, 0xe8e4e0, 0x8a2a1a, 0x38b8a0};
constexpr Table kDress{0x8ec8f0, 0xd8203a, 0xff8ac8, 0xffd23a, 0x8a4ad8, 0x4ac070,
                       0x2f5fb8, 0xff8a3a, 0x20b0b0, 0x2a2a38, 0xff5a8a};
constexpr Table kShoes{0xf0d8c8, 0xff4a8a, 0xd8203a, 0x6a3a1a, 0xff9ac0, 0x2f6fe0,
                       0x30b8d8, 0x9a4ad8, 0xd4a520, 0x2a2a2a, 0x30b070};

// Returns a reference to a constant with static lifetime, so nothing is copied and the result
// stays valid. A new category needs both a table and a case here.
const Table& tableOf(Category c) {
    switch (c) {
        case Category::Iris:
            return kIris;
        case Category::Shadow:
            return kShadow;
        case Category::Lashes:
            return kLashes;
        case Category::Blush:
            return kBlush;
        case Category::Lips:
            return kLips;
        case Category::Earrings:
            return kEarrings;
        case Category::Necklace:
            return kNecklace;
        case Category::Hair:
            return kHair;
        case Category::Dress:
            return kDress;
        case Category::Shoes:
            return kShoes;
    }
    // Reached only by a value that matches none of the enumerators, such as one cast from an
    // integer.
    throw std::logic_error("unknown item category");
}

}  // namespace

Rgba itemColour(Category category, int item) {
    // Must come before the lookup, because operator[] on the array checks nothing and a negative
    // number would turn into a huge index. Both 0 and 10 are valid.
    if (item < 0 || item > 10)
        throw std::out_of_range("item number " + std::to_string(item) + " outside 0..10");
    return hex(tableOf(category)[size_t(item)]);
}

}  // namespace gen
