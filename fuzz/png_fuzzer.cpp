// PNG images: any bytes decode to a picture of an accepted size, or to nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/backends/software/png_io.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    auto canvas = engine::decodePngCanvas(data, size);
    if (canvas && !engine::imageSizeAccepted(uint64_t(canvas->width), uint64_t(canvas->height))) std::abort();
    return 0;
}
