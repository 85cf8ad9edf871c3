/*
 * Keeps one generator inside a function, built on first use, so integer and real draws advance the
 * same sequence and their order decides what each returns.
 */
#include "engine/core/random.h"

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

int randomInt(int min, int max) { return std::uniform_int_distribution<int>(min, max)(randomEngine()); }

float randomReal(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(randomEngine());
}

int cRandom() { return std::rand(); }

}  // namespace engine
