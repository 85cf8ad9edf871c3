// The application object: the launch sequence, and pausing and resuming the render loop
// and the music when the app leaves and re-enters the foreground. Created by the start
// hook and owned by the process-wide pointer there.
#pragma once

#include "engine/core/application.h"

class AppDelegate : public engine::Application {
public:
    ~AppDelegate() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};
