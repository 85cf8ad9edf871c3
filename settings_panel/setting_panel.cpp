/*
 * Builds four menu buttons, moves three of them out from under the fourth and back, and carries
 * out what each one asks for. Opening and closing share is_open and a one-shot timer named settle,
 * which gives the settings button back once the movement is over. Sharing runs in two halves: the
 * scene is drawn into a picture and saved at once, then a short timer restores the fitting and
 * sends the request. The menu button and the back key both leave for the registered loading
 * screen.
 */
#include "settings_panel/setting_panel.h"

#include <cstdio>
#include <string>

#include "app/activity_layer.h"
#include "app/menu_actions.h"
#include "app/scene_registry.h"
#include "app_base/activity.h"
#include "app_base/design_space.h"
#include "app_base/game_state.h"
#include "bridge/BridgeClass.h"
#include "engine/core/action.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/widgets/render_texture.h"

namespace {
// The settings button opens or closes over 1.8 s; its holder is off meanwhile.
constexpr double kSettleTime = 1.8;

}  // namespace

std::unique_ptr<setting_panel> setting_panel::create() {
    auto panel = std::make_unique<setting_panel>();
    if (!panel->init()) return nullptr;
    return panel;
}

bool setting_panel::init() {
    if (!SceneLayer::init()) return false;

    // host() needs one of these flags, so the activity that carries the panel has to raise its own
    // after this point; with all three down, sharing skips hiding the tools and rescaling.
    isSpa = false;
    isMackupArebik = false;
    isDressUpArebik = false;

    setting_pos = designPoint(61, 958);
    // With how_open 0 the buttons open into a row at y 958, with x 161, 261 and 361; any other
    // value gives a column at x 61, with y 858, 758 and 658. Either way the menu lands nearest the
    // settings button and share farthest.
    if (how_open == 0) {
        share_pos = designPoint(361, 958);
        menu_pos = designPoint(161, 958);
        sound_pos = designPoint(261, 958);
    } else {
        share_pos = designPoint(61, 658);
        menu_pos = designPoint(61, 858);
        sound_pos = designPoint(61, 758);
    }

    // Each button alone in its holder; the holders rest under the settings button.
    auto addButton = [this](const std::string& image, engine::MenuItemImage::Callback callback, int z,
                            engine::Menu*& holder) {
        auto item = engine::MenuItemImage::create(image, image, std::move(callback));
        item->setScaleX(designX(1));
        item->setScaleY(designY(1));
        // Taken before the move below empties item; from then on the menu owns the node and this
        // pointer only refers to it.
        engine::MenuItemImage* raw = item.get();
        holder = addChild(engine::Menu::create(std::move(item)), z);
        holder->setPosition(setting_pos);
        return raw;
    };
    // z falls from 100 here to 97 for the speaker, so the settings button covers the other three
    // while they rest at its place.
    setting_item = addButton(
        "setting.png", [this](engine::MenuItemImage*) { settingAction(); }, 100, setting_holder);
    share_item = addButton(
        "share.png", [this](engine::MenuItemImage*) { shareAction(); }, 99, share_holder);
    menu_item = addButton(
        "Menu.png", [this](engine::MenuItemImage*) { levelAction(); }, 98, menu_holder);
    sound_item = addButton(
        speakerImage(), [this](engine::MenuItemImage*) { soundAction(); }, 97, sound_holder);
    applySoundVolumes();

    enableAllButton();

    // Claims every touch without swallowing it: the activity below still hears it.
    auto toGL = [](engine::Touch* t) {
        (void)engine::Director::getInstance().convertToGL(t->getLocationInView());
    };
    touch_listener = addTouchListener(toGL, toGL, toGL);

    scheduleOnce(
        "KeyBackOn", [this](float) { KeyBackOn(); }, 2.0f);
    return true;
}

void setting_panel::enable_setting(float) {
    setting_holder->setEnabled(true);
}
void setting_panel::disble_setting(float) {
    setting_holder->setEnabled(false);
}

void setting_panel::enableAllButton() {
    sound_holder->setEnabled(true);
    share_holder->setEnabled(true);
    menu_holder->setEnabled(true);
}

// The settings button is left out because it has its own switch: after closing it must come back
// while these three stay off.
void setting_panel::disbleAllButton() {
    sound_holder->setEnabled(false);
    share_holder->setEnabled(false);
    menu_holder->setEnabled(false);
}

void setting_panel::settingAction() {
    // A tap that lands while the button still turns or pulses is dropped before is_open can flip.
    if (setting_item->getNumberOfRunningActions() > 0) return;
    Tap_Sound();
    // Stays off until the settle timer turns it back on. Both branches below schedule that timer;
    // a path that did not would leave the panel stuck.
    disble_setting(0);
    if (is_open)
        SettingOFF();
    else
        SettingON();
}

// A jump takes 0.5 s, so each button starts as the one before it lands: menu at 0.2 s, sound at
// 0.7 s, share at 1.2 s. The last one lands at 1.2 + 0.5 = 1.7 s, just inside kSettleTime; longer
// delays here need a longer settle time.
void setting_panel::moveButtonsTo(engine::Vec2 share, engine::Vec2 menu, engine::Vec2 sound) {
    using namespace engine;
    auto jump = [](double delay, Vec2 to) {
        return Sequence::create(DelayTime::create(delay), JumpTo::create(0.5, to, designY(15), 3));
    };
    share_holder->runAction(jump(1.2, share));
    menu_holder->runAction(jump(0.2, menu));
    sound_holder->runAction(jump(0.7, sound));
}

void setting_panel::SettingON() {
    using namespace engine;
    is_open = true;
    disbleAllButton();
    setting_item->stopAllActions();
    setting_item->runAction(RotateBy::create(0.7, -360));
    runPulse(setting_item, 1.1, designX(1), designY(1), 0.1, 0.1);
    moveButtonsTo(share_pos, menu_pos, sound_pos);
    scheduleOnce(
        "settle",
        [this](float dt) {
            enable_setting(dt);
            enableAllButton();
        },
        float(kSettleTime));
}

void setting_panel::SettingOFF() {
    using namespace engine;
    is_open = false;
    setting_item->stopAllActions();
    setting_item->runAction(
        Sequence::create(RotateBy::create(0.7, 360), CallFunc::create([this] { disbleAllButton(); })));
    disbleAllButton();
    runPulse(setting_item, 1.1, designX(1), designY(1), 0.1, 0.1);
    moveButtonsTo(setting_pos, setting_pos, setting_pos);
    // Gives back the settings button alone; the other three now lie under it and wait for the next
    // opening.
    scheduleOnce(
        "settle", [this](float dt) { enable_setting(dt); }, float(kSettleTime));
}

void setting_panel::soundAction() {
    engine::Size size = sound_item->getContentSize();
    Tap_Sound();
    runPulse(sound_item, 0.9, designX(1), designY(1), 0.1, 0.1);
    // The tap above plays at the volume in force before the switch: the picture, the
    // effects, the music, and only then the switch itself.
    const int next = flippedSound();
    sound_item->setNormalImage(speakerImage(next), engine::Rect(0, 0, size.width, size.height));
    setEffectsVolumeFor(next);
    setMusicVolumeFor(next);
    isSound = next;
}

void setting_panel::levelAction() {
    // Off before the pulse starts, so that a second tap cannot ask for replace_level again.
    disbleAllButton();
    Tap_Sound();
    runPulse(menu_item, 0.9, designX(1), designY(1), 0.1, 0.1, [this] { replace_level(); });
}

void setting_panel::replace_level() {
    leaveFor(scene_registry::get(RegisteredScene::LoadingScreen));
}

void setting_panel::onKeyReleased(int keyCode) {
    if (keyCode != engine::KEY_BACK) return;
    // No input anywhere until the activity selection switches it back on.
    Touch_Disable();
    setKeyboardEnabled(false);
    leaveFor(scene_registry::get(RegisteredScene::LoadingScreen), 1.0);
}

// Without a flag the parent is not even looked at. The cast also gives nullptr when the parent is
// no ActivityLayer, so callers have to test the result.
ActivityLayer* setting_panel::host() const {
    if (!isSpa && !isDressUpArebik && !isMackupArebik) return nullptr;
    return dynamic_cast<ActivityLayer*>(getParent());
}

void setting_panel::shareAction() {
    auto& director = engine::Director::getInstance();
    Tap_Sound();
    runPulse(share_item, 0.9, designX(1), designY(1), 0.1, 0.1);

    engine::Size win = director.getWinSize();
    auto picture =
        engine::RenderTexture::create(int(win.width), int(win.height), engine::gl::DEPTH24_STENCIL8);

    // The picture shows the whole scene at full height, without its tools and this panel.
    ActivityLayer* scene = host();
    if (scene) {
        scene->Tool_Hide();
        scene->Scale_Full();
    }
    picture->begin();
    // Visiting the running scene would draw this panel too, so it is invisible for the visit alone
    // and back before the method returns.
    setVisible(false);
    picture->visit(director.getRunningScene());
    picture->end();
    setVisible(true);

    // The previous picture goes first, and a picture that cannot be saved is not shared: an
    // old one left in place (a read-only directory keeps it) must not go out as this one.
    std::string path = engine::files::getWritablePath() + kScreenshotFile;
    // On a first share there is no file and remove merely fails. Its result is not needed, since
    // saved decides whether anything goes out.
    std::remove(path.c_str());
    const bool saved = picture->saveToFile(kScreenshotFile);
    engine::log("File path ::  %s", path.c_str());
    if (!saved)
        engine::log("Share: the picture could not be saved as \"%s\"; nothing is shared", path.c_str());

    // Only the tools return here. The full-height scaling lasts until the timer fires, where both
    // outcomes lead to Scale_View; host() is asked again there instead of keeping this pointer for
    // 0.1 s.
    if (scene) scene->Tool_Show();
    // Every capture gets its own share request, even when two follow within 0.1 s.
    scheduleOnce(
        "ShareDelay" + std::to_string(share_count++),
        [this, saved](float) {
            if (saved) {
                ShareDelay();
            } else if (ActivityLayer* scene = host()) {
                scene->Scale_View();
            }
        },
        0.1f);
}

void setting_panel::ShareDelay() {
    if (ActivityLayer* scene = host()) scene->Scale_View();
    BridgeClass::ShareMyImage();
}
