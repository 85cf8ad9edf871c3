// The settings panel every activity carries: a settings button in the top-left corner that
// opens and closes three more buttons (menu, speaker, share), and the back key that leaves
// the activity. The activity creates it with setting_panel::create() and adds it to its
// layer at z 1000; the scene graph owns it and its buttons, the panel keeps plain pointers.
// It finds its host through the current-activity flags and a cast of its parent. Main thread.
#pragma once

#include <memory>

#include "app/scene_layer.h"
#include "engine/core/types.h"
#include "engine/widgets/menu.h"
#include "engine/widgets/menu_item_image.h"

class ActivityLayer;

class setting_panel : public SceneLayer {
public:
    // A built panel, or nullptr when it cannot be built.
    static std::unique_ptr<setting_panel> create();

    setting_panel() : SceneLayer("tap button.mp3") {}
    bool init() override;

    // Button callbacks.
    void settingAction();
    void levelAction();
    void soundAction();
    void shareAction();

    // Open and close the three buttons.
    void SettingON();
    void SettingOFF();

    // The settings button's holder on / off (the argument is ignored).
    void enable_setting(float);
    void disble_setting(float);
    // The speaker, share and menu holders on / off.
    void enableAllButton();
    void disbleAllButton();
    // The loading screen replaces the activity, no transition.
    void replace_level();
    // Second half of the share: fitting back on, then the share request.
    void ShareDelay();

    void onKeyReleased(int keyCode) override;

    bool isOpen() const { return is_open; }

private:
    // The activity that carries the panel, when a current-activity flag says there is one.
    ActivityLayer* host() const;
    void moveButtonsTo(engine::Vec2 share, engine::Vec2 menu, engine::Vec2 sound);

    engine::Vec2 setting_pos;
    engine::Vec2 share_pos;
    engine::Vec2 menu_pos;
    engine::Vec2 sound_pos;
    engine::MenuItemImage* setting_item = nullptr;
    engine::Menu* setting_holder = nullptr;
    engine::Menu* menu_holder = nullptr;
    engine::MenuItemImage* menu_item = nullptr;
    engine::Menu* sound_holder = nullptr;
    engine::MenuItemImage* sound_item = nullptr;
    engine::Menu* share_holder = nullptr;
    engine::MenuItemImage* share_item = nullptr;
    bool is_open = false;
    std::shared_ptr<engine::TouchListener> touch_listener;
    unsigned share_count = 0;  // names each pending share request
};
