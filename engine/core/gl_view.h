// The view: the device frame (pixels) and the design resolution the game lays out in.
// With stretch-to-fill the window is always the design size in points, whatever the frame;
// the front end sets the frame size before the game creates its view.
#pragma once

#include <memory>
#include <string>

#include "engine/core/types.h"

namespace engine {

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll };

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class GLView {
public:
    static std::unique_ptr<GLView> create(const std::string& name);
    explicit GLView(std::string name);

    const std::string& getName() const { return name_; }
    Size getFrameSize() const { return frame_; }
    void setFrameSize(Size s) { frame_ = s; }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // Frame size used by views created from now on (set by the front end).
    static void setDefaultFrameSize(Size s);
    static Size defaultFrameSize();
    static void setGLContextAttrs(GLContextAttrs attrs);
    static GLContextAttrs getGLContextAttrs();

private:
    std::string name_;
    Size frame_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

}  // namespace engine
