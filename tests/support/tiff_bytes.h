// TIFF fixtures written through libtiff: the bytes of a small image with the layout a test
// asks for (alpha kind, compression, row order), so decoders are tested on real TIFF files.
// Header only; links libtiff. Each call owns its temporary file. Main thread only.
#pragma once

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine::testing {

struct TiffLayout {
    enum class Alpha { None, Straight, Premultiplied } alpha = Alpha::Straight;
    uint16_t compression = COMPRESSION_NONE;  // COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE, ...
    bool bottomRowFirst = false;              // ORIENTATION_BOTLEFT
};

// `straight`: w * h colours as 0xAARRGGBB, not premultiplied, top row first. Stored with the
// alpha kind of `layout` (premultiplied on the way for Alpha::Premultiplied).
inline std::vector<uint8_t> makeTiff(int w, int h, const std::vector<uint32_t>& straight,
                                     TiffLayout layout = {}) {
    std::string path = (std::filesystem::temp_directory_path() / "salon-tiff-XXXXXX").string();
    int fd = mkstemp(path.data());
    EXPECT_GE(fd, 0);
    TIFF* tif = TIFFFdOpen(fd, path.c_str(), "w");
    EXPECT_NE(tif, nullptr);
    const int channels = layout.alpha == TiffLayout::Alpha::None ? 3 : 4;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(channels));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, layout.compression);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, layout.bottomRowFirst ? ORIENTATION_BOTLEFT : ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(h));
    if (channels == 4) {
        uint16_t extra =
            layout.alpha == TiffLayout::Alpha::Straight ? EXTRASAMPLE_UNASSALPHA : EXTRASAMPLE_ASSOCALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
    }
    std::vector<uint8_t> row(size_t(w) * size_t(channels));
    for (int y = 0; y < h; ++y) {
        const int from = layout.bottomRowFirst ? h - 1 - y : y;
        for (int x = 0; x < w; ++x) {
            uint32_t p = straight[size_t(from) * size_t(w) + size_t(x)];
            uint32_t a = p >> 24, c[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
            for (int i = 0; i < 3; ++i) {
                if (layout.alpha == TiffLayout::Alpha::Premultiplied) c[i] = (c[i] * a + 127) / 255;
                row[size_t(x) * size_t(channels) + size_t(i)] = uint8_t(c[i]);
            }
            if (channels == 4) row[size_t(x) * 4 + 3] = uint8_t(a);
        }
        EXPECT_EQ(TIFFWriteScanline(tif, row.data(), uint32_t(y), 0), 1);
    }
    TIFFClose(tif);  // closes fd as well
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    return bytes;
}

}  // namespace engine::testing
