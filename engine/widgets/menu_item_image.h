// MenuItemImage: a tappable picture inside a Menu. It shows its normal image, its selected image
// while the finger holds it and its disabled image (when given) while switched off, and runs its
// call-back when the finger is released on it. Its size is the normal image's. The menu that holds
// it (its parent) owns it and delivers the touches. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/widgets/detail/state_images.h"

namespace engine {

class Menu;

class MenuItemImage : public Node {
public:
    using Callback = std::function<void(MenuItemImage* sender)>;

    // Image names are asset file names; an empty selected or disabled name means "show the
    // normal image". A missing file draws nothing (the renderer reports it once).
    static std::unique_ptr<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                                 Callback callback = nullptr);
    static std::unique_ptr<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                                 const std::string& disabled, Callback callback);
    MenuItemImage();

    // Replaces the normal image; the item's size follows it. The selected and disabled images
    // stay as they are.
    void setNormalImage(const std::string& file);
    // Replaces the normal image by the part `cut` of `file` (pixels, origin at the image's
    // bottom-left corner, y up; clipped to the image).
    void setNormalImage(const std::string& file, const Rect& cut);
    void setSelectedImage(const std::string& file);
    void setDisabledImage(const std::string& file);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // A disabled item ignores touches and shows its disabled image when it has one.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // True while a finger holds the item (it shows the selected image).
    bool isSelected() const { return selected_; }
    // Runs the call-back, when the item is enabled (a release on it does this).
    void activate();

    // The asset file of the image shown now, as the game named it.
    std::string shownImage() const override;

    void draw(DrawContext& ctx, const Affine& world, float opacity) override;

private:
    friend class Menu;

    detail::StateImages images_;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    bool tracking_ = false;  // the menu's current touch began on this item
};

}  // namespace engine
