/*
 * Plays touches against a Menu holding one image item and checks when the item's callback runs,
 * which image is drawn and which touches reach a listener behind the menu. The fixture builds the
 * item, hands it to the menu, places the menu in a layer and shows that layer. Two counters, one
 * for callback runs and one for touches behind, add up over a whole test, so tests that loop over
 * cases reset what they compare.
 */
#include "engine/widgets/menu.h"

#include "engine/core/event_dispatcher.h"
#include "engine/core/layer.h"
#include "tests/engine/widgets/widget_test_support.h"

namespace engine::testing {
namespace {

// A menu at (100, 200) with one 40 x 20 item at (0, 0): the item covers (80..120, 190..210).
class MenuTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        writePng("normal.png", 40, 20);
        writePng("selected.png", 40, 20, 0, 1, 0);
        writePng("disabled.png", 40, 20, 0, 0, 1);
        // Its size differs from the 40 x 20 of the others, so swapping it in is visible in the
        // item's content size.
        writePng("other.png", 30, 30, 1, 1, 0);

        auto layer = Layer::create();
        // A listener behind the menu: it hears every touch the menu does not claim.
        auto behind = TouchListener::create();
        behind->onTouchBegan = [this](Touch*) { return ++touchesBehind, true; };
        Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(behind, layer.get());
        // The lambda reads the member item when it runs, not when it is made, so assigning item
        // just below is early enough.
        auto created = MenuItemImage::create("normal.png", "selected.png", [this](MenuItemImage* sender) {
            EXPECT_EQ(sender, item);
            ++calls;
        });
        // Taken before the move into Menu::create, which leaves created empty.
        item = created.get();
        auto holder = Menu::create(std::move(created));
        menu = holder.get();
        menu->setPosition(100, 200);
        layer->addChild(std::move(holder));
        show(std::move(layer));
    }

    Menu* menu = nullptr;
    MenuItemImage* item = nullptr;
    int calls = 0;
    int touchesBehind = 0;
};

TEST_F(MenuTest, TheCallBackRunsOnlyWhenTheFingerIsReleasedOnTheItem) {
    struct Case {
        const char* gesture;
        std::vector<Vec2> moves;
        Vec2 release;
        int calls;
    };
    // The item spans 80..120 by 190..210: (81, 191) and (110, 205) are on it, while (100, 260) is
    // 50 above its top edge.
    const Case cases[] = {
        {"tap just inside the item's corner", {}, {81, 191}, 1},
        {"slide off and release outside", {{100, 260}}, {100, 260}, 0},
        {"slide off and back, release inside", {{100, 260}, {110, 205}}, {110, 205}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        calls = 0;
        touch(TouchPhase::Began, {100, 200});
        EXPECT_TRUE(item->isSelected());
        for (Vec2 m : c.moves) touch(TouchPhase::Moved, m);
        // The expected call count doubles as the expected selection: before the release the item
        // is selected exactly in the cases where the finger is last on it.
        EXPECT_EQ(item->isSelected(), c.calls == 1);
        touch(TouchPhase::Ended, c.release);
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(item->isSelected());
    }
    EXPECT_EQ(touchesBehind, 0) << "the menu swallows the touches it claims";
}

TEST_F(MenuTest, TheItemShowsItsSelectedImageWhileHeld) {
    EXPECT_EQ(item->shownImage(), "normal.png");
    touch(TouchPhase::Began, {100, 200});
    EXPECT_EQ(item->shownImage(), "selected.png");
    EXPECT_TRUE(drawnImage("selected.png"));
    // The selected image takes the place of the normal one and is not drawn over it.
    EXPECT_FALSE(drawnImage("normal.png"));
    touch(TouchPhase::Moved, {300, 300});
    EXPECT_EQ(item->shownImage(), "normal.png");
    touch(TouchPhase::Cancelled, {300, 300});
    EXPECT_EQ(calls, 0);
}

TEST_F(MenuTest, AMenuThatIsOffHiddenOrHoldsNoLiveItemLetsTouchesThrough) {
    struct Case {
        const char* what;
        std::function<void()> apply;
    };
    // In the last case the item moves to (200, 0) within the menu, so it covers 280..320 across in
    // the window and the tap at x = 100 misses it.
    const Case cases[] = {
        {"menu disabled", [&] { menu->setEnabled(false); }},
        {"menu hidden", [&] { menu->setVisible(false); }},
        {"item disabled", [&] { item->setEnabled(false); }},
        {"item hidden", [&] { item->setVisible(false); }},
        {"touch beside the item", [&] { item->setPosition(200, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything a case can change is put back first, so each one tests a single cause.
        menu->setEnabled(true), menu->setVisible(true), item->setEnabled(true), item->setVisible(true);
        item->setPosition(0, 0);
        calls = touchesBehind = 0;
        c.apply();
        tap({100, 200});
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(touchesBehind, 1);
    }
}

TEST_F(MenuTest, WhileAFingerIsOnTheItemOtherFingersPassBehindUntilItLifts) {
    touch(TouchPhase::Began, {100, 200}, 0);
    // This point is on the item as well; it goes behind because finger 0 already holds the menu.
    touch(TouchPhase::Began, {105, 200}, 1);
    EXPECT_EQ(touchesBehind, 1);
    touch(TouchPhase::Ended, {105, 200}, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(item->isSelected());
    touch(TouchPhase::Ended, {100, 200}, 0);
    EXPECT_EQ(calls, 1);
    tap({100, 200});
    EXPECT_EQ(calls, 2);

    // A finger lost without its end (a scene change forgets it) leaves the menu free.
    touch(TouchPhase::Began, {100, 200}, 2);
    Director::getInstance().getEventDispatcher().resetTouch();
    touch(TouchPhase::Began, {100, 200}, 3);
    touch(TouchPhase::Ended, {100, 200}, 3);
    EXPECT_EQ(calls, 3);
    // Still the 1 from finger 1 at the start: the touches of fingers 2 and 3 were both claimed by
    // the menu.
    EXPECT_EQ(touchesBehind, 1);
}

TEST_F(MenuTest, SwitchingTheMenuOffMidTouchDropsTheRelease) {
    touch(TouchPhase::Began, {100, 200});
    menu->setEnabled(false);
    // Released on the item, where an enabled menu would run the callback, so the switch alone
    // accounts for the missing call.
    touch(TouchPhase::Ended, {100, 200});
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(MenuTest, ADisabledItemShowsItsDisabledImage) {
    // This item is never put on stage; its image name can be asked for without a menu or a scene.
    auto withDisabled = MenuItemImage::create("normal.png", "selected.png", "disabled.png", nullptr);
    withDisabled->setEnabled(false);
    EXPECT_EQ(withDisabled->shownImage(), "disabled.png");
    item->setEnabled(false);
    EXPECT_EQ(item->shownImage(), "normal.png") << "without a disabled image the normal one stays";
}

TEST_F(MenuTest, ReplacingTheNormalImageChangesWhatIsDrawnAndTheItemSize) {
    item->setNormalImage("other.png");
    EXPECT_EQ(item->getContentSize(), Size(30, 30));
    ASSERT_TRUE(drawnImage("other.png"));
    EXPECT_FALSE(drawnImage("normal.png"));

    // The cut asks for 50 rows of an image that has 30, so the item becomes 10 x 30.
    item->setNormalImage("other.png", Rect(0, 0, 10, 50));
    EXPECT_EQ(item->getContentSize(), Size(10, 30)) << "the cut is clipped to the image";
    auto drawnItem = drawnImage("other.png");
    ASSERT_TRUE(drawnItem);
    EXPECT_EQ(drawnItem->source, Rect(0, 0, 10, 30));
    // Centred on the menu's position.
    Vec2 corner = drawnItem->transform.apply({0, 0});
    // The 10 x 30 cut around (100, 200) has its corner at 100 - 5 = 95 and 200 - 15 = 185.
    EXPECT_FLOAT_EQ(corner.x, 95);
    EXPECT_FLOAT_EQ(corner.y, 185);

    touch(TouchPhase::Began, {100, 200});
    EXPECT_EQ(item->shownImage(), "selected.png") << "the selected image is kept";
    touch(TouchPhase::Ended, {100, 200});
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, ACallBackMayReplaceTheSceneThatHoldsTheMenu) {
    // The scene is replaced while the item's own callback is still running, so the touch handling
    // has to finish after its menu's scene was given up. The count must end at 1.
    item->setCallback([this](MenuItemImage*) {
        ++calls;
        Director::getInstance().replaceScene(Scene::create());
    });
    tap({100, 200});
    // Lets the Director step on before the test asks which scene is running.
    frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(Director::getInstance().getRunningScene(), scene());
}

}  // namespace
}  // namespace engine::testing
