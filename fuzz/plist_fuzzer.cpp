// Particle .plist files: any bytes parse to an emitter description or to an error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/particles/detail/particle_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    (void)engine::particles::parseParticleConfig(std::string_view(reinterpret_cast<const char*>(data), size),
                                                 error);
    return 0;
}
