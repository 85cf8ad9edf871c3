/*
 * Holds the images, state flags and call-back of one menu item. The parent menu sets selected_ and
 * tracking_ directly as a touch proceeds and calls activate on release, while drawing picks the
 * image from enabled_ and selected_.
 */
#include "engine/widgets/menu_item_image.h"

namespace engine {

MenuItemImage::MenuItemImage() {
    setAnchorPoint({0.5f, 0.5f});
}

std::unique_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                                     Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

std::unique_ptr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                                     const std::string& disabled, Callback callback) {
    auto item = std::make_unique<MenuItemImage>();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    item->callback_ = std::move(callback);
    return item;
}

void MenuItemImage::setNormalImage(const std::string& file) {
    images_.normal = detail::ImageFrame::whole(file);
    // The node's size is also its touch box, so changing the normal image changes the area that
    // can be tapped.
    setContentSize(images_.normal.size());
}

void MenuItemImage::setNormalImage(const std::string& file, const Rect& cut) {
    images_.normal = detail::ImageFrame::part(file, cut);
    setContentSize(images_.normal.size());
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    images_.pressed = detail::ImageFrame::whole(file);
}

void MenuItemImage::setDisabledImage(const std::string& file) {
    images_.disabled = detail::ImageFrame::whole(file);
}

void MenuItemImage::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Clearing tracking_ makes the menu lose the item, so the touch in progress cannot activate
    // it, even if it is enabled again before the release.
    if (!enabled) selected_ = tracking_ = false;
}

void MenuItemImage::activate() {
    if (!enabled_ || !callback_) return;
    // A copy: the call-back may replace itself or remove this item.
    Callback callback = callback_;
    callback(this);
}

std::string MenuItemImage::shownImage() const {
    return images_.shown(enabled_, selected_).file;
}

void MenuItemImage::draw(DrawContext& ctx, const Affine& world, float opacity) {
    // The shown image is centred on the normal image's size, so a selected image of another size
    // grows or shrinks about the middle.
    detail::StateImages::drawCentred(ctx, images_.shown(enabled_, selected_), getContentSize(), world,
                                     opacity, getColor());
}

}  // namespace engine
