#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <set>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/renderer.h"
#include "engine/core/trace.h"
#include "engine/particles/detail/texture_data.h"

namespace engine {
namespace {

constexpr unsigned kSeed = 20240611u;
// schedule and unschedule have to use the same key, or onExit would leave the callback behind.
constexpr const char* kUpdateKey = "ParticleSystem::update";
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// The whole file, or nullopt when it cannot be read; `tooLarge` is set when it holds more than
// `cap` bytes, of which no more than cap + 1 are read (the file may grow while it is read).
std::optional<std::string> readFileUpTo(const std::string& path, size_t cap, bool& tooLarge) {
    tooLarge = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char chunk[64 * 1024];
    while (in) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, size_t(in.gcount()));
        if (text.size() > cap) {
            tooLarge = true;
            return std::nullopt;
        }
    }
    if (in.bad()) return std::nullopt;
    return text;
}

// An embedded texture registered with a renderer, remembered per particle file so that every
// burst from the file after the first draws it without decoding it again.
struct EmbeddedTexture {
    uint64_t renderer = 0;  // its instanceId()
    size_t dataHash = 0;    // of the file's textureImageData text, which a rewritten file changes
    std::string name;       // empty: the data could not be decoded (already reported)
};

std::map<std::string, EmbeddedTexture>& embeddedTextures() {
    static std::map<std::string, EmbeddedTexture> byFile;
    return byFile;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Multiplies the particle's channel by the node's: 0.5 with 255 gives 127.5, rounded to 128. The
// clamp keeps the product within a byte, as interpolated colours may leave 0..1.
uint8_t tintChannel(float c, uint8_t node) {
    return uint8_t(std::lround(clamp01(c) * float(node)));
}

}  // namespace

ParticleSystem::ParticleSystem(Token, std::string file) : file_(std::move(file)), rng_(kSeed) {}

std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    auto ps = std::make_unique<ParticleSystem>(Token{}, plistFile);
    ps->restart();
    std::string path = files::fullPathForFilename(plistFile);
    bool usable = false;
    bool tooLarge = false;
    if (!files::isFileExist(path)) {
        files::reportMissingAsset(plistFile);
    } else if (auto text = readFileUpTo(path, particles::kMaxFileBytes, tooLarge); !text) {
        ps->report(tooLarge ? format("larger than the %zu MB a particle file may have; not read",
                                     particles::kMaxFileBytes >> 20)
                            : "cannot be read");
    } else {
        std::string error;
        if (auto config = particles::parseParticleConfig(*text, error)) {
            ps->config_ = std::move(*config);
            ps->setPosition(ps->config_.sourcePosition);
            for (const std::string& note : ps->config_.notes) ps->report(note);
            usable = ps->loadTexture();
            if (usable) {
                std::string clamped =
                    particles::clampForDrawing(ps->config_, Director::getInstance().getWinSize());
                if (!clamped.empty()) ps->report(clamped);
            }
            if (usable && ps->config_.maxParticles == 0) {
                ps->report("maxParticles is 0: nothing to emit");
                usable = false;
            }
        } else {
            ps->report(error);
        }
    }
    if (usable) {
        ps->setPending("start");
    } else {
        // Finished from the start: it never emits, so whoever removes spent emitters removes it.
        ps->unusable_ = true;
        ps->active_ = false;
    }
    return ps;
}

void ParticleSystem::report(const std::string& what) const {
    // Once per file and message: scenes make a burst from one file again and again.
    static std::set<std::string> reported;
    // The set is shared by all emitters. The newline keeps file name and message apart in the
    // joined key.
    if (!reported.insert(file_ + '\n' + what).second) return;
    log("particle file \"%s\": %s", file_.c_str(), what.c_str());
}

bool ParticleSystem::loadTexture() {
    Renderer* renderer = Director::getInstance().getRenderer();
    // texture_ stays empty in this case, so draw returns early while update still emits and ages
    // particles.
    if (!renderer) return true;  // no pixels to draw: the particles still play
    const std::string& named = config_.textureFileName;
    const std::string& embedded = config_.textureImageData;
    std::optional<Size> size;
    const bool namedExists = !named.empty() && files::isFileExist(files::fullPathForFilename(named));
    // With an embedded stand-in, ask for the named file only when it exists, so that a
    // texture the file carries itself is not reported as a missing asset.
    if (!named.empty() && (embedded.empty() || namedExists)) {
        size = renderer->imageSize(named);
        if (size) texture_ = named;
    }
    // The embedded image is used when no file is named, when the named one does not exist, and
    // also when it exists but gives no size.
    if (!size && !embedded.empty()) {
        size = loadEmbedded(*renderer);
    } else if (!size && named.empty()) {
        report("no textureFileName or textureImageData");
    } else if (!size) {
        report(format("texture \"%s\" %s", named.c_str(),
                      namedExists ? "is neither a readable PNG nor TIFF" : "not found"));
    }
    if (!size) return false;
    textureSize_ = *size;
    // Without a start size the particle is as wide as the texture, which makes the scale in draw
    // 1.
    if (!config_.startSize) config_.startSize = particles::Range{size->width, 0};
    return true;
}

std::optional<Size> ParticleSystem::loadEmbedded(Renderer& renderer) {
    const size_t dataHash = std::hash<std::string>{}(config_.textureImageData);
    EmbeddedTexture& known = embeddedTextures()[file_];
    if (known.renderer == renderer.instanceId() && known.dataHash == dataHash) {
        if (known.name.empty()) return std::nullopt;
        if (std::optional<Size> size = renderer.imageSize(known.name)) {
            texture_ = known.name;
            flipTexture_ = config_.yCoordFlipped < 0;
            return size;
        }
    }
    known = {renderer.instanceId(), dataHash, {}};
    std::string error;
    auto bytes = particles::decodeTextureImageData(config_.textureImageData, error);
    if (!bytes) {
        report(error);
        return std::nullopt;
    }
    // Named after the particle file: two files may embed different images under one name.
    const std::string name = file_ + "#textureImageData";
    bool added = false;
    switch (particles::imageFormatOf(*bytes)) {
        case particles::ImageFormat::Png:
            added = renderer.addImageFromPng(name, *bytes);
            if (!added) report("the embedded texture is PNG and could not be decoded");
            break;
        case particles::ImageFormat::Tiff:
            added = renderer.addImageFromTiff(name, *bytes, &error);
            if (!added) report("the embedded texture is TIFF and could not be decoded: " + error);
            break;
        case particles::ImageFormat::Unknown:
            report("the embedded texture is neither PNG nor TIFF");
            break;
    }
    std::optional<Size> size = added ? renderer.imageSize(name) : std::nullopt;
    if (!size) return std::nullopt;
    known.name = name;
    texture_ = name;
    flipTexture_ = config_.yCoordFlipped < 0;
    return size;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // The callback captures `this`, so it must be removed in onExit. Outside a scene the emitter
    // simply pauses, with its particles and elapsed time kept.
    schedule(kUpdateKey, [this](float dt) { update(dt); });
}

void ParticleSystem::onExit() {
    unschedule(kUpdateKey);
    Node::onExit();
}

// Ends emission only: living particles go on moving in update until their time runs out. A second
// call does nothing, so a stop is traced once per run.
void ParticleSystem::stopSystem() {
    if (!active_) return;
    // Writes a held start or reset first, so that it comes before the stop in the trace.
    tracePending();
    active_ = false;
    traceOp("stop");
}

// A reset before the first update replaces the held "start", so only "reset" is traced. An
// unusable emitter stays inactive and records nothing.
void ParticleSystem::resetSystem() {
    restart();
    if (!unusable_) setPending("reset");
}

void ParticleSystem::tracePending() {
    if (!pendingOp_) return;
    // Stamped with the time of the call (the burst's first frame may be the next one), so the
    // event stays with what the game did at that moment (a sound, a tap).
    const double now = trace::time();
    // The trace clock is turned back for this one event and then restored, so later events keep
    // their own time. The position is not turned back: traceOp reads where the emitter is now.
    trace::setTime(pendingSince_);
    traceOp(pendingOp_);
    trace::setTime(now);
    pendingOp_ = nullptr;
}

// Keeps the pointer and not a copy, so `op` has to outlive the wait; the callers pass string
// literals.
void ParticleSystem::setPending(const char* op) {
    pendingOp_ = op;
    pendingSince_ = trace::time();
}

void ParticleSystem::restart() {
    particles_.clear();
    elapsed_ = 0;
    emitCounter_ = 0;
    active_ = !unusable_;
    // Reseeding makes every burst after a reset the same as the first.
    rng_.seed(kSeed);
}

void ParticleSystem::traceOp(const char* op) const {
    Vec2 at = convertToWorldSpace({0, 0});
    trace::emit("particle", {{"file", file_}, {"op", op}, {"x", at.x}, {"y", at.y}});
}

float ParticleSystem::sample(const particles::Range& r) {
    if (r.spread == 0) return r.base;
    return r.base + r.spread * uniformReal(rng_, -1.0f, 1.0f);
}

// Emits first, then ages old and new particles by the same dt, then removes the dead. Because
// emission comes before the duration test, a duration of 0 still emits for one frame.
void ParticleSystem::update(float dt) {
    const size_t budget = size_t(config_.maxParticles);
    if (active_) {
        // The burst plays from here: where the game has put the emitter by now.
        tracePending();
        // An infinite rate needs its own branch: an infinite emitCounter_ could never be paid
        // down. The budget is topped up in every active frame, so dead particles are replaced
        // until the emitter stops.
        if (std::isinf(config_.emissionRate)) {
            while (particles_.size() < budget) emitOne();
        } else if (config_.emissionRate > 0 && particles_.size() < budget) {
            // Owed particles accumulate only while there is room, so a full emitter does
            // not flood the moment its particles die.
            emitCounter_ += double(dt) * config_.emissionRate;
            // At 50 per second a frame of 0.03 s owes 1.5 particles: one is emitted and 0.5 is
            // carried over, so the rate holds at any frame length.
            while (emitCounter_ >= 1 && particles_.size() < budget) {
                emitOne();
                emitCounter_ -= 1;
            }
        }
        elapsed_ += dt;
        if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
    }
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        // A particle that dies in this frame is not moved, as it is erased below before anything
        // draws it.
        if (p.timeToLive > 0) advance(p, dt);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });
}

// Rolls every property of a new particle and turns each start and end pair into a change per
// second. The order of the sample calls is part of the look: all draw from one seeded generator,
// so moving a call changes the existing effects.
void ParticleSystem::emitOne() {
    using Mode = particles::ParticleConfig::Mode;
    const particles::ParticleConfig& c = config_;
    Particle p;
    float life = std::max(0.0f, sample(c.lifespan));
    // A life of 0 gets zero rates instead of a division by zero.
    float perSecond = life > 0 ? 1.0f / life : 0.0f;
    p.timeToLive = life;
    p.origin = {sample({0, c.sourcePositionVariance.x}), sample({0, c.sourcePositionVariance.y})};
    p.pos = p.origin;

    // Braced initialisers are evaluated left to right, so the channels draw their random values in
    // a fixed order. Arguments of an ordinary function call would not promise that.
    Color4F start{clamp01(sample(c.startColor.r)), clamp01(sample(c.startColor.g)),
                  clamp01(sample(c.startColor.b)), clamp01(sample(c.startColor.a))};
    Color4F end{clamp01(sample(c.finishColor.r)), clamp01(sample(c.finishColor.g)),
                clamp01(sample(c.finishColor.b)), clamp01(sample(c.finishColor.a))};
    p.color = start;
    p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                    (end.b - start.b) * perSecond, (end.a - start.a) * perSecond};

    p.size = std::max(0.0f, sample(c.startSize.value_or(particles::Range{})));
    float endSize = c.finishSizeSameAsStart ? p.size : std::max(0.0f, sample(c.finishSize));
    // From 10 to 30 points over 2 s is 10 points per second, which reaches the end size just as
    // the life runs out. Colour, rotation and radius work the same way.
    p.deltaSize = (endSize - p.size) * perSecond;

    p.rotation = sample(c.rotationStart);
    p.deltaRotation = (sample(c.rotationEnd) - p.rotation) * perSecond;

    float angle = sample(c.angle) * kDegToRad;
    if (c.mode == Mode::Gravity) {
        float speed = sample(c.speed);
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = sample(c.radialAccel);
        p.tangentialAccel = sample(c.tangentialAccel);
    } else {
        p.angle = angle;
        p.radius = sample(c.maxRadius);
        p.deltaRadius = (sample(c.minRadius) - p.radius) * perSecond;
        p.degreesPerSecond = sample(c.rotatePerSecond);
        // Places the particle on its circle at birth; `origin` remains the centre that advance
        // turns it around.
        p.pos = p.origin + Vec2{std::cos(angle), std::sin(angle)} * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (config_.mode == particles::ParticleConfig::Mode::Gravity) {
        // Radial and tangential accelerations act from the emitter's centre.
        float len = std::hypot(p.pos.x, p.pos.y);
        // At the exact centre there is no outward direction, so both accelerations drop out and
        // only gravity acts.
        Vec2 radial = len > 0 ? p.pos * (1.0f / len) : Vec2{};
        // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        // The velocity is updated before the position, so the new acceleration already counts in
        // this frame's step.
        p.velocity = p.velocity + accel * dt;
        p.pos = p.pos + p.velocity * dt;
    } else {
        // The position is recomputed from angle and radius in each step, so no drift off the
        // circle builds up in `pos`.
        p.angle += p.degreesPerSecond * kDegToRad * dt;
        p.radius += p.deltaRadius * dt;
        p.pos = p.origin + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    // The channels are not clamped here; draw does that when it builds the item.
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
               p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::draw(DrawContext& ctx, const Affine& world, float opacity) {
    const float w = textureSize_.width, h = textureSize_.height;
    if (texture_.empty() || w <= 0 || h <= 0) return;
    const Color3B nodeColor = getColor();
    // Centre the texture on the particle, then scale it so that its width is the size.
    const Affine centre = Affine::translation(-w / 2.0, -h / 2.0);
    // What a frame may spend on this emitter: its particles are drawn until they would cover
    // kScreensOfPixelsPerFrame windows, each counted at most one window.
    const Size win = Director::getInstance().getWinSize();
    const double windowArea = double(win.width) * double(win.height);
    const double budget = windowArea > 0 ? particles::kScreensOfPixelsPerFrame * windowArea
                                         : std::numeric_limits<double>::infinity();
    const double areaPerSquarePoint =
        std::fabs(world.a * world.d - world.b * world.c) * double(h) / double(w);
    double covered = 0;
    bool leftOut = false;
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;  // nothing to see, and a singular transform
        const double area = std::min(double(p.size) * double(p.size) * areaPerSquarePoint, windowArea);
        if (covered + area > budget) {
            leftOut = true;
            continue;
        }
        covered += area;
        double scale = double(p.size) / w;
        double r = double(p.rotation) * std::numbers::pi / 180.0;
        double cs = std::cos(r) * scale, sn = std::sin(r) * scale;
        // Clockwise rotation, as for nodes.
        Affine local{cs, -sn, sn, cs, p.pos.x, p.pos.y};
        DrawItem item;
        item.kind = DrawItem::Kind::Image;
        item.image = texture_;
        item.source = Rect(0, 0, w, h);
        item.transform = world * local * centre;
        item.opacity = clamp01(p.color.a) * opacity;
        item.tint = {tintChannel(p.color.r, nodeColor.r), tintChannel(p.color.g, nodeColor.g),
                     tintChannel(p.color.b, nodeColor.b)};
        item.blend = config_.blend;
        item.straightBlend = true;  // the editor's GL preview blends the straight colour
        item.flipY = flipTexture_;
        item.clip = ctx.clip;
        ctx.items.push_back(std::move(item));
    }
    if (leftOut)
        report(format("its particles would cover more than %g windows in a frame; drawn up to that",
                      double(particles::kScreensOfPixelsPerFrame)));
}

}  // namespace engine
