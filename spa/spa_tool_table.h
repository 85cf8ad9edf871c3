// The spa's tools by id, and how each one moves in hand: where the dragged sprite sits from the
// finger, where the working area (the collider) sits from the sprite, the collider's size, the
// rub sound and the brush offset of the painting tools. Constant data; main thread only.
#pragma once

#include <array>
#include <cassert>
#include <optional>

#include "spa/spa_nodes.h"

namespace spa {

// Tool ids as `tool_id` holds them; 0 is no tool.
enum ToolId : int {
    kNoTool = 0,
    kSoap = 1,
    kTowel0 = 2,
    kShower0 = 3,
    kPinkMask = 4,
    kShower1 = 5,
    kTowel1 = 6,
    kBlueCream = 7,
    kShower2 = 8,
    kTowel2 = 9,
    kEyeMaskLeft = 10,
    kEyeMaskRight = 11,
    kPimpleRemover = 12,
    kSteamer = 13,
    kClipper = 14,
    kDarkRemover = 15,
    kPowder = 16,
    kCucumberLeft = 17,
    kCucumberRight = 18,
};
inline constexpr int kToolIdCount = 19;  // ids 0..18

// An offset in design factors: x times sx, y times sy (or times sx where the tool measures
// its height that way).
struct DesignOffset {
    float x = 0.0f;
    float y = 0.0f;
    bool y_by_sx = false;

    engine::Vec2 scaled() const { return {x * sx(), y * (y_by_sx ? sx() : sy())}; }
};

struct RubSound {
    const char* file = nullptr;
    float lock_seconds = 0.0f;  // the sound is not started again before this has passed
};

struct ToolMotion {
    DesignOffset pick_hand{};                     // the hand sprite from the touch, at the pick
    std::optional<DesignOffset> pick_collider{};  // the collider from the hand sprite, at the pick
    float collider_scale = 0.0f;  // collider scale k*sx on both axes from the pick; 0 keeps it
    DesignOffset move_hand{};     // the hand sprite from the touch, while dragged
    std::optional<DesignOffset> move_collider{};  // the collider from the hand sprite, while dragged
    std::optional<RubSound> rub{};                // played while dragged
    std::optional<DesignOffset> brush{};          // painting tools: the brush from the touch
    const char* loop_sound = nullptr;             // looped from the pick to the release
};

namespace detail {
inline constexpr DesignOffset kAtHand{0, 0};
inline constexpr RubSound kCreamRub{"Cream_mask.mp3", 1.06f};
inline constexpr RubSound kTowelRub{"towel RUB.mp3", 0.79f};

inline constexpr ToolMotion kTowel{.pick_hand = {0, 80},
                                   .pick_collider = kAtHand,
                                   .move_hand = {0, 80},
                                   .move_collider = kAtHand,
                                   .rub = kTowelRub};
inline constexpr ToolMotion kShowerOfPages1And2{.pick_hand = {0, 80},
                                                .pick_collider = DesignOffset{-100, 50},
                                                .move_hand = {0, 80},
                                                .move_collider = DesignOffset{-80, -20},
                                                .loop_sound = "Shower.mp3"};
inline constexpr ToolMotion kMaskSpatula{.pick_hand = {0, 80},
                                         .pick_collider = DesignOffset{-20, 50, true},
                                         .move_hand = {0, 80},
                                         .move_collider = DesignOffset{-20, 50, true},
                                         .rub = kCreamRub,
                                         .brush = DesignOffset{-20, 130}};
inline constexpr ToolMotion kEyeMask{.pick_hand = {0, 0}, .move_hand = {0, 50}};
inline constexpr ToolMotion kCucumber{.pick_hand = {0, 20}, .move_hand = {0, 20}};
}  // namespace detail

// Indexed by tool id.
inline constexpr std::array<ToolMotion, kToolIdCount> kToolMotions = {{
    /* kNoTool */ {},
    /* kSoap */
    {.pick_hand = {0, 0},
     .pick_collider = detail::kAtHand,
     .move_hand = {0, 50},
     .move_collider = detail::kAtHand,
     .rub = detail::kCreamRub,
     .brush = DesignOffset{0, 50}},
    /* kTowel0 */ detail::kTowel,
    /* kShower0 */
    {.pick_hand = {-30, 80},
     .pick_collider = DesignOffset{-100, 50},
     .move_hand = {-30, 80},
     .move_collider = DesignOffset{-100, -50},
     .loop_sound = "Shower.mp3"},
    /* kPinkMask */ detail::kMaskSpatula,
    /* kShower1 */ detail::kShowerOfPages1And2,
    /* kTowel1 */ detail::kTowel,
    /* kBlueCream */ detail::kMaskSpatula,
    /* kShower2 */ detail::kShowerOfPages1And2,
    /* kTowel2 */ detail::kTowel,
    /* kEyeMaskLeft */ detail::kEyeMask,
    /* kEyeMaskRight */ detail::kEyeMask,
    /* kPimpleRemover */
    {.pick_hand = {-80, 50},
     .pick_collider = DesignOffset{-69, 30},
     .collider_scale = 0.5f,
     .move_hand = {-89, 51},
     .move_collider = DesignOffset{-93, 30}},
    /* kSteamer */ {.pick_hand = {0, 30}, .move_hand = {0, 30}, .rub = RubSound{"steam machine.mp3", 1.97f}},
    /* kClipper */
    {.pick_hand = {-50, 10},
     .pick_collider = DesignOffset{-60, 10},
     .collider_scale = 0.4f,
     .move_hand = {-50, 10},
     .move_collider = DesignOffset{-80, 0}},
    /* kDarkRemover */
    {.pick_hand = {-50, 10},
     .pick_collider = DesignOffset{-90, 10},
     .collider_scale = 0.6f,
     .move_hand = {-50, 10},
     .move_collider = DesignOffset{-90, 10},
     .rub = RubSound{"EyeDarkCercleRmv.mp3", 1.82f}},
    /* kPowder */ {.pick_hand = {0, 20}, .move_hand = {0, 20}},
    /* kCucumberLeft */ detail::kCucumber,
    /* kCucumberRight */ detail::kCucumber,
}};

inline const ToolMotion& toolMotion(int id) {
    assert(id >= 0 && id < kToolIdCount);
    return kToolMotions[size_t(id)];
}

}  // namespace spa
