// Sprite: one image drawn at the node's content size. The image is named by its asset file
// name; a missing image gives a 0 x 0 sprite that draws nothing (reported once).
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"

namespace engine {

class Sprite : public Node {
public:
    static std::unique_ptr<Sprite> create(const std::string& file);
    static std::unique_ptr<Sprite> create() { return std::make_unique<Sprite>(); }
    Sprite() { setAnchorPoint({0.5f, 0.5f}); }

    // Replaces the image; the content size follows the new image.
    void setTexture(const std::string& file);
    const std::string& getImage() const { return image_; }
    std::string shownImage() const override { return image_; }

    void setFlippedX(bool f) { flipX_ = f; }
    bool isFlippedX() const { return flipX_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(DrawContext& ctx, const Affine& world, float opacity) override;

private:
    std::string image_;
    Rect source_;
    bool flipX_ = false;
    BlendFunc blend_;
};

}  // namespace engine
