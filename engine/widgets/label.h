// Label: one text drawn with a TrueType font (an asset file; the renderer stands in a system
// font when it is missing). Its size is the text's laid-out size (or the fixed dimensions) as the
// installed renderer measures it; its colour is the node's colour. Centre anchor. The scene
// graph owns it. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/draw_list.h"
#include "engine/core/node.h"

namespace engine {

class Label : public Node {
public:
    // `dimensions` 0 x 0: the box fits the text; otherwise the text is wrapped and aligned
    // inside a box of that size.
    static std::unique_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile,
                                                float fontSize, Size dimensions = Size(),
                                                TextAlignH alignH = TextAlignH::Left,
                                                TextAlignV alignV = TextAlignV::Top);
    Label() { setAnchorPoint({0.5f, 0.5f}); }

    // Replaces the text; the size follows it.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const TextStyle& getStyle() const { return style_; }

    void draw(DrawContext& ctx, const Affine& world, float opacity) override;

private:
    void measure();

    std::string text_;
    TextStyle style_;
};

}  // namespace engine
