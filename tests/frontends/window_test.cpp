// The window front end under SDL's dummy video and audio drivers: mouse clicks and touches
// reach the game at the design point they show, the back key, minimise/restore, closing, the banner
// and the overlays of the stand-ins and the exit prompt. Input is pushed into SDL's queue
// as real events; frames run back to back on the virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/BridgeClass.h"
#include "engine/backends/sdl/frame_stretch.h"
#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/core/log.h"
#include "engine/core/sprite.h"
#include "engine/core/trace.h"
#include "frontends/host/script.h"
#include "frontends/salon/window_frontend.h"
#include "tests/frontends/synthetic_input.h"
#include "tests/support/salon_run.h"

namespace {
using synthetic::Mouse;

struct Heard {
    std::string phase;
    engine::Vec2 at;
    unsigned long frame;
    int id = 0;  // the finger
};

// A layer that takes the back key, to see what reaches the game's key handlers.
class KeyProbe : public engine::Layer {
public:
    void onKeyReleased(int keyCode) override { keys.push_back(keyCode); }
    std::vector<int> keys;
};

class Window : public ::testing::Test {
protected:
    // SDL reads these variables when it starts its video and audio, so they must be set before the
    // first front end is built.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void SetUp() override {
        std::string dir = freshDirectory("window");
        options_.assets = SALON_BINARY_DIR "/assets";
        options_.data = dir + "/data";
        options_.record = dir + "/recorded.txt";
        engine::setLogToStderr(false);
        // The sink goes in before the front end is built, so the events of the launch are in
        // trace_ too.
        engine::trace::setSink([this](const engine::trace::Event& e) { trace_.push_back(e); });
        front_ = std::make_unique<WindowFrontend>(options_);
        front_->setPaced(false);
        addProbes();
    }

    // The front end goes first, while its events still have a sink. The sink captures this fixture
    // and must be removed before the fixture dies. One test calls TearDown() and SetUp() itself,
    // so the pair has to work more than once.
    void TearDown() override {
        front_.reset();
        engine::trace::setSink(nullptr);
        engine::setLogToStderr(true);
    }

    // A touch listener in front of everything the game shows, and a key layer.
    void addProbes() {
        auto& director = engine::Director::getInstance();
        engine::Scene* scene = director.getRunningScene();
        ASSERT_NE(scene, nullptr);
        engine::Node* node = scene->addChild(std::make_unique<engine::Node>(), 1 << 20);
        auto listener = engine::TouchListener::create();
        listener->setSwallowTouches(true);
        auto hear = [this](const char* phase) {
            return [this, phase](engine::Touch* t) {
                touches_.push_back(
                    {phase, t->getLocation(), engine::Director::getInstance().getTotalFrames(), t->getId()});
            };
        };
        listener->onTouchBegan = [hear](engine::Touch* t) {
            hear("began")(t);
            return true;
        };
        listener->onTouchMoved = hear("moved");
        listener->onTouchEnded = hear("ended");
        listener->onTouchCancelled = hear("cancelled");
        director.getEventDispatcher().addListenerWithSceneGraphPriority(listener, node);
        keys_ = scene->addChild(std::make_unique<KeyProbe>());
        keys_->setKeyboardEnabled(true);
    }

    // A failed ASSERT leaves only this helper, not the calling test. Tests that expect the window
    // to end call front_->frame() directly.
    void frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(front_->frame()) << "the window ended early";
    }
    // Both events are pushed at once, but the game gets one touch phase a frame, so three frames
    // leave room for the press and the release.
    void click(engine::Vec2 designPoint) {
        synthetic::mouse(window(), Mouse::Down, designPoint);
        synthetic::mouse(window(), Mouse::Up, designPoint);
        frames(3);
    }
    // The frame lets the front end take up the new size. Resize before pushing design points,
    // because they are turned into pixels with the size of that moment.
    void resize(int w, int h) {
        SDL_SetWindowSize(SDL_GetWindowFromID(window().id()), w, h);
        frames(1);
    }
    engine::SdlWindow& window() { return front_->window(); }
    GameHost& host() { return front_->host(); }

    // One pointer's phase at a design point, pushed as the device reports it.
    using Press = std::function<void(Mouse, engine::Vec2)>;
    Press mousePress() {
        return [this](Mouse m, engine::Vec2 p) { synthetic::mouse(window(), m, p); };
    }
    // A finger as SDL reports the only one on a touch screen: its copy as the mouse, then the
    // finger's own event.
    Press fingerPress(SDL_FingerID id) {
        return [this, id](Mouse m, engine::Vec2 p) {
            synthetic::mouse(window(), m, p, SDL_TOUCH_MOUSEID);
            synthetic::finger(window(), m, p, id);
        };
    }
    void tap(const Press& press, engine::Vec2 p) {
        press(Mouse::Down, p);
        press(Mouse::Up, p);
        frames(3);
    }

    // From the title through the carousel into the spa, then rows of soap across the face
    // until the mask is finished and praised; every touch given by `press`.
    void paintSoapMask(const Press& press) {
        // Without the ads stand-in's banner the scenes are not squeezed: design points are window points.
        front_.reset();
        options_.ads = false;
        front_ = std::make_unique<WindowFrontend>(options_);
        front_->setPaced(false);
        frames(276);
        tap(press, {623, 424});
        frames(390);
        tap(press, {384, 512});
        frames(102);
        ASSERT_EQ(engine::Director::getInstance().getRunningScene()->layerClassName(), "Spa_View");

        press(Mouse::Down, {180, 115});
        frames(1);
        // Rows across the face, one move a frame: the soap's working area is 50 points above
        // the pointer.
        bool right = true;
        for (float y = 330; y <= 690; y += 30, right = !right) {
            for (int i = 0; i <= 30; ++i) {
                float t = float(i) / 30;
                press(Mouse::Move, {right ? 250 + 310 * t : 560 - 310 * t, y});
                frames(1);
            }
        }
        press(Mouse::Up, {250, 690});
        frames(2);
        bool praised = false;
        for (auto& e : trace_) praised |= e["type"] == "effect" && e["file"] == "tool_particle.mp3";
        EXPECT_TRUE(praised) << "the finished mask is praised";
    }

    // The recording's commands so far, idle frames left out.
    std::vector<std::string> recorded() const {
        // The file is read while the session is still running, so this relies on each command
        // having been written out by the time its frame is over.
        std::ifstream in(options_.record);
        std::stringstream s;
        s << in.rdbuf();
        ScriptError error{};
        auto commands = parseScript(s.str(), error);
        std::vector<std::string> out;
        if (!commands) {
            ADD_FAILURE() << "the recording does not parse: line " << error.line << ": " << error.message;
            return out;
        }
        // The banner height is left out with the idle frames, so tests can compare the list with
        // just the input they caused, as text such as "down 288 608".
        for (auto& c : *commands)
            if (c.name != "frames" && c.name != "ad-banner-height") out.push_back(formatCommand(c));
        return out;
    }
    std::vector<engine::trace::Event> traced(const std::string& type, const std::string& op) const {
        // The op is read with a default because some events may carry none, while the type is
        // expected on every event.
        std::vector<engine::trace::Event> out;
        for (auto& e : trace_)
            if (e["type"] == type && e.value("op", "") == op) out.push_back(e);
        return out;
    }

    // Kept as a member because recorded() needs its path and a test may change an option and build
    // front_ anew.
    Options options_;
    std::unique_ptr<WindowFrontend> front_;
    std::vector<engine::trace::Event> trace_;
    std::vector<Heard> touches_;
    // Owned by the scene it was added to, so it is good only while that scene keeps it. A test
    // that replaces front_ without calling addProbes() must not use it.
    KeyProbe* keys_ = nullptr;
};

// The cast keeps the lowest eight bits after the shift: 0xFFFFF4D6 shifted by 8 is 0xFFFFF4, which
// leaves 0xF4, or 244, for green.
uint8_t channel(uint32_t p, int shift) {
    return uint8_t(p >> shift);
}

// Whether two opaque pixels are within `tolerance` in every colour channel.
bool near(uint32_t a, uint32_t b, int tolerance) {
    // Red, green and blue are compared in turn, and one channel too far off is enough to fail.
    // Alpha is ignored.
    for (int shift : {16, 8, 0})
        if (std::abs(int(channel(a, shift)) - int(channel(b, shift))) > tolerance) return false;
    return true;
}

std::string rgb(uint32_t p) {
    return std::to_string(channel(p, 16)) + "," + std::to_string(channel(p, 8)) + "," +
           std::to_string(channel(p, 0));
}
}  // namespace

TEST_F(Window, OpensInTheDesignsShapeFittingTheDisplay) {
    engine::Size s = window().size();
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    EXPECT_LE(s.height, float(usable.h));
    EXPECT_GE(s.height, 0.8f * float(usable.h)) << "the window should use most of the display's height";
    // Cross-multiplied form of 768:1024, or 3:4, which avoids a division: 600 x 800 gives 2400 on
    // both sides.
    EXPECT_EQ(s.width * 4, s.height * 3);
}

TEST_F(Window, AClickAtWindowPixelsReachesTheGameAtTheDesignPointItShows) {
    struct Case {
        int width, height;  // window
        int x, y;           // pixel clicked
        bool reaches;
        engine::Vec2 design;
    };
    // The design point is the pixel less the bar, divided by the scale, with y flipped. For (275,
    // 700) in 1000 x 800, x is (275 - 200) / 0.78125 = 96 and y is 1024 - 700 / 0.78125 = 128.
    const Case cases[] = {
        {600, 800, 300, 200, true, {384, 768}},   // exact fit, 0.78125 pixels a point
        {600, 800, 0, 799, true, {0, 1.28f}},     // bottom-left corner
        {1000, 800, 500, 200, true, {384, 768}},  // bars left and right, 200 pixels each
        {1000, 800, 275, 700, true, {96, 128}},  {1000, 800, 100, 400, false, {}},  // on the left bar
        {600, 1000, 300, 300, true, {384, 768}},  // bars above and below, 100 pixels each
        {600, 1000, 300, 50, false, {}},          // on the top bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.x) +
                     "," + std::to_string(c.y));
        resize(c.width, c.height);
        // Cleared for each case, so the count below covers only this case's click.
        touches_.clear();
        synthetic::mouseAtPixel(window(), Mouse::Down, c.x, c.y);
        synthetic::mouseAtPixel(window(), Mouse::Up, c.x, c.y);
        // The frames run for clicks on the bars too, so an empty list means the click was dropped
        // and not that it is still waiting in the queue.
        frames(3);
        if (!c.reaches) {
            EXPECT_TRUE(touches_.empty());
            continue;
        }
        ASSERT_EQ(touches_.size(), 2u);
        EXPECT_EQ(touches_[0].phase, "began");
        EXPECT_EQ(touches_[1].phase, "ended");
        for (const Heard& h : touches_) {
            EXPECT_NEAR(h.at.x, c.design.x, 0.01);
            EXPECT_NEAR(h.at.y, c.design.y, 0.01);
        }
    }
}

TEST_F(Window, ADragReachesTheGameOnePhaseAFrameWithTheLatestMoveOfEachFrame) {
    resize(600, 800);
    synthetic::mouseAtPixel(window(), Mouse::Down, 100, 100);
    synthetic::mouseAtPixel(window(), Mouse::Move, 110, 100);
    synthetic::mouseAtPixel(window(), Mouse::Move, 120, 100);
    synthetic::mouseAtPixel(window(), Mouse::Move, 150, 100);
    // The first frame delivers the press and the second the move. Of the three moves only the last
    // counts: pixel 150 divided by 0.78125 is 192, the x expected below.
    frames(2);
    synthetic::mouseAtPixel(window(), Mouse::Up, 150, 100);
    frames(2);
    ASSERT_EQ(touches_.size(), 3u);
    EXPECT_EQ(touches_[0].phase, "began");
    EXPECT_EQ(touches_[1].phase, "moved");
    EXPECT_NEAR(touches_[1].at.x, 192, 0.01);
    EXPECT_EQ(touches_[2].phase, "ended");
    EXPECT_EQ(touches_[1].frame, touches_[0].frame + 1);
    EXPECT_EQ(touches_[2].frame, touches_[1].frame + 1);
    // Moves with no button held are no touch at all.
    SDL_Event hover{};
    // The state stays zero from the initialisation, so no button is held, unlike in the moves that
    // synthetic::mouseAtPixel() sends.
    hover.type = SDL_MOUSEMOTION;
    hover.motion.windowID = window().id();
    hover.motion.x = 200;
    hover.motion.y = 200;
    SDL_PushEvent(&hover);
    frames(2);
    EXPECT_EQ(touches_.size(), 3u);
}

// A touch screen's fingers and the mouse are each a finger of the game's own, numbered from 0 by
// the lowest number free. SDL's copy of a touch as the mouse, and of a click as a touch, is not
// delivered again. Moves of two fingers in one frame reach the game as the latest of each.
TEST_F(Window, EachFingerAndTheMouseIsAFingerOfItsOwn) {
    resize(600, 800);  // 0.78125 pixels a point: multiples of 32 points fall on whole pixels
    const struct {
        const char* name;
        Press press;  // the pointer, with SDL's copy of it
        Press other;  // another pointer
    } sources[] = {
        {"a finger, and a second finger", fingerPress(7),
         [this](Mouse m, engine::Vec2 p) { synthetic::finger(window(), m, p, 8); }},
        {"the mouse, and a finger",
         [this](Mouse m, engine::Vec2 p) {
             synthetic::finger(window(), m, p, 0, SDL_MOUSE_TOUCHID);
             synthetic::mouse(window(), m, p);
         },
         fingerPress(3)},
        {"a finger, and the mouse", fingerPress(4),
         [this](Mouse m, engine::Vec2 p) { synthetic::mouse(window(), m, p); }},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        touches_.clear();
        size_t before = recorded().size();
        source.press(Mouse::Down, {96, 128});
        frames(1);
        source.other(Mouse::Down, {480, 800});
        frames(1);
        // In one frame: the first pointer twice, the other once.
        source.press(Mouse::Move, {128, 160});
        source.other(Mouse::Move, {512, 800});
        source.press(Mouse::Move, {192, 256});
        frames(2);
        source.other(Mouse::Up, {512, 800});
        frames(1);
        // The other pointer down again, the first still down: finger 1 again.
        source.other(Mouse::Down, {288, 608});
        frames(1);
        source.press(Mouse::Up, {192, 256});
        frames(1);
        source.other(Mouse::Up, {288, 608});
        frames(1);

        const struct {
            const char* phase;
            int id;
            engine::Vec2 at;
        } expected[] = {{"began", 0, {96, 128}},  {"began", 1, {480, 800}}, {"moved", 0, {192, 256}},
                        {"moved", 1, {512, 800}}, {"ended", 1, {512, 800}}, {"began", 1, {288, 608}},
                        {"ended", 0, {192, 256}}, {"ended", 1, {288, 608}}};
        ASSERT_EQ(touches_.size(), std::size(expected));
        for (size_t i = 0; i < touches_.size(); ++i) {
            EXPECT_EQ(touches_[i].phase, expected[i].phase) << i;
            EXPECT_EQ(touches_[i].id, expected[i].id) << i;
            EXPECT_NEAR(touches_[i].at.x, expected[i].at.x, 0.01) << i;
            EXPECT_NEAR(touches_[i].at.y, expected[i].at.y, 0.01) << i;
        }
        std::vector<std::string> now = recorded();
        EXPECT_EQ(std::vector<std::string>(now.begin() + long(before), now.end()),
                  (std::vector<std::string>{"down 96 128", "down 480 800 1", "move 192 256", "move 512 800 1",
                                            "up 512 800 1", "down 288 608 1", "up 192 256", "up 288 608 1"}));
    }
}

// Ten fingers at most: an eleventh is left out, its moves and lift with it, until one lifts.
TEST_F(Window, AnEleventhFingerIsLeftOutUntilOneLifts) {
    resize(600, 800);
    for (SDL_FingerID id = 20; id <= 30; ++id)
        synthetic::finger(window(), Mouse::Down, {96, float(32 * id)}, id);
    frames(12);
    synthetic::finger(window(), Mouse::Move, {128, 960}, 30);
    synthetic::finger(window(), Mouse::Up, {128, 960}, 30);
    frames(2);
    ASSERT_EQ(touches_.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(touches_[size_t(i)].id, i);
    synthetic::finger(window(), Mouse::Up, {96, 32 * 24}, 24);
    synthetic::finger(window(), Mouse::Down, {128, 960}, 30);
    frames(2);
    ASSERT_EQ(touches_.size(), 12u);
    EXPECT_EQ(touches_[10].phase, "ended");
    EXPECT_EQ(touches_[10].id, 4);
    EXPECT_EQ(touches_[11].phase, "began");
    EXPECT_EQ(touches_[11].id, 4) << "the free number is taken again";
    EXPECT_NEAR(touches_[11].at.y, 960, 0.01);
}

TEST_F(Window, EscapeAndBackspaceAreTheBackKey) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_a}) {
        // Each key starts from an empty list, so the comparison also proves that one release gives
        // exactly one back key.
        keys_->keys.clear();
        synthetic::keyUp(window(), key);
        frames(2);
        if (key == SDLK_a)
            EXPECT_TRUE(keys_->keys.empty()) << "another key is not the back key";
        else
            EXPECT_EQ(keys_->keys, std::vector<int>{engine::KEY_BACK}) << SDL_GetKeyName(key);
    }
}

TEST_F(Window, MinimisingCancelsTheFingersAndPausesTheGameUntilRestored) {
    resize(600, 800);  // 0.78125 pixels a point: multiples of 32 points fall on whole pixels
    synthetic::mouse(window(), Mouse::Down, {288, 608});
    frames(2);
    synthetic::finger(window(), Mouse::Down, {96, 128}, 5);
    frames(2);
    synthetic::windowEvent(window(), SDL_WINDOWEVENT_MINIMIZED);
    frames(3);
    ASSERT_EQ(touches_.size(), 4u);
    EXPECT_EQ(touches_[2].phase, "cancelled");
    EXPECT_EQ(touches_[2].id, 0);
    EXPECT_EQ(touches_[3].phase, "cancelled");
    EXPECT_EQ(touches_[3].id, 1);
    EXPECT_EQ(traced("app", "background").size(), 1u);
    EXPECT_FALSE(engine::Director::getInstance().isAnimating());

    // Minimised, the window takes no clicks; a second minimise changes nothing.
    click({288, 608});
    synthetic::windowEvent(window(), SDL_WINDOWEVENT_MINIMIZED);
    frames(1);
    EXPECT_EQ(touches_.size(), 4u);
    EXPECT_EQ(traced("app", "background").size(), 1u);

    synthetic::windowEvent(window(), SDL_WINDOWEVENT_RESTORED);
    frames(1);
    EXPECT_EQ(traced("app", "foreground").size(), 1u);
    EXPECT_TRUE(engine::Director::getInstance().isAnimating());
    auto r = recorded();
    ASSERT_GE(r.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(r.end() - 6, r.end()),
              (std::vector<std::string>{"down 288 608", "down 96 128 1", "cancel 288 608", "cancel 96 128 1",
                                        "pause", "resume"}));
}

TEST_F(Window, ClosingTheWindowEndsTheProgramWhateverIsOpen) {
    struct Case {
        const char* what;
        bool promptOpen;
        bool quitEvent;  // SDL_QUIT, else the window's own close event
    };
    for (Case c : {Case{"quit", false, true}, Case{"close", false, false},
                   Case{"close over the prompt", true, false}}) {
        SCOPED_TRACE(c.what);
        // An ended front end cannot be used again, so each case restarts the fixture by hand. The
        // first TearDown() closes the window that GoogleTest's own SetUp() opened, and the trace
        // is emptied so that it holds one session only.
        TearDown();
        trace_.clear();
        SetUp();
        if (c.promptOpen) {
            BridgeClass::exitGame();
            ASSERT_TRUE(host().activity().exitPromptOpen());
        }
        if (c.quitEvent)
            synthetic::quit();
        else
            synthetic::windowEvent(window(), SDL_WINDOWEVENT_CLOSE);
        // Called directly because frames() would count the end of the window as a failure.
        EXPECT_FALSE(front_->frame());
        EXPECT_FALSE(front_->frame()) << "an ended window stays ended";
    }
}

TEST_F(Window, EachOverlayTakesTheClicksOverItAndClosesFromItsButtonOrTheBackKey) {
    struct Case {
        const char* name;
        std::function<void(GameHost&)> open;
        std::function<bool(GameHost&)> isOpen;
        engine::Rect button;
        std::string recordedOnClose;  // empty: the game never learns of it
    };
    // Each row says how to open an overlay, how to tell that it is open, where its closing button
    // lies and what closing it writes to the recording. Each overlay is opened twice, so the
    // interstitial is made available again every time before it is shown.
    const Case cases[] = {
        {"interstitial",
         [](GameHost& h) {
             h.ads().setAvailable("gameover", true);
             h.ads().show("gameover");
         },
         [](GameHost& h) { return h.ads().interstitialShown(); }, Overlays::interstitialCloseBox(),
         "ad-close"},
        {"review prompt", [](GameHost& h) { h.review().show(false); },
         [](GameHost& h) { return h.review().promptShown(); }, Overlays::reviewCloseButton(), ""},
        {"exit prompt", [](GameHost&) { BridgeClass::exitGame(); },
         [](GameHost& h) { return h.activity().exitPromptOpen(); }, Overlays::promptNoButton(), "prompt no"},
    };
    resize(600, 800);
    // At 0.78125 pixels a point this is pixel (300, 600), so the recording gives back exactly 384
    // 256.
    const engine::Vec2 away{384, 256};  // on the game, off every panel and button; a whole pixel
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        touches_.clear();
        keys_->keys.clear();
        // The recording grows through all the cases, so each one compares only the lines added
        // after this count.
        size_t before = recorded().size();
        c.open(host());
        ASSERT_TRUE(c.isOpen(host()));
        click(away);
        EXPECT_TRUE(touches_.empty()) << "a click on the overlay reached the game";
        // Pressed on the button but released off it: nothing.
        synthetic::mouse(window(), Mouse::Down, {c.button.midX(), c.button.midY()});
        // A button acts only when both the press and the release fall on it.
        synthetic::mouse(window(), Mouse::Up, away);
        frames(2);
        EXPECT_TRUE(c.isOpen(host()));

        click({c.button.midX(), c.button.midY()});
        EXPECT_FALSE(c.isOpen(host()));
        EXPECT_TRUE(touches_.empty()) << "the button's click reached the game";
        click(away);
        EXPECT_EQ(touches_.size(), 2u) << "once closed, clicks are the game's again";

        // Opened a second time, because the first round closed it with its button and this one
        // tests the back key.
        c.open(host());
        synthetic::keyUp(window(), SDLK_ESCAPE);
        frames(2);
        EXPECT_FALSE(c.isOpen(host())) << "the back key closes it";
        EXPECT_TRUE(keys_->keys.empty()) << "the back key reached the game";

        std::vector<std::string> now = recorded();
        // Only the click made between the two openings belongs to the game. An overlay the game
        // hears about adds its line on both sides, for example: ad-close, down 384 256, up 384
        // 256, ad-close. Clicks taken by the overlay must leave no line.
        std::vector<std::string> expected = {"down 384 256", "up 384 256"};
        if (!c.recordedOnClose.empty()) {
            expected.insert(expected.begin(), c.recordedOnClose);
            expected.push_back(c.recordedOnClose);
        }
        EXPECT_EQ(std::vector<std::string>(now.begin() + long(before), now.end()), expected);
    }
}

TEST_F(Window, YesOnTheExitPromptEndsTheProgram) {
    BridgeClass::exitGame();
    frames(1);
    engine::Vec2 yes{Overlays::promptYesButton().midX(), Overlays::promptYesButton().midY()};
    synthetic::mouse(window(), Mouse::Down, yes);
    synthetic::mouse(window(), Mouse::Up, yes);
    // One frame handles both the press and the release here, whereas touches for the game take a
    // frame for each phase. It is called directly because this frame must report the end.
    EXPECT_FALSE(front_->frame());
    EXPECT_EQ(traced("prompt", "leave").size(), 1u);
    EXPECT_EQ(recorded().back(), "prompt yes");
}

TEST_F(Window, TheBannerArrivesAfterThreeSecondsAsAStripAlongTheBottom) {
    // Three seconds at 60 frames a second are 180 frames, so the banner must be absent after 179
    // and present after 181.
    frames(179);
    EXPECT_FALSE(host().ads().bannerShown());
    frames(2);
    ASSERT_TRUE(host().ads().bannerShown());
    EXPECT_EQ(traced("ads", "received").size(), 2u) << "the banner and the interstitial load together";

    engine::Canvas shown = window().readPixels();
    engine::Size s = window().size();
    // 8% of the 1024-pixel frame: 82 device pixels, the same share of the window.
    float strip = 82.0f / 1024.0f * s.height;
    const uint32_t cream = engine::Canvas::argb(255, 255, 244, 214);
    uint32_t inStrip = shown.at(int(s.width * 0.15f), int(s.height - strip * 0.5f));
    uint32_t above = shown.at(int(s.width * 0.15f), int(s.height - strip - 4));
    // The strip's flat colour must match closely, while the spot above must be clearly different,
    // hence the small tolerance here and the large one in the next check.
    EXPECT_TRUE(near(inStrip, cream, 2)) << rgb(inStrip);
    EXPECT_FALSE(near(above, cream, 30)) << rgb(above);
    // Clicks on the banner are the banner's.
    touches_.clear();
    // Ten points from the bottom edge lies inside the 82-pixel strip.
    click({384, 10});
    EXPECT_TRUE(touches_.empty());
}

TEST_F(Window, TheWindowShowsTheGamesFrameOnBlackBars) {
    frames(60);
    resize(1000, 800);
    frames(1);
    engine::Canvas shown = window().readPixels();
    ASSERT_EQ(shown.width, 1000);
    ASSERT_EQ(shown.height, 800);
    // The mask drops alpha, so only the colour has to be black.
    EXPECT_EQ(shown.at(100, 400) & 0xffffffu, 0u) << "left bar: " << rgb(shown.at(100, 400));
    EXPECT_EQ(shown.at(900, 400) & 0xffffffu, 0u) << "right bar: " << rgb(shown.at(900, 400));
    // The frame is scaled by 0.78125 into x 200..800: compare spots of smooth background.
    const engine::Canvas& frame = front_->screen();
    // Each window pixel goes back to the frame by taking off the 200-pixel bar and undoing the
    // scale: (210, 780) reads frame pixel (12, 998). A window pixel covers 1.28 frame pixels each
    // way, so the colours match only roughly and a tolerance of 24 is allowed.
    for (auto [x, y] : {std::pair{210, 780}, {790, 780}, {220, 400}, {790, 400}}) {
        uint32_t want = frame.at(int((x - 200) / 0.78125f), int(y / 0.78125f));
        EXPECT_TRUE(near(shown.at(x, y), want, 24))
            << x << "," << y << ": " << rgb(shown.at(x, y)) << " vs " << rgb(want);
    }
}

TEST(WindowWithoutDisplay, RefusesToOpenAndSaysWhy) {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "this machine has a display";
    // SDL would fall back to its offscreen driver: a window nobody sees, running until killed.
    std::string before = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    // The fixture's tests run in this same process and set the dummy driver, with which a window
    // would open. The old value was copied to a string first, since the pointer from getenv may
    // not outlive this call, and it is put back at the end.
    unsetenv("SDL_VIDEODRIVER");
    try {
        engine::SdlWindow window("salon", {768, 1024});
        ADD_FAILURE() << "a window opened with no display";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no display"), std::string::npos) << e.what();
    }
    if (!before.empty()) setenv("SDL_VIDEODRIVER", before.c_str(), 1);
}

TEST_F(Window, TheMouseDragsTheSoapOverTheFaceUntilTheMaskIsFinished) {
    paintSoapMask(mousePress());
}

TEST_F(Window, AFingerTapsIntoTheSpaAndDragsTheSoapUntilTheMaskIsFinished) {
    paintSoapMask(fingerPress(5));
}

// Frame by frame while the game stands still or a small sprite moves and the overlays open and
// close over it: the screen is the game's frame with the overlays drawn over it whole, and the
// window, given only the changed rectangles, shows what it shows when given the whole screen.
TEST_F(Window, OnlyChangesAreUploadedAndTheWindowStillShowsTheWholeScreen) {
    resize(600, 800);
    frames(2);
    auto& director = engine::Director::getInstance();
    Overlays overlays(host().ads(), host().review(), host().activity(), float(options_.frameHeight));
    auto checkShown = [&](const std::string& when) {
        SCOPED_TRACE(when);
        engine::Canvas expected = front_->gameFrame();
        host().renderer().draw(overlays.drawList(host().renderer()), expected);
        EXPECT_TRUE(front_->screen().pixels == expected.pixels)
            << "the screen is not the game under the overlays";
        // The window is read before the whole screen is presented, because that call overwrites
        // what is being checked. It also leaves the window fully up to date, so an error in one
        // step does not carry over into the next.
        engine::Canvas shown = window().readPixels();
        window().present(front_->screen());
        EXPECT_TRUE(window().readPixels().pixels == shown.pixels) << "the window shows stale rectangles";
    };
    director.stopAnimation();  // the title's own animation stands still
    // One level below the probe's node and, like it, far above the game's own layers.
    engine::Sprite* dot =
        director.getRunningScene()->addChild(engine::Sprite::create("CloseNormal.png"), 1 << 19);
    dot->setPosition(200, 300);
    frames(1);

    // The statistics are running totals, so each check compares them with a copy taken beforehand.
    auto before = window().presentStats();
    frames(3);
    EXPECT_EQ(window().presentStats().presents, before.presents) << "a still frame is presented";
    EXPECT_EQ(window().presentStats().uploadedPixels, before.uploadedPixels) << "a still frame is uploaded";

    synthetic::windowEvent(window(), SDL_WINDOWEVENT_EXPOSED);
    frames(1);
    EXPECT_EQ(window().presentStats().presents, before.presents + 1) << "an exposed window is not presented";
    // An exposed window has to be shown again, but its picture has not changed, so nothing new is
    // uploaded.
    EXPECT_EQ(window().presentStats().uploadedPixels, before.uploadedPixels);

    // The 40 x 40 dot moves: both its places, within whole tiles, are uploaded.
    before = window().presentStats();
    // The half-pixel position makes the dot's edges cross pixels, so the changed area must take in
    // pixels that are only partly covered.
    dot->setPosition(203.5f, 301);
    frames(1);
    EXPECT_EQ(window().presentStats().presents, before.presents + 1);
    EXPECT_GT(window().presentStats().uploadedPixels, before.uploadedPixels);
    // Five tiles of 16 pixels each way make 80 x 80, or 6400 pixels, against 786432 for a whole
    // 768 x 1024 frame.
    EXPECT_LE(window().presentStats().uploadedPixels - before.uploadedPixels, 5u * 16 * 5 * 16);
    checkShown("the dot moved");

    // The order matters, as each step builds on the state the last one left: the prompts overlap,
    // the lower one closes first, and the game starts moving while the upper one is still open.
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"the review prompt opens", [&] { host().review().show(false); }},
        {"the dot moves under it", [&] { dot->setPosition(420, 700); }},
        {"the exit prompt opens over it", [] { BridgeClass::exitGame(); }},
        {"the review prompt closes", [&] { host().review().closePrompt(); }},
        {"the game moves on under the prompt", [&] { director.startAnimation(); }},
        {"the exit prompt closes", [&] { synthetic::keyUp(window(), SDLK_ESCAPE); }},
        {"the game moves on", [] {}},
    };
    for (const auto& step : steps) {
        step.change();
        frames(2);
        checkShown(step.what);
    }
    // Shows that Escape really closed the prompt, without which the last step would not have
    // tested the bare game.
    EXPECT_FALSE(host().activity().exitPromptOpen());
}

// The window's own stretch, on a frame of random pixels: for shapes that shrink, grow, keep or
// letterbox the frame, a changed rectangle stretched again only where it reaches leaves the
// window exactly as stretching the whole changed frame does.
TEST(FrameStretchTest, RestretchingWhereAChangeReachesGivesTheWholeStretchsPixels) {
    struct Case {
        int frameWidth, frameHeight;
        engine::PixelRect area;
        int windowWidth, windowHeight;
    };
    const Case cases[] = {
        {768, 1024, {0, 0, 702, 936}, 702, 936},     // the window under Xvfb
        {768, 1024, {200, 0, 800, 800}, 1000, 800},  // shrunk on black bars
        {96, 128, {3, 5, 250, 334}, 260, 340},       // grown
        {64, 48, {0, 0, 64, 48}, 64, 48},            // one to one
        {5, 3, {1, 1, 2, 2}, 3, 3},                  // one pixel
    };
    std::mt19937 rng(5);
    auto randomise = [&](engine::Canvas& c, const engine::PixelRect& r) {
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) c.at(x, y) = rng() | 0xff000000u;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.windowWidth) + "x" + std::to_string(k.windowHeight));
        engine::FrameStretch stretch(k.frameWidth, k.frameHeight, k.area);
        engine::Canvas frame(k.frameWidth, k.frameHeight);
        randomise(frame, {0, 0, k.frameWidth, k.frameHeight});
        engine::Canvas shown(k.windowWidth, k.windowHeight);
        stretch.draw(frame, k.area, shown.pixels.data(), shown.width);
        for (int round = 0; round < 40; ++round) {
            int x0 = int(rng() % unsigned(k.frameWidth)), y0 = int(rng() % unsigned(k.frameHeight));
            engine::PixelRect changed{x0, y0, x0 + 1 + int(rng() % unsigned(k.frameWidth - x0)),
                                      y0 + 1 + int(rng() % unsigned(std::min(k.frameHeight - y0, 40)))};
            randomise(frame, changed);
            // (A frame shrunk to one pixel reads only four of its pixels: most changes reach nothing.)
            stretch.draw(frame, stretch.reach(changed), shown.pixels.data(), shown.width);
            engine::Canvas whole(k.windowWidth, k.windowHeight);
            stretch.draw(frame, k.area, whole.pixels.data(), whole.width);
            ASSERT_TRUE(shown.pixels == whole.pixels) << "round " << round;
        }
    }
}

// Two frame pixels over four window pixels: each window pixel's centre falls a quarter of the
// way in from the ends, and the edges repeat the frame's edge pixels.
TEST(FrameStretchTest, WindowPixelsMixTheFramePixelsAroundTheirCentres) {
    engine::Canvas frame(2, 1);
    frame.at(0, 0) = engine::Canvas::argb(255, 0, 200, 40);
    frame.at(1, 0) = engine::Canvas::argb(255, 200, 0, 40);
    engine::Canvas shown(4, 1);
    engine::FrameStretch(2, 1, {0, 0, 4, 1}).draw(frame, {0, 0, 4, 1}, shown.pixels.data(), 4);
    EXPECT_EQ(shown.at(0, 0), frame.at(0, 0));
    EXPECT_EQ(shown.at(1, 0), engine::Canvas::argb(255, 50, 150, 40));
    EXPECT_EQ(shown.at(2, 0), engine::Canvas::argb(255, 150, 50, 40));
    EXPECT_EQ(shown.at(3, 0), frame.at(1, 0));
}

// On the window's framebuffer (SDL's dummy display is drawn on the CPU, like Xvfb), the title's
// turning rays are stretched and sent only where they changed, and each frame the window shows
// what it shows when the whole screen is presented at once.
TEST_F(Window, TheFramebufferIsSentOnlyWhereTheFrameChangedAndLooksAsIfPresentedWhole) {
    ASSERT_TRUE(window().drawsIntoFramebuffer());
    resize(613, 817);  // a scale that puts frame pixels across window pixels
    frames(2);
    const engine::Size s = window().size();
    const auto area = (unsigned long long)s.width * (unsigned long long)s.height;
    for (int i = 0; i < 12; ++i) {
        auto before = window().presentStats();
        frames(1);
        auto after = window().presentStats();
        ASSERT_EQ(after.presents, before.presents + 1) << "the turning rays are not presented";
        EXPECT_LT(after.shownPixels - before.shownPixels, area * 3 / 4) << "frame " << i;
        engine::Canvas shown = window().readPixels();
        window().present(front_->screen());
        ASSERT_TRUE(window().readPixels().pixels == shown.pixels)
            << "frame " << i << " differs from a whole present";
    }
}
