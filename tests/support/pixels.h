// Reading a picture the way the tests place things: in window points, origin bottom-left.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/backends/software/png_io.h"
#include "engine/core/canvas.h"

// The pixel under window point (x, y) of `canvas` (row 0 of a canvas is its top).
inline uint32_t pixelAt(const engine::Canvas& canvas, float x, float y) {
    return canvas.at(int(x), canvas.height - 1 - int(y));
}

// A picture the game saved and a shot of the window it was taken from, both read back from
// PNG files, to see what the picture kept of the screen.
class SavedPicture {
public:
    // Fails the test (and ok() is false) when either file does not decode or the sizes differ.
    SavedPicture(const std::string& picture, const std::string& screen)
        : picture_(engine::loadPngCanvas(picture)), screen_(engine::loadPngCanvas(screen)) {
        if (!picture_ || !screen_)
            ADD_FAILURE() << "no picture " << (picture_ ? screen : picture);
        else if (picture_->width != screen_->width || picture_->height != screen_->height)
            ADD_FAILURE() << "the picture is " << picture_->width << "x" << picture_->height
                          << ", the screen " << screen_->width << "x" << screen_->height;
    }
    bool ok() const {
        return picture_ && screen_ && picture_->width == screen_->width &&
               picture_->height == screen_->height;
    }
    // Whether the picture shows the screen's own pixel at window point (x, y).
    bool keeps(float x, float y) const { return pixelAt(*picture_, x, y) == pixelAt(*screen_, x, y); }

private:
    std::optional<engine::Canvas> picture_, screen_;
};
