// Fixed design positions of the spa scene (768 x 1024 portrait design): the face details, the
// water drops, the coverage markers and the points the tools aim at.
#pragma once

#include <array>
#include <cstddef>

#include "engine/core/types.h"

namespace spa {

using engine::Vec2;

inline constexpr std::array<Vec2, 6> kPimplePoints = {
    {{363, 695}, {431, 664}, {315, 481}, {408, 384}, {472, 513}, {531, 469}}};
inline constexpr std::array<Vec2, 6> kLeftHairPoints = {
    {{363, 642}, {348, 650}, {330, 657}, {310, 656}, {290, 656}, {276, 650}}};
inline constexpr std::array<Vec2, 6> kRightHairPoints = {
    {{441, 644}, {457, 654}, {475, 663}, {500, 661}, {524, 661}, {534, 656}}};

inline constexpr std::array<Vec2, 10> kWaterDropPoints = {{{491, 431},
                                                           {345, 693},
                                                           {274, 509},
                                                           {534, 510},
                                                           {342, 496},
                                                           {402, 640},
                                                           {448, 717},
                                                           {317, 429},
                                                           {469, 519},
                                                           {408, 382}}};

// Coverage markers: two rows along the forehead, the bridge of the nose, the eye line, both
// cheeks and around the chin.
inline constexpr auto kHiddenPoints = std::to_array<Vec2>({
    {283, 682}, {316, 706}, {350, 722}, {388, 724}, {427, 721}, {463, 713}, {498, 704}, {334, 674},
    {373, 688}, {413, 686}, {451, 676}, {386, 652}, {403, 616}, {523, 680}, {400, 580}, {400, 543},
    {400, 513}, {263, 539}, {294, 530}, {328, 530}, {361, 532}, {445, 535}, {477, 532}, {510, 533},
    {541, 542}, {544, 506}, {529, 471}, {509, 501}, {475, 494}, {507, 448}, {480, 459}, {449, 485},
    {487, 416}, {465, 398}, {440, 382}, {405, 380}, {372, 387}, {345, 407}, {324, 431}, {304, 452},
    {279, 482}, {277, 509}, {311, 502}, {350, 502}, {417, 646}, {327, 469}, {362, 472},
});
inline constexpr size_t kHiddenPointCount = kHiddenPoints.size();

// Where the cucumber slices rest, and the eye points of the eye masks.
inline constexpr std::array<Vec2, 2> kCucumberHomeTargets = {{{306, 568}, {507, 573}}};
// The eye points: where the eye masks settle and the dark-circle remover's eye zones sit.
inline constexpr Vec2 kLeftEyeZone{307, 542};
inline constexpr Vec2 kRightEyeZone{507, 544};

// Bursts that are not at a node: both eye masks done, all hairs plucked.
inline constexpr Vec2 kEyeMasksDoneBurst{391, 531};
inline constexpr Vec2 kHairsDoneBurst{389, 607};

}  // namespace spa
