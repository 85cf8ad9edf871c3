// Small pieces of button behaviour the menu screens and the settings panel share: the
// press pulse (shrink, grow back, then an optional call), the endless "jump in place" of
// the title's buttons, and the hit test of a touch against a node's box. The actions are
// owned by the node that runs them. Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/action.h"
#include "engine/core/node.h"

// Runs on `node`: scale to factor × (restX, restY) over `down` seconds, back to (restX,
// restY) over `up`, then `then` (when given). The factor is applied in double precision.
void runPulse(engine::Node* node, double factor, float restX, float restY, double down, double up,
              std::function<void()> then = {});

// A jump of `height` (`jumps` times over `duration`) that moves only the node's y and
// lands where it took off, so a horizontal slide running at the same time still arrives.
class HopInPlace : public engine::FiniteTimeAction {
public:
    static std::unique_ptr<HopInPlace> create(double duration, float height, int jumps) {
        return std::make_unique<HopInPlace>(duration, height, jumps);
    }
    HopInPlace(double duration, float height, int jumps)
        : FiniteTimeAction(duration), height_(height), jumps_(jumps) {}
    void startWithTarget(engine::Node* target) override;
    void update(double t) override;

private:
    float height_;
    int jumps_;
    float baseY_ = 0;
};

// Forever: wait `before`, hop in place (1.0 s, `height`, 3 jumps), wait `after`.
void runHopLoop(engine::Node* node, double before, float height, double after);

// Whether `point` (in the node's parent space) lies in the node's box. A box of zero width
// or height (a button still at scale 0) takes no touches.
bool hits(const engine::Node* node, engine::Vec2 point);
