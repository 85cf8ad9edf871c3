/*
 * Turns pointer, back-key and visibility input into script commands, and lays the overlays over
 * the game's frame. handle() leaves what concerns the game in pending_, and step() carries it out
 * at the next frame; closing the review prompt is the exception and happens at once. presses_
 * remembers where each held pointer went down, and that decides who gets its moves and its
 * release. compose() keeps the overlay list it drew last, so it can tell which parts of the screen
 * have to be repainted.
 */
#include "frontends/host/player_session.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/damage.h"
#include "engine/core/director.h"
#include "engine/core/settings_store.h"

namespace {
using Kind = PlayerInput::Kind;

// Touch points go to the game, and into the recording, at 1/100 point, which keeps the
// recorded scripts short and readable.
double hundredths(float v) {
    // Widened to double first, so the result is the double nearest to the two-decimal number:
    // 123.456 becomes 123.46, which formatCommand can write in five digits.
    return std::round(double(v) * 100.0) / 100.0;
}

// Every line starts with '#', so parseScript skips the header on replay. The settings are read at
// the moment of the call, which therefore has to come before the game can change them.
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
        // Whatever is not a bool is taken for an int; std::get throws if the entry holds another
        // type.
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

PlayerSession::PlayerSession(const Options& options, engine::AudioDevice* audio, bool window,
                             StandIns standIns)
    : options_(options),
      host_(options_, audio, window),
      recorder_(makeRecorder(options_)),
      session_(host_, recorder_.get()),
      overlays_(host_.ads(), host_.review(), host_.activity(), float(options.frameHeight)) {
    // The members are initialised in the order the class declares them: host_ takes the options_
    // copy made before it, and the recorder reads the settings after host_ exists but before this
    // launch.
    host_.launch();
    engine::Size win = engine::Director::getInstance().getWinSize();
    game_ = engine::Canvas(int(win.width), int(win.height));
    if (options_.ads && standIns == StandIns::Live) {
        // Placements load a while after start, as they do on a phone.
        double banner = std::round(kBannerShare * options_.frameHeight);
        // The script form of this command accepts whole pixels only, hence the rounding: 0.08 *
        // 1024 = 81.92 becomes 82.
        session_.apply(LiveSession::command("ad-banner-height", std::vector<double>{banner}));
        host_.ads().loadAfter("home", kAdsLoadSeconds);
        host_.ads().loadAfter("gameover", kAdsLoadSeconds);
    }
}

void PlayerSession::step() {
    // What takes no frame goes in at once; then one touch phase or back key, else nothing.
    while (!pending_.empty()) {
        ScriptCommand c = std::move(pending_.front());
        pending_.pop_front();
        // A true result ends the step, so a down and an up that arrived together are spread over
        // two frames. Whatever is still queued waits for the next step.
        if (session_.apply(c) || session_.ended()) return;
    }
    session_.idleFrame();
}

void PlayerSession::queue(ScriptCommand command) {
    // A pointer reports many moves a frame; the game needs the latest one of each finger. A
    // waiting move of the same finger is replaced, looking back past other fingers' moves only.
    if (command.name == "move") {
        // With "down 0, move 0, move 1" waiting, a new move of finger 0 overwrites the second
        // entry. The search stops at the first entry that is not a move, so a move never jumps
        // ahead of a down or up.
        for (auto it = pending_.rbegin(); it != pending_.rend() && it->name == "move"; ++it) {
            if (it->finger != command.finger) continue;
            *it = std::move(command);
            return;
        }
    }
    pending_.push_back(std::move(command));
}

ScriptCommand PlayerSession::touchCommand(const char* name, int finger, engine::Vec2 at) {
    ScriptCommand c = LiveSession::command(name, std::vector<double>{hundredths(at.x), hundredths(at.y)});
    c.finger = finger;
    return c;
}

std::vector<PlayerSession::Press>::iterator PlayerSession::pressOf(const engine::Pointer& pointer) {
    // The iterator is good only until presses_ next grows or shrinks.
    return std::find_if(presses_.begin(), presses_.end(),
                        [&](const Press& p) { return p.pointer == pointer; });
}

void PlayerSession::pointerDown(const PlayerInput& e) {
    // A press turned away here is not remembered, so its later moves and its release are ignored
    // too. A second down of a held pointer changes nothing.
    if (!e.inside || background_ || pressOf(e.pointer) != presses_.end()) return;
    // The target is settled once, at the press: a drag that starts on the game stays the game's
    // even when it passes over the banner.
    Press press{e.pointer, overlays_.hit(e.point), 0, e.point};
    if (press.target == OverlayTarget::Game) {
        // The lowest finger number that no pointer on the game holds; none free: left out.
        auto taken = [&](int f) {
            return std::any_of(presses_.begin(), presses_.end(), [&](const Press& p) {
                return p.target == OverlayTarget::Game && p.finger == f;
            });
        };
        while (press.finger <= kMaxFinger && taken(press.finger)) ++press.finger;
        // With fingers 0 and 2 held, the next press gets 1. When none is free, the return comes
        // before the pointer is stored, so nothing of it reaches the game.
        if (press.finger > kMaxFinger) return;
        queue(touchCommand("down", press.finger, e.point));
    }
    presses_.push_back(press);
}

void PlayerSession::handle(const PlayerInput& e) {
    switch (e.kind) {
        case Kind::PointerDown:
            pointerDown(e);
            break;
        case Kind::PointerMove: {
            auto press = pressOf(e.pointer);
            if (press == presses_.end()) break;
            if (press->target == OverlayTarget::Game) queue(touchCommand("move", press->finger, e.point));
            // Kept for Hidden, which has to cancel the finger somewhere but brings no point of its
            // own.
            press->at = e.point;
            break;
        }
        case Kind::PointerUp:
        case Kind::PointerCancel: {
            auto press = pressOf(e.pointer);
            if (press == presses_.end()) break;
            const bool cancel = e.kind == Kind::PointerCancel;
            // The game gets the release wherever it happens, even over an overlay that has opened
            // since, or the finger would stay down for it.
            if (press->target == OverlayTarget::Game)
                queue(touchCommand(cancel ? "cancel" : "up", press->finger, e.point));
            else if (!cancel && overlays_.hit(e.point) == press->target)
                perform(press->target);  // a button acts when it is pressed and released on it
            // The finger number is free from here on, although its "up" may still be waiting. A
            // new "down" with that number is queued behind it, so the game sees them in order.
            presses_.erase(press);
            break;
        }
        case Kind::Back:
            if (background_) break;
            if (OverlayTarget t = overlays_.backTarget(); t != OverlayTarget::Game)
                perform(t);
            else
                queue(LiveSession::command("back"));
            break;
        case Kind::Hidden:
            if (background_) break;
            // Fingers on the game when the app leaves are cancelled, as the system does.
            for (const Press& p : presses_)
                if (p.target == OverlayTarget::Game) queue(touchCommand("cancel", p.finger, p.at));
            presses_.clear();
            // Set after the cancels are queued and before "pause", so the game loses its touches
            // first. The flag also drops repeated Hidden or Shown events, which keeps pause and
            // resume in pairs.
            background_ = true;
            queue(LiveSession::command("pause"));
            break;
        case Kind::Shown:
            if (!background_) break;
            background_ = false;
            queue(LiveSession::command("resume"));
            break;
    }
}

void PlayerSession::perform(OverlayTarget target) {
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

// The result refers to damage_, which the next call overwrites.
const std::vector<engine::PixelRect>& PlayerSession::compose() {
    auto& director = engine::Director::getInstance();
    const int w = game_.width, h = game_.height;
    damage_.clear();
    if (director.render(game_)) damage_ = director.getLastDamage();
    engine::DrawList overlay = overlays_.drawList(host_.renderer());
    // The old and the new list both count: where a dialog has just closed, the game beneath it
    // must be painted again. So overlayDrawn_ is replaced only after the comparison.
    if (overlay != overlayDrawn_) {
        engine::Renderer& renderer = host_.renderer();
        auto measure = [&renderer](const engine::DrawItem& i) { return renderer.textSize(i.style, i.text); };
        damage_ =
            engine::joinDamage(damage_, engine::findDamage(overlayDrawn_, overlay, w, h, measure), w, h);
        overlayDrawn_ = std::move(overlay);
    }
    // A new canvas holds nothing yet, so one rectangle of full size takes the place of the partial
    // ones.
    if (screen_.width != w || screen_.height != h) {
        screen_ = engine::Canvas(w, h);
        damage_.assign(1, engine::PixelRect{0, 0, w, h});
    }
    if (!damage_.empty()) {
        // The overlays are drawn over the game's frame where either changed, and nowhere else.
        engine::DrawItem game;
        game.kind = engine::DrawItem::Kind::Canvas;
        // A pointer to the member, which stays good because a session can't be copied or moved.
        game.canvas = &game_;
        game.source = engine::Rect(0, 0, float(w), float(h));
        screenList_.assign(1, game);
        screenList_.insert(screenList_.end(), overlayDrawn_.begin(), overlayDrawn_.end());
        host_.renderer().drawRegion(screenList_, screen_, damage_, engine::Canvas::argb(255, 0, 0, 0));
    }
    return damage_;
}
