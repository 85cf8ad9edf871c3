// The process-wide random source: one 32-bit Mersenne Twister, plus the C library's rand().
// The uniform draws over it are this engine's own arithmetic, not a standard library's
// distributions (those differ between libraries), so the same seed gives the same numbers on
// every platform and a trace from one replays on another. The front end may seed both
// generators so that headless runs replay exactly. Main thread only.
#pragma once

#include <random>

namespace engine {

std::mt19937& randomEngine();

// Seeds the Mersenne Twister and the C library's generator.
void seedRandom(unsigned seed);

// Uniform integer in [min, max] (closed range) from the shared engine.
int randomInt(int min, int max);

// Uniform real in [min, max) (half-open) from the shared engine.
float randomReal(float min, float max);

// The same draws from any Mersenne Twister (a particle system keeps its own).
// Integers: a draw at or above the largest multiple of the range's size is rejected and drawn
// again, then divided by the scaling factor. `max` below `min` gives `min` and draws nothing.
int uniformInt(std::mt19937& engine, int min, int max);
// Reals: one draw over 2^32, kept below 1, scaled onto [min, max) in float arithmetic.
float uniformReal(std::mt19937& engine, float min, float max);

// The C library's rand().
int cRandom();

}  // namespace engine
