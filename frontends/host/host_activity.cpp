/*
 * Answers the two static Java methods the game calls, one opening the exit prompt and one sharing
 * a picture. The prompt is only a flag that waits for answerExitPrompt; a share request is
 * checked, traced, and then goes to the viewer, to the desktop or no further.
 */
#include "frontends/host/host_activity.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "app_base/activity.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/java_bridge.h"
#include "engine/core/trace.h"

extern char** environ;

HostActivity::HostActivity(bool window) : window_(window) {
    // Both handlers capture this, so the destructor has to unregister them before the object goes.
    engine::java::registerStaticMethod(AppActivityClassName, kExitPromptMethod, kExitPromptSignature,
                                       [this](const std::optional<std::string>&) {
                                           promptOpen_ = true;
                                           engine::trace::emit("prompt", {{"kind", "exit"}, {"op", "open"}});
                                       });
    engine::java::registerStaticMethod(AppActivityClassName, kShareImageMethod, kShareImageSignature,
                                       [this](const std::optional<std::string>& name) { share(name); });
}

HostActivity::~HostActivity() {
    engine::java::unregisterStaticMethod(kExitPromptMethod);
    engine::java::unregisterStaticMethod(kShareImageMethod);
}

void HostActivity::answerExitPrompt(bool yes) {
    // An answer with no prompt open is dropped, so a repeated yes cannot end the game twice.
    if (!promptOpen_) return;
    promptOpen_ = false;
    engine::trace::emit("prompt", {{"kind", "exit"}, {"op", yes ? "leave" : "stay"}});
    if (yes) engine::Director::getInstance().end();
}

void HostActivity::share(const std::optional<std::string>& name) {
    // Only a bare file name is accepted: the picture must lie in the writable directory.
    std::string file = name.value_or("");
    // "cat.png" passes; an empty name, "..", or "../cat.png" with its slash does not, and its path
    // stays empty.
    bool bare = !file.empty() && file.find('/') == std::string::npos && file != "." && file != "..";
    std::string path = bare ? engine::files::getWritablePath() + file : std::string();
    std::error_code ec;
    bool exists = bare && std::filesystem::is_regular_file(path, ec);
    // Refused and missing pictures are traced as well, before any early return.
    engine::trace::emit("share", {{"file", file}, {"path", path}, {"exists", exists}});
    // A viewer takes precedence over the window setting, and a missing picture is then skipped
    // without a message.
    if (viewer_) {
        if (exists) viewer_(path);
        return;
    }
    if (!window_) return;
    if (!exists) {
        std::fprintf(stderr, "share: no picture \"%s\" in the writable directory\n", file.c_str());
        return;
    }
    std::printf("Shared picture: %s\n", path.c_str());
    std::fflush(stdout);
    openWithDesktop(path);
}

bool HostActivity::openWithDesktop(const std::string& target) {
#ifdef __EMSCRIPTEN__
    // A page has no desktop to hand things to: it shows shared pictures and opens addresses
    // itself (setViewer, the URL opener).
    std::fprintf(stderr, "cannot open %s outside a desktop\n", target.c_str());
    return false;
#else
    // The spawn call wants non-const pointers but does not change the strings. The target is one
    // argument, so spaces in it don't split it, and the null ends the list.
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns an error number, not -1. Success means only that the program started;
    // its exit status is not looked at.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start xdg-open to open %s\n", target.c_str());
        return false;
    }
    // Reap it in the background so it leaves no zombie; the game goes on at once.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
#endif
}
