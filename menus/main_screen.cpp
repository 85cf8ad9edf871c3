#include "menus/main_screen.h"

bool main_screen::init() {
    if (!SceneLayer::init()) return false;
    followBanner();
    return true;
}
