/*
 * Keeps a text and its style, sizes the node from them and emits one text item per draw. The size
 * is worked out when the string is set, not while drawing, so draw uses the last measured box.
 */
#include "engine/widgets/label.h"

#include "engine/core/director.h"

namespace engine {

std::unique_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                            float fontSize, Size dimensions, TextAlignH alignH,
                                            TextAlignV alignV) {
    auto label = std::make_unique<Label>();
    label->style_.fontFile = fontFile;
    label->style_.fontSize = fontSize;
    label->style_.dimensions = dimensions;
    label->style_.alignH = alignH;
    label->style_.alignV = alignV;
    // Comes after the style is filled in, because setting the string measures the text with that
    // style.
    label->setString(text);
    return label;
}

void Label::setString(const std::string& text) {
    text_ = text;
    measure();
}

void Label::measure() {
    Size size = style_.dimensions;
    if (Renderer* renderer = Director::getInstance().getRenderer()) {
        Size measured = renderer->textSize(style_, text_);
        // Each side is decided alone: dimensions 200 x 0 with a measured 150 x 40 give 200 x 40.
        // Without a renderer the dimensions stand as given.
        if (size.width <= 0) size.width = measured.width;
        if (size.height <= 0) size.height = measured.height;
    }
    setContentSize(size);
}

void Label::draw(DrawContext& ctx, const Affine& world, float opacity) {
    Size size = getContentSize();
    if (text_.empty() || size.width <= 0 || size.height <= 0) return;
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    item.text = text_;
    item.style = style_;
    item.source = Rect(0, 0, size.width, size.height);
    item.transform = world;
    item.opacity = opacity;
    item.tint = getColor();
    item.clip = ctx.clip;
    ctx.items.push_back(std::move(item));
}

}  // namespace engine
