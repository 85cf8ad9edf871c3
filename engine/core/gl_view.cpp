/*
 * Stores the view's sizes and policy, plus process-wide defaults for the frame size and context
 * attributes.
 */
#include "engine/core/gl_view.h"

namespace engine {
namespace {
Size g_defaultFrame{768, 1024};
GLContextAttrs g_attrs;
}  // namespace

std::unique_ptr<GLView> GLView::create(const std::string& name) {
    return std::make_unique<GLView>(name);
}

// Copies the default frame size at this moment; changing the default later leaves existing views
// as they are.
GLView::GLView(std::string name) : name_(std::move(name)), frame_(g_defaultFrame) {}

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    design_ = {w, h};
    policy_ = policy;
}

void GLView::setDefaultFrameSize(Size s) {
    g_defaultFrame = s;
}
Size GLView::defaultFrameSize() {
    return g_defaultFrame;
}
void GLView::setGLContextAttrs(GLContextAttrs attrs) {
    g_attrs = attrs;
}
GLContextAttrs GLView::getGLContextAttrs() {
    return g_attrs;
}

}  // namespace engine
