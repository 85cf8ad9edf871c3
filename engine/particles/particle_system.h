// ParticleSystem: an emitter node that plays a particle-editor .plist file (gravity or radius
// mode). The scene graph owns it like any node; it owns its particles, which move with it.
// It simulates on the Director's fixed frame step through its own every-frame timer, so it
// advances only while on stage, and draws from a private fixed-seed generator: the same
// steps replay the same particles, and the shared random engine is never touched. Main thread only.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/particles/detail/particle_config.h"

namespace engine {

class Renderer;

class ParticleSystem : public Node {
    struct Token {
        explicit Token() = default;
    };

public:
    // Loads `plistFile` (an asset name) and starts emitting. The texture is `textureFileName`
    // (PNG or TIFF), else the file's embedded `textureImageData` (PNG or TIFF, compressed or
    // not); a renderer must be installed in the Director for the texture to be known. Particles
    // blend on their straight colour by the file's GL blend pair (blendFuncSource and
    // blendFuncDestination; blendAdditive only where the file writes neither). The node starts
    // at the file's source position. Counts, sizes and lives are honoured up to hard limits far
    // above what editors write; a frame draws live particles until they cover a budget of
    // window areas and leaves out the rest (logged once). A file over kMaxFileBytes is not
    // read; an embedded texture is decoded once per file and renderer.
    // A missing, malformed or non-particle file, or one whose texture cannot be had, is
    // reported in a log line naming it (once per file and fault) and gives an emitter that is
    // finished from the start: no particles, never active, even after resetSystem.
    // Creation and resetSystem trace a `particle` event stamped with the time of the call and
    // the emitter's window position when the burst first plays (the game usually places it
    // after the call); stopSystem (when it was emitting) traces one at its call.
    static std::unique_ptr<ParticleSystem> create(const std::string& plistFile);

    // Stops emitting; live particles play to the end of their lives.
    void stopSystem();
    // Clears live particles and emits again from the beginning, replaying the first burst.
    void resetSystem();
    // Whether it is emitting (false after stopSystem or when its duration has run out).
    bool isActive() const { return active_; }
    int getParticleCount() const { return int(particles_.size()); }
    const std::string& getFile() const { return file_; }

    // For create() only (the token cannot be made elsewhere).
    ParticleSystem(Token, std::string file);
    void onEnter() override;
    void onExit() override;
    void draw(DrawContext& ctx, const Affine& world, float opacity) override;

private:
    struct Particle {
        Vec2 pos;     // relative to the emitter
        Vec2 origin;  // the birth point (radius mode circles it)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 velocity;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode.
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    bool loadTexture();  // false: no texture can be had (reported)
    std::optional<Size> loadEmbedded(Renderer& renderer);
    void report(const std::string& what) const;
    void tracePending();
    void setPending(const char* op);
    void update(float dt);
    void emitOne();
    void advance(Particle& p, float dt) const;
    float sample(const particles::Range& r);
    void restart();
    void traceOp(const char* op) const;

    std::string file_;
    particles::ParticleConfig config_;
    std::string texture_;  // image name as the renderer knows it; empty: nothing to draw
    Size textureSize_;
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    double elapsed_ = 0;
    double emitCounter_ = 0;  // particles owed by the emission rate, fractional
    bool active_ = true;
    bool unusable_ = false;            // refused file: never emits
    bool flipTexture_ = false;         // an embedded image stored upside down (yCoordFlipped -1)
    const char* pendingOp_ = nullptr;  // "start" or "reset", traced when the burst first plays
    double pendingSince_ = 0;          // the trace time of that call
};

}  // namespace engine
