// The settings panel in a stand-in activity, driven frame by frame in the test process:
// the two layouts, and what the share asks of its host and in which state.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/activity_layer.h"
#include "app_base/game_state.h"
#include "engine/core/file_utils.h"
#include "engine/core/scene.h"
#include "engine/widgets/menu.h"
#include "settings_panel/setting_panel.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/salon_run.h"

namespace {
// An activity that records each tools call with the state the panel left it in.
class StandInActivity : public ActivityLayer {
public:
    bool init() override {
        if (!ActivityLayer::init()) return false;
        followBanner();
        return true;
    }
    void Tool_Hide() override { record("Tool_Hide"); }
    void Tool_Show() override { record("Tool_Show"); }

    setting_panel* panel = nullptr;
    std::vector<std::string> calls;

private:
    // Reads the state at the moment of the call, so the list shows both order and condition, as in
    // "Tool_Hide fitted panel-shown". A scheduled viewScale counts as fitted, and a call made
    // before the panel is set counts as panel-hidden.
    void record(const std::string& name) {
        calls.push_back(name + (isScheduled("viewScale") ? " fitted" : " full") +
                        (panel && panel->isVisible() ? " panel-shown" : " panel-hidden"));
    }
};

class PanelInActivity : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::files::setWritablePath(freshDirectory("panel-host"));
        // These are globals that outlive a test, so each test starts with no current activity and
        // the sound on.
        isSpa = isMackupArebik = isDressUpArebik = false;
        isSound = 1;
    }

    // Builds the activity with its panel the way the activity scenes do.
    StandInActivity* start(int layout, bool& flag) {
        auto scene = engine::Scene::create();
        auto activity = std::make_unique<StandInActivity>();
        EXPECT_TRUE(activity->init());
        host = scene->addChild(std::move(activity));
        how_open = layout;
        host->panel = host->addChild(setting_panel::create(), 1000);
        // Creating a panel clears the activity flag, so it is raised only afterwards; set earlier
        // it would be lost, and the share would call no tools.
        flag = true;
        engine::Director::getInstance().runWithScene(std::move(scene));
        frames(1);
        return host;
    }

    // Where the panel's button showing `image` stands (its holder's position).
    engine::Vec2 buttonAt(const std::string& image) const {
        // A button sits two levels down, in a holder that is the panel's child, and the holder's
        // place is the one to compare.
        for (const auto& child : host->panel->getChildren())
            for (const auto& item : child->getChildren())
                if (item->shownImage() == image) return child->getPosition();
        ADD_FAILURE() << "no button " << image;
        return {};
    }

    // Owned by the running scene, so after the director is reset it must not be used until start()
    // sets it again.
    StandInActivity* host = nullptr;
};
}  // namespace

TEST_F(PanelInActivity, TheDressUpLayoutOpensInARowAndTheOthersInAColumn) {
    struct Case {
        int how_open;
        bool* flag;
        engine::Vec2 share, menu, speaker;
    };
    // Each step is 100 units: layout 0 keeps y at 958 and runs x from 161 to 361, layout 1 keeps x
    // at 61 and lowers y from 858 to 658. In both the menu button ends nearest the settings button
    // and the share farthest.
    const Case cases[] = {
        {0, &isDressUpArebik, {361, 958}, {161, 958}, {261, 958}},
        {1, &isSpa, {61, 658}, {61, 858}, {61, 758}},
        {1, &isMackupArebik, {61, 658}, {61, 858}, {61, 758}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "how_open " << c.how_open);
        start(c.how_open, *c.flag);
        EXPECT_EQ(buttonAt("share.png"), engine::Vec2(61, 958)) << "closed, everything rests under settings";
        host->panel->settingAction();
        frames(2 * 60);
        EXPECT_TRUE(host->panel->isOpen());
        EXPECT_EQ(buttonAt("setting.png"), engine::Vec2(61, 958));
        EXPECT_EQ(buttonAt("share.png"), c.share);
        EXPECT_EQ(buttonAt("Menu.png"), c.menu);
        EXPECT_EQ(buttonAt("Speaker_On.png"), c.speaker);
        engine::Director::getInstance().reset();
    }
}

TEST_F(PanelInActivity, ShareHidesTheToolsAtFullHeightWithThePanelOutOfThePictureAndFitsAgainLater) {
    start(1, isSpa);
    host->panel->shareAction();
    // No frame runs between the share and this check, so hiding the tools, stopping the fitting
    // and showing the tools again all happen within shareAction itself.
    EXPECT_EQ(host->calls,
              (std::vector<std::string>{"Tool_Hide fitted panel-shown", "Tool_Show full panel-shown"}));
    EXPECT_EQ(host->getScaleY(), 1.0f);
    // At 60 frames a second, 3 frames are 0.05 s and 7 are about 0.117 s, one on each side of the
    // 0.1 s moment.
    frames(3);
    EXPECT_FALSE(host->isScheduled("viewScale")) << "full height while the picture is handed over";
    frames(4);
    EXPECT_TRUE(host->isScheduled("viewScale")) << "fitted to the banner again 0.1 s later";
}

TEST_F(PanelInActivity, AShareWhoseSaveFailsLeavesNoOldPictureBehindAndSharesNothing) {
    // No renderer is installed here, so the save fails.
    const std::string old = engine::files::getWritablePath() + "ScreenShot.png";
    std::ofstream(old) << "the previous picture";
    start(1, isSpa);
    host->panel->shareAction();
    frames(7);
    EXPECT_FALSE(std::filesystem::exists(old)) << "the host would share the previous picture";
    ASSERT_EQ(events("file").size(), 1u);
    EXPECT_EQ(events("file")[0]["ok"], false);
    auto calls = events("java");
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const engine::trace::Event& e) {
        return e["method"] == "ShareImageAndroidJNI";
    }));
    EXPECT_TRUE(host->isScheduled("viewScale")) << "the scene is fitted to the screen again all the same";
}

TEST_F(PanelInActivity, ShareCallsNoActivityWhenNoActivityFlagIsSet) {
    start(1, isSpa);
    // start() raised this flag, so taking it back leaves all three false while the activity itself
    // still runs.
    isSpa = false;
    host->panel->shareAction();
    frames(10);
    EXPECT_TRUE(host->calls.empty());
    EXPECT_TRUE(host->isScheduled("viewScale")) << "the activity's fitting is left alone";
}

TEST_F(PanelInActivity, CreatingAPanelClearsTheFlagOfThePreviousActivity) {
    start(1, isSpa);
    how_open = 1;
    auto second = setting_panel::create();
    ASSERT_NE(second, nullptr);
    // start() raised only isSpa, so this line is the one that shows the clearing; the other two
    // were already false from SetUp.
    EXPECT_FALSE(isSpa);
    EXPECT_FALSE(isMackupArebik);
    EXPECT_FALSE(isDressUpArebik);
}
