#include "frontends/salon/window_frontend.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "engine/core/damage.h"
#include "engine/core/director.h"
#include "engine/core/gl_view.h"
#include "engine/core/settings_store.h"
#include "engine/core/trace.h"

namespace {
using Kind = engine::WindowEvent::Kind;

constexpr engine::Size kDesign{768, 1024};

// Touch points go to the game, and into the recording, at 1/100 point, which keeps the
// recorded scripts short and readable.
double hundredths(float v) {
    return std::round(double(v) * 100.0) / 100.0;
}

std::string recordingHeader(const Options& o) {
    std::ostringstream s;
    s << "# A window session of salon, as a driver script. Replay it to the same trace with\n"
      << "#   salon --headless --script FILE --frame " << o.frameWidth << 'x' << o.frameHeight << " --seed "
      << o.seed << (o.ads ? "" : " --ads off") << " --data DIR\n"
      << "# where DIR holds the settings the game started with:";
    const auto& entries = engine::SettingsStore::getInstance().entries();
    if (entries.empty()) s << " none (a fresh directory)";
    for (const auto& [key, value] : entries) {
        s << ' ' << key << '=';
        if (std::holds_alternative<bool>(value))
            s << (std::get<bool>(value) ? "true" : "false");
        else
            s << std::get<int>(value);
    }
    s << '\n';
    return s.str();
}

std::unique_ptr<ScriptRecorder> makeRecorder(const Options& o) {
    if (o.record.empty()) return nullptr;
    return std::make_unique<ScriptRecorder>(o.record, recordingHeader(o));
}

}  // namespace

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

WindowFrontend::WindowFrontend(const Options& options)
    : options_(options),
      trace_(options.events),
      window_("salon", kDesign),
      host_(options_, &audio_, true),
      recorder_(makeRecorder(options_)),
      session_(host_, recorder_.get()),
      overlays_(host_.ads(), host_.review(), host_.activity(), float(options.frameHeight)) {
    host_.launch();
    auto& director = engine::Director::getInstance();
    if (engine::GLView* view = director.getOpenGLView()) window_.setTitle(view->getName());
    engine::Size win = director.getWinSize();
    game_ = engine::Canvas(int(win.width), int(win.height));
    if (options_.ads) {
        // Placements load a while after start, as they do on a phone.
        double banner = std::round(kBannerShare * options_.frameHeight);
        session_.apply(LiveSession::command("ad-banner-height", std::vector<double>{banner}));
        host_.ads().loadAfter("home", kAdsLoadSeconds);
        host_.ads().loadAfter("gameover", kAdsLoadSeconds);
    }
}

WindowFrontend::~WindowFrontend() = default;

int WindowFrontend::run() {
    while (frame()) {
    }
    return 0;
}

bool WindowFrontend::frame() {
    if (closed_ || session_.ended()) return false;
    for (const engine::WindowEvent& e : window_.pollEvents()) handle(e);
    if (closed_) return false;
    runGameFrame();
    if (session_.ended()) return false;
    if (!background_) draw();
    if (paced_) pacer_.wait();
    return true;
}

void WindowFrontend::runGameFrame() {
    // What takes no frame goes in at once; then one touch phase or back key, else nothing.
    while (!pending_.empty()) {
        ScriptCommand c = std::move(pending_.front());
        pending_.pop_front();
        if (session_.apply(c) || session_.ended()) return;
    }
    session_.idleFrame();
}

void WindowFrontend::queue(ScriptCommand command) {
    // The mouse reports many moves a frame; the game needs the latest one.
    if (command.name == "move" && !pending_.empty() && pending_.back().name == "move") {
        pending_.back() = std::move(command);
        return;
    }
    pending_.push_back(std::move(command));
}

void WindowFrontend::handle(const engine::WindowEvent& e) {
    auto at = [&](const char* name) {
        return LiveSession::command(name, std::vector<double>{hundredths(e.point.x), hundredths(e.point.y)});
    };
    switch (e.kind) {
        case Kind::PointerDown: {
            if (finger_ != Finger::Up || !e.inside || background_) break;
            holder_ = e.pointer;
            OverlayTarget target = overlays_.hit(e.point);
            if (target == OverlayTarget::Game) {
                finger_ = Finger::Game;
                queue(at("down"));
            } else {
                finger_ = Finger::Overlay;
                pressed_ = target;
            }
            fingerAt_ = e.point;
            break;
        }
        case Kind::PointerMove:
            if (finger_ == Finger::Up || e.pointer != holder_) break;
            if (finger_ == Finger::Game) queue(at("move"));
            fingerAt_ = e.point;
            break;
        case Kind::PointerUp:
            if (finger_ == Finger::Up || e.pointer != holder_) break;
            if (finger_ == Finger::Game) queue(at("up"));
            // A button acts when it is pressed and released on it.
            if (finger_ == Finger::Overlay && overlays_.hit(e.point) == pressed_) perform(pressed_);
            finger_ = Finger::Up;
            break;
        case Kind::Back:
            if (background_) break;
            if (OverlayTarget t = overlays_.backTarget(); t != OverlayTarget::Game)
                perform(t);
            else
                queue(LiveSession::command("back"));
            break;
        case Kind::Minimized:
            if (background_) break;
            // A finger on the game when the app leaves is cancelled, as the system does.
            if (finger_ == Finger::Game)
                queue(LiveSession::command(
                    "cancel", std::vector<double>{hundredths(fingerAt_.x), hundredths(fingerAt_.y)}));
            finger_ = Finger::Up;
            background_ = true;
            queue(LiveSession::command("pause"));
            break;
        case Kind::Restored:
            if (!background_) break;
            background_ = false;
            queue(LiveSession::command("resume"));
            break;
        case Kind::Redraw:
            break;  // the window shows its last frame again at the next present
        case Kind::Close:
            closed_ = true;
            break;
    }
}

void WindowFrontend::perform(OverlayTarget target) {
    switch (target) {
        case OverlayTarget::InterstitialClose:
            queue(LiveSession::command("ad-close"));
            break;
        case OverlayTarget::PromptYes:
            queue(LiveSession::withText("prompt", "yes"));
            break;
        case OverlayTarget::PromptNo:
            queue(LiveSession::withText("prompt", "no"));
            break;
        case OverlayTarget::ReviewClose:
            // The game never learns of it, so there is nothing to replay.
            host_.review().closePrompt();
            break;
        case OverlayTarget::Game:
        case OverlayTarget::Blocked:
            break;
    }
}

void WindowFrontend::draw() {
    auto& director = engine::Director::getInstance();
    const int w = game_.width, h = game_.height;
    std::vector<engine::PixelRect> damage;
    if (director.render(game_)) damage = director.getLastDamage();
    engine::DrawList overlay = overlays_.drawList(host_.renderer());
    if (overlay != overlayDrawn_) {
        engine::Renderer& renderer = host_.renderer();
        auto measure = [&renderer](const engine::DrawItem& i) { return renderer.textSize(i.style, i.text); };
        damage = engine::joinDamage(damage, engine::findDamage(overlayDrawn_, overlay, w, h, measure), w, h);
        overlayDrawn_ = std::move(overlay);
    }
    if (screen_.width != w || screen_.height != h) {
        screen_ = engine::Canvas(w, h);
        damage.assign(1, engine::PixelRect{0, 0, w, h});
    }
    if (!damage.empty()) {
        // The overlays are drawn over the game's frame where either changed, and nowhere else.
        engine::DrawItem game;
        game.kind = engine::DrawItem::Kind::Canvas;
        game.canvas = &game_;
        game.source = engine::Rect(0, 0, float(w), float(h));
        screenList_.assign(1, game);
        screenList_.insert(screenList_.end(), overlayDrawn_.begin(), overlayDrawn_.end());
        host_.renderer().drawRegion(screenList_, screen_, damage, engine::Canvas::argb(255, 0, 0, 0));
    }
    window_.present(screen_, damage);
}

int runWindow(const Options& options) {
    try {
        WindowFrontend window(options);
        return window.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "salon: %s\n", e.what());
        return 1;
    }
}
