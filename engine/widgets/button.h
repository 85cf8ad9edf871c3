// Button: a picture that reports the phases of a touch on it to one callback. It shows its normal
// image, its pressed image while the finger is on it, its disabled image while switched off (an
// empty name keeps the normal image). Its size is the normal image's. The scene graph owns it;
// inside a ScrollView it hands its touches to the view, which takes them over once the finger
// drags (the button then reports Cancelled). It is pressed by one finger: while that one is
// down, other fingers on it are not claimed, nor are fingers on it while its ScrollView follows
// another finger. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/widgets/detail/state_images.h"
#include "engine/widgets/detail/touch_forwarding.h"

namespace engine {

class Touch;

class Button : public Node {
public:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    // Called for every phase of a touch the button claimed. A touch ends in exactly one of
    // Ended (released on the button) or Cancelled (released elsewhere, taken over by a scroll
    // view, or the button was switched off or hidden meanwhile).
    using TouchCallback = std::function<void(Button* sender, TouchPhase phase)>;

    // Image names are asset file names; "" means none.
    static std::unique_ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                                          const std::string& disabled = "");
    Button();

    void setTouchCallback(TouchCallback callback) { callback_ = std::move(callback); }
    // A disabled button claims no touches and shows its disabled image when it has one.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // True while a claimed touch is on the button (it shows the pressed image).
    bool isHighlighted() const { return highlighted_; }

    // The asset file of the image shown now, as the game named it.
    std::string shownImage() const override;

    void draw(DrawContext& ctx, const Affine& world, float opacity) override;

private:
    template <class W>
    friend void detail::forwardTouchesTo(W* widget);
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    // Ends the touch as Cancelled, once.
    void cancelTouch();
    void report(TouchPhase phase);

    detail::StateImages images_;
    TouchCallback callback_;
    bool enabled_ = true;
    bool holding_ = false;  // the button holds a claimed touch, finger `touchId_`
    int touchId_ = 0;
    bool tracking_ = false;     // a touch claimed by this button is in progress
    bool highlighted_ = false;  // ... and the finger is on the button
};

}  // namespace engine
