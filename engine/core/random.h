// The process-wide random source: one 32-bit Mersenne Twister used through the standard
// library's uniform distributions, plus the C library's rand(). The front end may seed
// both so that headless runs replay exactly. Main thread only.
#pragma once

#include <random>

namespace engine {

std::mt19937& randomEngine();

// Seeds the Mersenne Twister and the C library's generator.
void seedRandom(unsigned seed);

// Uniform integer in [min, max] (closed range).
int randomInt(int min, int max);

// Uniform real in [min, max) (half-open).
float randomReal(float min, float max);

// The C library's rand().
int cRandom();

}  // namespace engine
