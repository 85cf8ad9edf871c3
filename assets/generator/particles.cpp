// The particle definitions, written as particle-editor property lists, and the small white
// textures they name (tinted by the particles' colours).
#include <cstdio>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>

#include "assets/generator/pack.h"

namespace gen {

namespace {

// OpenGL's numeric blend factors, as the property list stores them. Source alpha with kOne adds
// light, so overlapping particles brighten; with kOneMinusSrcAlpha they cover what lies behind.
constexpr int kSrcAlpha = 770, kOne = 1, kOneMinusSrcAlpha = 771;

struct Colour4 {
    double r, g, b, a;
};

// Every key the engine reads; defaults make an emitter that stays still and white.
struct Emitter {
    int maxParticles = 100;
    // Angles are in degrees, 90 pointing up and 270 down. A duration of -1 means the emitter keeps
    // going until it is stopped; the bursts set a short positive time instead.
    double angle = 90, angleVariance = 0, duration = -1;
    int blendSource = kSrcAlpha, blendDestination = kOneMinusSrcAlpha;
    // The default finish alpha is 0, so particles fade out unless a maker sets another value. A
    // variance is the spread to either side of its value: 0.85 with 0.15 gives 0.7 to 1.
    Colour4 start{1, 1, 1, 1}, startVariance{0, 0, 0, 0}, finish{1, 1, 1, 0}, finishVariance{0, 0, 0, 0};
    double startSize = 32, startSizeVariance = 0, finishSize = 8, finishSizeVariance = 0;
    double sourceVarianceX = 0, sourceVarianceY = 0;
    double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    // Mode 0 moves particles by speed, gravity and the two accelerations; mode 1 uses the radii
    // and rotatePerSecond instead and ignores the former.
    int emitterType = 0;
    double lifespan = 1, lifespanVariance = 0;
    double speed = 100, speedVariance = 0, gravityX = 0, gravityY = 0;
    double radialAccel = 0, radialAccelVariance = 0, tangentialAccel = 0, tangentialAccelVariance = 0;
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    // Has no default: each maker names a texture, which must match a picture that
    // addParticleAssets() registers, as nothing here compares them.
    std::string texture;
};

std::string number(double v) {
    // Keeps four significant digits and drops trailing zeros: 0.85 stays 0.85, 1.0 becomes 1, and
    // 20000 would become 2e+04. Even the longest result fits well within 32 characters. The
    // decimal mark follows the C locale, which has to be one that uses a point.
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

// Builds the document in memory and saves it in one go at the end, writing every field even when
// it holds its default. XML needs the declaration first, then the doctype, then the root, and
// append_child() keeps the order of the calls.
void writePlist(const Emitter& e, const std::filesystem::path& out) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value(
            "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    auto plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    auto dict = plist.append_child("dict");
    // In a dict, a key and its value are neighbours with no element around the pair, so the two
    // appends must stay together and in this order.
    auto put = [&](const char* key, const char* type, const std::string& value) {
        dict.append_child("key").text() = key;
        dict.append_child(type).text() = value.c_str();
    };
    auto real = [&](const char* key, double v) { put(key, "real", number(v)); };
    auto integer = [&](const char* key, int v) { put(key, "integer", std::to_string(v)); };
    // Writes one colour as four numbers; startColor gives startColorRed, startColorGreen and so
    // on. The temporary key strings live until the call ends, and pugixml copies the text.
    auto colour = [&](const std::string& prefix, const Colour4& c) {
        real((prefix + "Red").c_str(), c.r);
        real((prefix + "Green").c_str(), c.g);
        real((prefix + "Blue").c_str(), c.b);
        real((prefix + "Alpha").c_str(), c.a);
    };
    integer("maxParticles", e.maxParticles);
    real("angle", e.angle);
    real("angleVariance", e.angleVariance);
    real("duration", e.duration);
    integer("blendFuncSource", e.blendSource);
    integer("blendFuncDestination", e.blendDestination);
    colour("startColor", e.start);
    colour("startColorVariance", e.startVariance);
    colour("finishColor", e.finish);
    colour("finishColorVariance", e.finishVariance);
    real("startParticleSize", e.startSize);
    real("startParticleSizeVariance", e.startSizeVariance);
    real("finishParticleSize", e.finishSize);
    real("finishParticleSizeVariance", e.finishSizeVariance);
    real("sourcePositionx", 0);
    real("sourcePositiony", 0);
    real("sourcePositionVariancex", e.sourceVarianceX);
    real("sourcePositionVariancey", e.sourceVarianceY);
    real("rotationStart", e.rotationStart);
    real("rotationStartVariance", e.rotationStartVariance);
    real("rotationEnd", e.rotationEnd);
    real("rotationEndVariance", e.rotationEndVariance);
    integer("emitterType", e.emitterType);
    real("particleLifespan", e.lifespan);
    real("particleLifespanVariance", e.lifespanVariance);
    real("speed", e.speed);
    real("speedVariance", e.speedVariance);
    real("gravityx", e.gravityX);
    real("gravityy", e.gravityY);
    // The value's key spells out Acceleration while its variance uses Accel. A reader finds keys
    // by their exact text, so the uneven spelling has to stay.
    real("radialAcceleration", e.radialAccel);
    real("radialAccelVariance", e.radialAccelVariance);
    real("tangentialAcceleration", e.tangentialAccel);
    real("tangentialAccelVariance", e.tangentialAccelVariance);
    real("maxRadius", e.maxRadius);
    real("maxRadiusVariance", e.maxRadiusVariance);
    real("minRadius", e.minRadius);
    real("minRadiusVariance", e.minRadiusVariance);
    real("rotatePerSecond", e.rotatePerSecond);
    real("rotatePerSecondVariance", e.rotatePerSecondVariance);
    put("textureFileName", "string", e.texture);
    if (!doc.save_file(out.c_str(), "  "))
        throw std::runtime_error(out.filename().string() + ": cannot be written");
}

// A short, dense burst of golden and pink stars: a step is done.
Emitter completeBurst() {
    Emitter e;
    e.maxParticles = 300;
    // Emission stops after 0.2 seconds and a particle lives 0.85 at most, so the burst is over in
    // about 1.05.
    e.duration = 0.2;
    e.angleVariance = 360;
    e.blendDestination = kOne;
    e.start = {1, 0.85, 0.35, 1};
    e.startVariance = {0, 0.15, 0.4, 0};
    e.finish = {1, 0.45, 0.8, 0};
    e.finishVariance = {0, 0.2, 0.2, 0};
    e.startSize = 40, e.startSizeVariance = 16, e.finishSize = 10, e.finishSizeVariance = 6;
    e.sourceVarianceX = 10, e.sourceVarianceY = 10;
    e.rotationStartVariance = 180, e.rotationEnd = 360, e.rotationEndVariance = 180;
    e.lifespan = 0.6, e.lifespanVariance = 0.25;
    e.speed = 280, e.speedVariance = 90, e.gravityY = -180;
    e.radialAccel = -120;
    e.texture = "particle_star.png";
    return e;
}

// The big celebration when every dress-up category has been used: hearts and stars of every
// colour fountaining out and raining down.
Emitter finalBurst() {
    Emitter e;
    e.maxParticles = 700;
    e.duration = 0.3;
    e.angle = 90, e.angleVariance = 70;
    e.start = {1, 0.5, 0.75, 1};
    e.startVariance = {0.2, 0.5, 0.5, 0};
    e.finish = {1, 0.9, 0.4, 0};
    e.finishVariance = {0.3, 0.3, 0.5, 0};
    e.startSize = 44, e.startSizeVariance = 16, e.finishSize = 24, e.finishSizeVariance = 8;
    e.sourceVarianceX = 60, e.sourceVarianceY = 20;
    e.rotationStartVariance = 180, e.rotationEnd = 540, e.rotationEndVariance = 360;
    e.lifespan = 1.6, e.lifespanVariance = 0.5;
    // At 520 straight up against a pull of 520, a particle climbs for one second to about 260
    // units, then falls for the rest of its average 1.6 seconds.
    e.speed = 520, e.speedVariance = 160, e.gravityY = -520;
    e.texture = "particle_heart.png";
    return e;
}

// Water falling from the shower head, for as long as the shower is held.
Emitter shower() {
    Emitter e;
    e.maxParticles = 160;
    e.angle = 270, e.angleVariance = 10;
    e.start = {0.75, 0.9, 1, 0.95};
    e.startVariance = {0.1, 0.05, 0, 0.05};
    // The alpha ends at 0.25 rather than 0, so drops vanish while still faintly visible.
    e.finish = {0.6, 0.85, 1, 0.25};
    e.startSize = 16, e.startSizeVariance = 5, e.finishSize = 10, e.finishSizeVariance = 3;
    e.sourceVarianceX = 14, e.sourceVarianceY = 2;
    e.lifespan = 0.5, e.lifespanVariance = 0.1;
    // An average drop covers 240 x 0.5 + 520 x 0.25 / 2 = 185 units in its life, which sets how
    // far below the head the water reaches.
    e.speed = 240, e.speedVariance = 40, e.gravityY = -520;
    e.texture = "particle_drop.png";
    return e;
}

// A small pink-white puff where a pimple pops.
Emitter pimplePop() {
    Emitter e;
    e.maxParticles = 100;
    e.duration = 0.12;
    e.angleVariance = 360;
    e.start = {1, 0.85, 0.9, 1};
    e.startVariance = {0, 0.1, 0.1, 0};
    e.finish = {1, 0.55, 0.7, 0};
    e.startSize = 18, e.startSizeVariance = 6, e.finishSize = 4, e.finishSizeVariance = 2;
    e.lifespan = 0.4, e.lifespanVariance = 0.15;
    e.speed = 130, e.speedVariance = 40, e.gravityY = -120;
    e.texture = "particle_circle.png";
    return e;
}

// Soft white steam drifting up and to the left of the nozzle, growing and fading.
Emitter steam() {
    Emitter e;
    e.maxParticles = 90;
    e.angle = 125, e.angleVariance = 15;
    e.start = {1, 1, 1, 0.55};
    e.startVariance = {0, 0, 0, 0.15};
    e.finish = {0.95, 0.98, 1, 0};
    e.startSize = 30, e.startSizeVariance = 10, e.finishSize = 100, e.finishSizeVariance = 24;
    e.sourceVarianceX = 4, e.sourceVarianceY = 4;
    e.rotationStartVariance = 180, e.rotationEnd = 90, e.rotationEndVariance = 90;
    e.lifespan = 1.7, e.lifespanVariance = 0.4;
    // Positive gravity lifts the steam, so its path bends upwards from the 125 degree start.
    e.speed = 70, e.speedVariance = 20, e.gravityY = 25;
    e.texture = "particle_smoke.png";
    return e;
}

// A shimmering golden-pink glow circling the powder spray while it is held.
Emitter sprayGlow() {
    Emitter e;
    e.maxParticles = 70;
    // In this mode particles start about 80 from the centre and spiral in to about 18. At 120
    // degrees a second, an average life of 1.2 seconds makes 144 degrees of turn; the default
    // speed of 100 plays no part.
    e.emitterType = 1;
    e.angleVariance = 360;
    e.blendDestination = kOne;
    e.start = {1, 0.9, 0.6, 0.85};
    e.startVariance = {0, 0.1, 0.3, 0.1};
    e.finish = {1, 0.6, 0.9, 0};
    e.startSize = 44, e.startSizeVariance = 14, e.finishSize = 12, e.finishSizeVariance = 6;
    e.rotationStartVariance = 180;
    e.lifespan = 1.2, e.lifespanVariance = 0.3;
    e.maxRadius = 80, e.maxRadiusVariance = 12, e.minRadius = 18, e.minRadiusVariance = 6;
    e.rotatePerSecond = 120, e.rotatePerSecondVariance = 40;
    e.texture = "particle_glow.png";
    return e;
}

// The recipe keeps its own copy of e, since the argument is a temporary that is gone before the
// recipe runs.
void addEmitter(Pack& pack, const std::string& name, const Emitter& e) {
    pack.add(name, [e](const Toolbox&, const std::filesystem::path& out) { writePlist(e, out); });
}

}  // namespace

void addParticleAssets(Pack& pack) {
    addEmitter(pack, "MV_ToolCompleteParticle.plist", completeBurst());
    addEmitter(pack, "finalparticle.plist", finalBurst());
    addEmitter(pack, "Shower_Particle.plist", shower());
    addEmitter(pack, "New_pimple.plist", pimplePop());
    addEmitter(pack, "steamParticle.plist", steam());
    addEmitter(pack, "Z_doorGlow.plist", sprayGlow());

    const Rgba white = hex(0xffffff);
    pack.image("particle_star.png", sized(64, 64, [white](cairo_t* cr) {
                   glow(cr, {0, 0}, 31, white.withAlpha(0.5));
                   starPath(cr, {0, 0}, 30, 9, 5);
                   fillWith(cr, white);
               }));
    pack.image("particle_heart.png", sized(64, 64, [white](cairo_t* cr) {
                   heartPath(cr, {0, 0}, 56);
                   fillWith(cr, white);
               }));
    pack.image("particle_drop.png", sized(32, 32, [white](cairo_t* cr) {
                   dropPath(cr, {0, 15}, 18, 30);
                   fillWith(cr, white.withAlpha(0.9));
               }));
    pack.image("particle_circle.png", sized(32, 32, [white](cairo_t* cr) {
                   // Solid white up to 0.7 of the radius, 10.5 units, then a fade to nothing at
                   // 15, which gives the disc a soft edge.
                   radialSource(cr, {0, 0}, 15, {{0, white}, {0.7, white}, {1, white.withAlpha(0)}});
                   circlePath(cr, {0, 0}, 15);
                   cairo_fill(cr);
               }));
    pack.image("particle_smoke.png", sized(64, 64, [white](cairo_t* cr) {
                   for (int i = 0; i < 5; ++i) {
                       // Subtracting 0.5 centres the puffs on the origin. For noise from 0 to 1
                       // the offsets reach 12 each way, so with a radius of 18 a puff ends at most
                       // 30 from the middle along either axis, inside the picture's 32.
                       glow(cr, {(noise(91, unsigned(i)) - 0.5) * 24, (noise(92, unsigned(i)) - 0.5) * 24},
                            18, white.withAlpha(0.6));
                   }
               }));
    pack.image("particle_glow.png", sized(64, 64, [white](cairo_t* cr) { glow(cr, {0, 0}, 31, white); }));
}

}  // namespace gen
