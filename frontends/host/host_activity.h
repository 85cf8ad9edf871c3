// The host activity: the "Java" side the game calls. It offers "popup1" (the exit prompt:
// the player is asked whether to leave, and the game ends on yes) and
// "ShareImageAndroidJNI" (finds the named picture in the writable directory and reports
// its full path; the window also opens it in the desktop's viewer). Registered for the
// life of the object. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

class HostActivity {
public:
    explicit HostActivity(bool window);
    ~HostActivity();
    HostActivity(const HostActivity&) = delete;
    HostActivity& operator=(const HostActivity&) = delete;

    bool exitPromptOpen() const { return promptOpen_; }
    // The player's answer to the exit prompt; yes ends the game.
    void answerExitPrompt(bool yes);

    // Shows a shared picture (its full path) in place of the desktop's viewer: the browser
    // page offers it for download or to the system's share sheet.
    void setViewer(std::function<void(const std::string& path)> viewer) { viewer_ = std::move(viewer); }

    // Opens a file or address with the desktop's opener, through a fixed program and
    // argument list (never a shell). Returns whether the program could be started.
    static bool openWithDesktop(const std::string& target);

private:
    void share(const std::optional<std::string>& name);
    bool window_;
    std::function<void(const std::string&)> viewer_;
    bool promptOpen_ = false;
};
