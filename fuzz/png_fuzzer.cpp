// PNG images: any bytes decode to a picture of at most 8192 pixels a side, or to nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/backends/software/png_io.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    auto canvas = engine::decodePngCanvas(data, size);
    if (canvas && (canvas->width > 8192 || canvas->height > 8192)) std::abort();
    return 0;
}
