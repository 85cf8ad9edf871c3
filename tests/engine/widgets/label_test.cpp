/*
 * Checks that a label takes its size from the renderer's text measurement, or from fixed
 * dimensions when given, and passes its text, style and colour on to the draw list. Changing the
 * string must measure it again.
 */
#include "engine/widgets/label.h"

#include "tests/engine/widgets/widget_test_support.h"

namespace engine::testing {
namespace {

class LabelTest : public WidgetTest {};

TEST_F(LabelTest, ALabelIsSizedByItsTextAndDrawsItInItsColour) {
    // The font file is missing: the renderer's fallback font measures and draws it.
    auto* label = show(Label::createWithTTF("Loading Ads...", "missing.ttf", 50));
    label->setPosition(390, 137);
    label->setColor({0, 0, 0});
    Size size = label->getContentSize();
    EXPECT_EQ(size, renderer.textSize(label->getStyle(), "Loading Ads..."));
    EXPECT_GT(size.width, size.height);

    DrawList items = drawn();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].kind, DrawItem::Kind::Text);
    EXPECT_EQ(items[0].text, "Loading Ads...");
    EXPECT_EQ(items[0].style.fontSize, 50);
    EXPECT_EQ(items[0].tint, (Color3B{0, 0, 0}));
    Vec2 corner = items[0].transform.apply({0, 0});  // centre anchor
    // The item's local (0, 0) is the corner of the text box, so a centred label at x = 390 starts
    // half its width to the left.
    EXPECT_FLOAT_EQ(corner.x, 390 - size.width / 2);
    EXPECT_FLOAT_EQ(corner.y, 137 - size.height / 2);

    label->setString("Loading Ads... and more");
    EXPECT_GT(label->getContentSize().width, size.width);
    // An empty string must yield no draw item at all, not an empty one.
    label->setString("");
    EXPECT_TRUE(drawn().empty());
}

TEST_F(LabelTest, FixedDimensionsGiveTheLabelsBox) {
    auto label =
        Label::createWithTTF("Hi", "missing.ttf", 20, Size(200, 60), TextAlignH::Center, TextAlignV::Center);
    // The box wins over the much smaller measured text "Hi".
    EXPECT_EQ(label->getContentSize(), Size(200, 60));
    EXPECT_EQ(label->getStyle().alignH, TextAlignH::Center);
}

}  // namespace
}  // namespace engine::testing
