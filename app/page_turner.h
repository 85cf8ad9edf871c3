// A row of pages (tool pages, tool categories, activity cards) turned one at a time by a next
// and a previous arrow; each scene describes its turn as a small table of timings. The scene
// graph owns the arrows and the pages; the turner keeps plain pointers and a reference to the
// scene's page index, and lives as long as the scene layer that owns it. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/sprite.h"

class SceneLayer;

// How a scene turns its pages: the input gate, the pressed arrow's animation, the slide.
struct PageTurnTimings {
    struct Gate {
        float inputRest;       // seconds all input rests after a turn
        bool tapBeforeRest;    // the tap sound plays before (true) or after the gate closes
        uint8_t readyOpacity;  // an arrow answers from this opacity up (the dimmed end arrow not)
    };
    struct ArrowPress {
        enum class Kind { Pulse, Swing };
        Kind kind;              // Pulse: swell and back, then a hold; Swing: squeeze, swing, settle
        float scale;            // the pressed arrow's scale, in parts of its rest scale
        float swingAngle;       // Swing: degrees there and back
        bool swingFollowsStep;  // the swing turns the other way for the previous arrow
        bool dimAfterPress;     // an end arrow dims once its press is over, not at once
    };
    struct Slide {
        enum class Ease { None, BackOut, SineIn };
        double time;  // seconds a page takes to slide
        Ease ease;
        bool stopFirst;  // a page's running actions stop before it slides
    };
    Gate gate;
    ArrowPress press;
    Slide slide;
};

class PageTurner {
public:
    // The node of page `index`.
    using PageAt = std::function<engine::Node*(int index)>;
    // Where a page stands `offset` pages from the screen (-1 left, 0 on screen, +1 right).
    using SpotAt = std::function<engine::Vec2(int offset)>;
    // The arrows' scale at k times their rest size (by default k x design x, 1 x design y).
    using ArrowScale = std::function<engine::Vec2(float k)>;
    // Called once the input gate is closed and `index` is the new page.
    using OnTurn = std::function<void(int step)>;

    PageTurner(SceneLayer& scene, const PageTurnTimings& timings, int& index, int first, int last)
        : scene_(scene), timings_(timings), index_(index), first_(first), last_(last) {}

    // The arrows and the pages, once the scene has built them.
    void attach(engine::Sprite* next, engine::Sprite* previous, PageAt page, SpotAt spot) {
        next_ = next;
        previous_ = previous;
        page_ = std::move(page);
        spot_ = std::move(spot);
    }
    void setArrowScale(ArrowScale scale) { scale_ = std::move(scale); }
    void setOnTurn(OnTurn onTurn) { onTurn_ = std::move(onTurn); }

    // The arrow answers a tap: not dimmed and not pressed already.
    bool ready(const engine::Sprite* arrow) const;
    // Turns by one page when `point` (in the arrows' parent space) is on a ready arrow.
    bool arrowTouched(engine::Vec2 point);
    // Turns one page: +1 next, -1 previous; does nothing past the first or the last page.
    void turn(int step);
    // Slides page `index - step` out to the side and page `index` onto the screen.
    void slide(int index, int step);

private:
    void pressArrow(engine::Sprite* arrow, int step, bool atEnd);
    void slidePage(int index, int offset);

    SceneLayer& scene_;
    const PageTurnTimings& timings_;
    int& index_;
    int first_, last_;
    engine::Sprite* next_ = nullptr;
    engine::Sprite* previous_ = nullptr;
    PageAt page_;
    SpotAt spot_;
    ArrowScale scale_;
    OnTurn onTurn_;
};
