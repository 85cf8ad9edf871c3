// Holds a steady frame rate on SDL's clock: wait() returns one interval after the previous
// frame began, sleeping for the rest; after a long stall it starts counting afresh instead of
// rushing. Plain state, owns nothing; one per frame loop.
#pragma once

namespace engine {

class FramePacer {
public:
    explicit FramePacer(double interval = 1.0 / 60.0);
    void wait();

private:
    double interval_;
    double next_ = 0;
};

}  // namespace engine
