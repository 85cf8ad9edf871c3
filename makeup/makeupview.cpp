#include "makeup/makeupview.h"

bool makeupview::init() {
    if (!SceneLayer::init()) return false;
    followBanner();
    return true;
}
