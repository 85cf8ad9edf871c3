// Stand-in for the review-prompt plug-in: traces its calls and remembers whether the
// prompt is up (the window draws it). Main thread only.
#pragma once

#include "app_base/review_plugin.h"

class ReviewStandIn : public ReviewService {
public:
    void init(const char* config) override;
    void show(bool force) override;
    bool promptShown() const { return shown_; }
    void closePrompt() { shown_ = false; }

private:
    bool shown_ = false;
};
