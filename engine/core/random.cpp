#include "engine/core/random.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace engine {

std::mt19937& randomEngine() {
    static std::mt19937 engine;  // default seed 5489, as the standard fixes it
    return engine;
}

void seedRandom(unsigned seed) {
    randomEngine().seed(seed);
    std::srand(seed);
}

int uniformInt(std::mt19937& engine, int min, int max) {
    if (max < min) return min;
    constexpr uint32_t kEngineRange = 0xFFFFFFFFu;  // max() - min() of a 32-bit twister
    const uint32_t range = uint32_t(int64_t(max) - int64_t(min));
    uint32_t draw = 0;
    if (range == kEngineRange) {
        draw = uint32_t(engine());
    } else {
        const uint32_t size = range + 1;
        const uint32_t scaling = kEngineRange / size;
        const uint32_t past = size * scaling;
        do draw = uint32_t(engine());
        while (draw >= past);
        draw /= scaling;
    }
    return int(int64_t(min) + int64_t(draw));
}

float uniformReal(std::mt19937& engine, float min, float max) {
    float unit = float(uint32_t(engine())) / 4294967296.0f;
    // A draw near 2^32 rounds up to 1 in float; the range stays half-open.
    if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
    return unit * (max - min) + min;
}

int randomInt(int min, int max) {
    return uniformInt(randomEngine(), min, max);
}

float randomReal(float min, float max) {
    return uniformReal(randomEngine(), min, max);
}

int cRandom() {
    return std::rand();
}

}  // namespace engine
