/*
 * Turns the XML property list of a particle effect into a ParticleConfig and, as a separate step,
 * limits a config to what can be drawn. parseParticleConfig() indexes the top dictionary in a
 * PlistDict and then reads each setting by key with a fallback, so a missing or mistyped setting
 * does not fail the parse. Only bad XML, a missing dictionary or one without the marker keys gives
 * nullopt and an error text. clampForDrawing() changes the config in place and returns a
 * description of what it lowered.
 */
#include "engine/particles/detail/particle_config.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <pugixml.hpp>

#include "engine/core/log.h"

namespace engine::particles {
namespace {

struct PlistValue {
    enum class Kind { Number, String, Other };
    Kind kind = Kind::Other;
    double number = 0;
    std::string text;
};

std::optional<double> parseNumber(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    // from_chars accepts a minus but no leading plus, so "+1.5" needs the sign removed.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // fast_float reads as std::from_chars does (correctly rounded, whatever the locale) and is
    // there on every standard library, which floating-point from_chars is not.
    double v = 0;
    auto [end, ec] = fast_float::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be a number, so "12px" is refused. The isfinite test turns away "inf"
    // and "nan", which fast_float does read.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The top dictionary of a property list, key by key. Values that are neither numbers nor
// strings (nested dictionaries, arrays, data) are kept as present but opaque.
class PlistDict {
public:
    explicit PlistDict(const pugi::xml_node& dict) {
        std::string key;
        // True between a key element and its value. The value uses it up, so a second value in a
        // row is skipped; of two keys in a row the later one counts.
        bool haveKey = false;
        for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element) continue;
            std::string_view name = n.name();
            if (name == "key") {
                key = n.child_value();
                haveKey = true;
                continue;
            }
            if (!haveKey) continue;  // a value without a key: nothing can name it
            haveKey = false;
            PlistValue v;
            if (name == "real" || name == "integer") {
                // Text that is no number leaves the kind at Other: has() then finds the key while
                // number() gives nullopt.
                if (auto d = parseNumber(n.child_value())) {
                    v.kind = PlistValue::Kind::Number;
                    v.number = *d;
                }
            } else if (name == "true" || name == "false") {
                // Booleans are stored as 1 and 0, so a flag can be read through number() whether
                // the file writes it as true or as 1.
                v.kind = PlistValue::Kind::Number;
                v.number = name == "true" ? 1 : 0;
            } else if (name == "string") {
                v.kind = PlistValue::Kind::String;
                v.text = n.child_value();
            }
            // A key that appears twice keeps its later value.
            values_[key] = std::move(v);
        }
    }

    bool has(const std::string& key) const { return values_.count(key) != 0; }

    std::optional<double> number(const std::string& key) const {
        auto it = values_.find(key);
        if (it == values_.end() || it->second.kind != PlistValue::Kind::Number) return std::nullopt;
        return it->second.number;
    }

    // As a float; huge values are clamped so that the conversion stays defined.
    float real(const std::string& key, float fallback) const {
        auto v = number(key);
        // 1e30 is well inside the range of a float, whose largest value is about 3.4e38.
        return v ? float(std::clamp(*v, -1e30, 1e30)) : fallback;
    }

    Range range(const std::string& base, const std::string& variance, float fallback = 0) const {
        // The fallback is for the base alone; a missing variance is 0. The sign of a variance is
        // dropped, so -5 spreads as 5 does.
        return {real(base, fallback), std::fabs(real(variance, 0))};
    }

    std::string string(const std::string& key) const {
        auto it = values_.find(key);
        return it != values_.end() && it->second.kind == PlistValue::Kind::String ? it->second.text
                                                                                  : std::string();
    }

private:
    std::map<std::string, PlistValue> values_;
};

ColorRange readColor(const PlistDict& d, const std::string& prefix, const ColorRange& fallback) {
    auto channel = [&](const char* name, const Range& def) {
        // Prefix "start" and name "Red" give the keys "startColorRed" and "startColorVarianceRed".
        // Only the base of the fallback is used, so its spread does not carry over.
        return d.range(prefix + "Color" + name, prefix + "ColorVariance" + name, def.base);
    };
    return {channel("Red", fallback.r), channel("Green", fallback.g), channel("Blue", fallback.b),
            channel("Alpha", fallback.a)};
}

// A blend factor as the file writes it; nullopt when it is no GL factor at all.
std::optional<uint32_t> readBlendFactor(const PlistDict& d, const std::string& key, uint32_t fallback) {
    // A missing key takes the fallback, while a key with an unusable value gives nullopt; the
    // caller needs the two apart to report a bad pair.
    if (!d.has(key)) return fallback;
    auto v = d.number(key);
    // The range is tested before the cast because converting a negative or too large double to
    // uint32_t is undefined. A fraction such as 1.5 is refused, not rounded.
    if (!v || *v < 0 || *v > 0xFFFF || *v != std::floor(*v) || !gl::isBlendFactor(uint32_t(*v)))
        return std::nullopt;
    return uint32_t(*v);
}

std::string describeFactor(const PlistDict& d, const std::string& key) {
    auto v = d.number(key);
    return v ? format("%g", *v) : "\"" + d.string(key) + "\"";
}

// The largest value a range draws, and the range pulled under `limit`.
bool clampRange(Range& r, float limit) {
    if (r.base + r.spread <= limit) return false;
    // With a limit of 100, base 90 and spread 30 become 90 and 10, while base 150 and spread 30
    // become 100 and 0. Base plus spread then does not pass the limit.
    r.base = std::min(r.base, limit);
    r.spread = std::max(0.0f, limit - r.base);
    return true;
}

}  // namespace

std::optional<ParticleConfig> parseParticleConfig(std::string_view xml, std::string& error) {
    pugi::xml_document doc;
    // load_buffer works on its own copy, so the caller's text is not changed.
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = format("bad XML (%s at byte %td)", parsed.description(), parsed.offset);
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    std::string_view rootName = root.name();
    // A bare dict as the root is accepted as well as one inside a plist.
    pugi::xml_node dictNode = rootName == "dict"    ? root
                              : rootName == "plist" ? root.child("dict")
                                                    : pugi::xml_node();
    if (!dictNode) {
        error = "not a property list (no <plist><dict>)";
        return std::nullopt;
    }
    PlistDict d(dictNode);
    // Either key is enough to mark a particle definition, so a file may leave one of them out.
    if (!d.has("maxParticles") && !d.has("emitterType")) {
        error = d.has("frames") ? "a sprite sheet (frames and metadata), not a particle definition"
                                : "not a particle definition (no maxParticles or emitterType)";
        return std::nullopt;
    }

    ParticleConfig c;
    // Far past the drawing limit, only so that the conversion stays defined.
    c.maxParticles = int(std::lround(std::clamp(d.real("maxParticles", 0), 0.0f, 1e9f)));
    c.duration = d.real("duration", -1);
    // Editors default to normal blending on the straight colour.
    const BlendFunc normal{gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA};
    auto src = readBlendFactor(d, "blendFuncSource", normal.src);
    auto dst = readBlendFactor(d, "blendFuncDestination", normal.dst);
    // The factors the file writes are its blend setting; blendAdditive is the editors' older
    // shortcut for (SRC_ALPHA, ONE), which counts only where the file writes no factor.
    const bool additive = d.number("blendAdditive").value_or(0) != 0;
    // One written factor is enough; readBlendFactor() has already filled the other from the normal
    // pair.
    const bool explicitPair = d.has("blendFuncSource") || d.has("blendFuncDestination");
    // A pair with an unusable factor is dropped as a whole and falls through to additive or
    // normal, which the note below reports.
    if (explicitPair && src && dst) {
        c.blend = {*src, *dst};
    } else if (additive) {
        c.blend = BlendFunc::additive();
    } else {
        c.blend = normal;
    }
    if (explicitPair && !(src && dst))
        c.notes.push_back(format("blend pair (%s, %s) cannot be drawn; drawn as %s blending",
                                 describeFactor(d, "blendFuncSource").c_str(),
                                 describeFactor(d, "blendFuncDestination").c_str(),
                                 additive ? "additive" : "normal"));
    c.lifespan = d.range("particleLifespan", "particleLifespanVariance");
    // Asks for a number and not just the key, so a rate with unreadable text is derived like a
    // missing one.
    if (d.number("emissionRate")) {
        c.emissionRate = std::max(0.0f, d.real("emissionRate", 0));
    } else if (c.lifespan.base > 0) {
        // Emits a full set of particles per lifespan: 100 particles that live 2 s give 50 per
        // second.
        c.emissionRate = float(c.maxParticles) / c.lifespan.base;
    } else {
        c.emissionRate = std::numeric_limits<float>::infinity();  // a lifespan of 0: one instant burst
    }
    c.angle = d.range("angle", "angleVariance");
    c.startColor = readColor(d, "start", ColorRange{});
    // Must follow the start colour, whose bases stand in for the finish channels the file leaves
    // out.
    c.finishColor = readColor(d, "finish", c.startColor);
    // startSize stays unset when the file gives no number, which is different from a size of 0.
    if (d.number("startParticleSize"))
        c.startSize = d.range("startParticleSize", "startParticleSizeVariance");
    c.finishSize = d.range("finishParticleSize", "finishParticleSizeVariance", -1);
    // -1 marks a missing finish size, and a file may write it too. The exact comparison holds
    // because a float represents -1 exactly.
    c.finishSizeSameAsStart = c.finishSize.base == -1;
    c.sourcePosition = {d.real("sourcePositionx", 0), d.real("sourcePositiony", 0)};
    c.sourcePositionVariance = {std::fabs(d.real("sourcePositionVariancex", 0)),
                                std::fabs(d.real("sourcePositionVariancey", 0))};
    c.rotationStart = d.range("rotationStart", "rotationStartVariance");
    c.rotationEnd = d.range("rotationEnd", "rotationEndVariance");
    // Only exactly 1 selects Radius; a missing or other value means Gravity.
    c.mode = d.real("emitterType", 0) == 1 ? ParticleConfig::Mode::Radius : ParticleConfig::Mode::Gravity;
    c.speed = d.range("speed", "speedVariance");
    c.gravity = {d.real("gravityx", 0), d.real("gravityy", 0)};
    c.radialAccel = d.range("radialAcceleration", "radialAccelVariance");
    c.tangentialAccel = d.range("tangentialAcceleration", "tangentialAccelVariance");
    c.maxRadius = d.range("maxRadius", "maxRadiusVariance");
    c.minRadius = d.range("minRadius", "minRadiusVariance");
    c.rotatePerSecond = d.range("rotatePerSecond", "rotatePerSecondVariance");
    c.textureFileName = d.string("textureFileName");
    c.textureImageData = d.string("textureImageData");
    c.yCoordFlipped = int(d.real("yCoordFlipped", 1)) < 0 ? -1 : 1;
    return c;
}

std::string clampForDrawing(ParticleConfig& c, Size window) {
    std::vector<std::string> changed;
    // Twice the longer side: a window of 320 x 480 allows sizes up to 960 points.
    const float maxSize = 2 * std::max(window.width, window.height);
    if (c.maxParticles > kMaxParticles) {
        // The text is built before the assignment, while the old count is still there to show.
        changed.push_back(format("maxParticles %d to %d", c.maxParticles, kMaxParticles));
        c.maxParticles = kMaxParticles;
    }
    Range start = c.startSize.value_or(Range{});
    bool sized = clampRange(start, maxSize);
    // Clamping worked on a copy; it is written back only if a size was set, so an unset one stays
    // unset.
    if (c.startSize) c.startSize = start;
    // A finish size marked as the same as the start is skipped. The |= keeps the result of the
    // start size, so one message covers both.
    sized |= !c.finishSizeSameAsStart && clampRange(c.finishSize, maxSize);
    if (sized) changed.push_back(format("particle sizes to %g points", maxSize));
    if (clampRange(c.lifespan, kMaxLifespan)) changed.push_back(format("lifespans to %g s", kMaxLifespan));

    // An empty text tells the caller that nothing was changed.
    if (changed.empty()) return {};
    std::string text = "clamped to what a frame can hold:";
    for (size_t i = 0; i < changed.size(); ++i) text += (i ? ", " : " ") + changed[i];
    return text;
}

}  // namespace engine::particles
