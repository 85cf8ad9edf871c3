/*
 * Runs the game in a window as a loop of frames: window events become player input, the session
 * takes one step, the changed picture is presented and the pacer waits. The loop ends when the
 * window closes, the session ends or a stop signal has been noted. run() turns that into an exit
 * status, and runWindow() turns an exception into a message and status 1.
 */
#include "frontends/salon/window_frontend.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/director.h"
#include "engine/core/gl_view.h"
#include "engine/core/trace.h"
#include "frontends/salon/stop_signals.h"

namespace {
using Kind = engine::WindowEvent::Kind;

constexpr engine::Size kDesign{768, 1024};
}  // namespace

// With an empty path no file is opened and no sink installed; the destructor tells the two cases
// apart by is_open(). The sink holds `this`, so it must be removed before the object goes away.
WindowFrontend::TraceOutput::TraceOutput(const std::string& path) {
    if (path.empty()) return;
    file_.open(path, std::ios::trunc);
    if (!file_) throw std::runtime_error("cannot write events to '" + path + "'");
    // Flushed event by event: a window that goes away abruptly (the display closing) keeps its trace.
    engine::trace::setSink(
        [this](const engine::trace::Event& e) { file_ << engine::trace::toJsonLine(e) << std::endl; });
}

WindowFrontend::TraceOutput::~TraceOutput() {
    if (!file_.is_open()) return;
    engine::trace::setSink(nullptr);
    file_.flush();
}

// Members are built in the order the class declares them, not the order written here: the trace
// first, so it catches the launch, and the audio device before the player, which keeps a pointer
// to it. They are destroyed in reverse, so the player goes while both still exist.
WindowFrontend::WindowFrontend(const Options& options)
    : trace_(options.events),
      window_("salon", kDesign),
      player_(options, &audio_, true, PlayerSession::StandIns::Live) {
    // Asked for only now, since the player's constructor has launched the game by this point.
    // Without a view the window keeps the title "salon".
    if (engine::GLView* view = engine::Director::getInstance().getOpenGLView())
        window_.setTitle(view->getName());
}

WindowFrontend::~WindowFrontend() = default;

int WindowFrontend::run() {
    while (frame()) {
    }
    if (int signal = stopSignal()) {
        std::fprintf(stderr, "salon: stopped by %s after the frame under way\n",
                     stopSignalName(signal).c_str());
        return stopStatus(signal);
    }
    return 0;
}

bool WindowFrontend::frame() {
    // A stop signal is seen between frames: the last one, and any save it made, is whole.
    if (closed_ || player_.ended() || stopSignal()) return false;
    for (const engine::WindowEvent& e : window_.pollEvents()) handle(e);
    // Events polled along with the close are still handled, but no game step follows it.
    if (closed_) return false;
    player_.step();
    if (player_.ended()) return false;
    // In the background the game is still stepped but nothing is composed. The pacer below waits
    // all the same, so the loop does not spin.
    if (!player_.background()) window_.present(player_.screen(), player_.compose());
    if (paced_) pacer_.wait();
    return true;
}

void WindowFrontend::handle(const engine::WindowEvent& e) {
    using Input = PlayerInput::Kind;
    switch (e.kind) {
        case Kind::PointerDown:
            player_.handle({Input::PointerDown, e.point, e.inside, e.pointer});
            break;
        case Kind::PointerMove:
            player_.handle({Input::PointerMove, e.point, e.inside, e.pointer});
            break;
        case Kind::PointerUp:
            player_.handle({Input::PointerUp, e.point, e.inside, e.pointer});
            break;
        case Kind::Back:
            player_.handle({Input::Back, {}, false});
            break;
        case Kind::Minimized:
            player_.handle({Input::Hidden, {}, false});
            break;
        case Kind::Restored:
            player_.handle({Input::Shown, {}, false});
            break;
        case Kind::Redraw:
            break;  // the window shows its last frame again at the next present
        case Kind::Close:
            closed_ = true;
            break;
    }
}

int runWindow(const Options& options) {
    // The front end is built inside the try, so a failed start is reported like a failure while
    // running, after the parts already opened have been torn down.
    try {
        WindowFrontend window(options);
        return window.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "salon: %s\n", e.what());
        return 1;
    }
}
