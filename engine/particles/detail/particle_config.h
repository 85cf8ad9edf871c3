// The emitter settings read from a particle-editor .plist file (an XML property list whose
// top dictionary holds the editor's keys). A plain value, copied into each emitter; the
// parser keeps nothing. Any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/core/types.h"

namespace engine::particles {

// A value drawn per particle: base + spread * r, r uniform in [-1, 1]. Editors often write
// negative variances; the spread is their absolute value.
struct Range {
    float base = 0;
    float spread = 0;
};

struct ColorRange {
    Range r{1, 0}, g{1, 0}, b{1, 0}, a{1, 0};
};

struct ParticleConfig {
    enum class Mode { Gravity, Radius };

    int maxParticles = 0;    // 0: the emitter draws nothing
    float duration = -1;     // seconds of emission; negative: endless
    float emissionRate = 0;  // particles per second; infinity: the whole budget at once
    BlendFunc blend;
    Range lifespan;  // seconds
    Range angle;     // degrees, counter-clockwise from +x
    ColorRange startColor, finishColor;
    std::optional<Range> startSize;  // points; unset: the texture's width
    Range finishSize;
    bool finishSizeSameAsStart = true;
    Vec2 sourcePosition;               // the emitter's initial position
    Vec2 sourcePositionVariance;       // spread of the birth point around the emitter
    Range rotationStart, rotationEnd;  // degrees, clockwise
    Mode mode = Mode::Gravity;

    // Gravity mode.
    Range speed;
    Vec2 gravity;
    Range radialAccel, tangentialAccel;

    // Radius mode: particles circle the birth point, going from maxRadius to minRadius.
    Range maxRadius, minRadius;
    Range rotatePerSecond;  // degrees per second, counter-clockwise

    std::string textureFileName;
    std::string textureImageData;  // base64 text, empty when the file embeds no texture
    // 1 (the default): an embedded image is drawn as stored; -1: upside down.
    int yCoordFlipped = 1;

    // What the parser had to change to make the file drawable, each a sentence for the log.
    std::vector<std::string> notes;
};

// Limits that keep a damaged file from freezing the game, far above what editors write: at
// most kMaxParticles alive, no particle larger than twice the window's long side, lives of at
// most kMaxLifespan seconds. The cost of drawing is bounded per frame instead: an emitter draws
// its live particles until they cover kScreensOfPixelsPerFrame windows, and no more.
inline constexpr int kMaxParticles = 10000;
inline constexpr float kMaxLifespan = 60;
inline constexpr float kScreensOfPixelsPerFrame = 16;

// Files larger than this are not read: an editor's file with an embedded texture is a few MB.
inline constexpr size_t kMaxFileBytes = size_t(16) << 20;

// Applies the load-time limits for a window of `window` points, once the start size is known.
// Says what it changed in one sentence, or returns an empty string.
std::string clampForDrawing(ParticleConfig& config, Size window);

// Parses the XML text of a particle .plist. On failure returns nullopt and says why in
// `error` (bad XML, not a property list, a property list that is not a particle
// definition — sprite sheets share the format).
std::optional<ParticleConfig> parseParticleConfig(std::string_view xml, std::string& error);

}  // namespace engine::particles
