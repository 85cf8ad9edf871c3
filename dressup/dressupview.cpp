#include "dressup/dressupview.h"

bool dressupview::init() {
    if (!SceneLayer::init()) return false;
    followBanner();
    return true;
}
