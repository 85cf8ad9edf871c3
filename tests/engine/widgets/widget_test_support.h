// The widgets' test fixture: a fresh asset and writable directory (tiny PNGs written with cairo),
// the software renderer installed for image sizes and pixels, a running scene driven by the
// real Director one 1/60 s frame at a time, and the trace recorded. Everything it installs is
// removed in TearDown. Main thread only.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backends/software/software_renderer.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/trace.h"

namespace engine::testing {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "salon-widgets-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ + "/assets");
        files::setAssetDirectory(root_ + "/assets");
        files::setWritablePath(root_ + "/data");
        setLogToStderr(false);
        trace::setSink([this](const trace::Event& e) { events.push_back(e); });
        Director::getInstance().setRenderer(&renderer);
    }

    void TearDown() override {
        Director::getInstance().reset();
        Director::getInstance().setRenderer(nullptr);
        trace::setSink(nullptr);
        setLogToStderr(true);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Writes a `w` x `h` asset of one colour (channels 0..1, not premultiplied).
    void writePng(const std::string& name, int w, int h, double r = 1, double g = 0, double b = 0,
                  double a = 1) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, r, g, b, a);
        cairo_paint(cr);
        cairo_destroy(cr);
        ASSERT_EQ(cairo_surface_write_to_png(s, (root_ + "/assets/" + name).c_str()), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(s);
    }

    // Runs a new scene holding `node`; returns the node.
    template <class T>
    T* show(std::unique_ptr<T> node, int z = 0) {
        auto scene = Scene::create();
        T* raw = scene->addChild(std::move(node), z);
        scene_ = scene.get();
        Director::getInstance().runWithScene(std::move(scene));
        return raw;
    }
    Scene* scene() const { return scene_; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance().stepFrame();
    }
    // One touch phase of finger `id`, delivered by the next frame.
    void touch(TouchPhase phase, Vec2 p, int id = 0) {
        Director::getInstance().queueTouch(phase, p, id);
        frames(1);
    }
    void tap(Vec2 p) {
        touch(TouchPhase::Began, p);
        touch(TouchPhase::Ended, p);
    }
    // Down at `from`, one move per frame in `steps` equal steps to `to`, up at `to`.
    void drag(Vec2 from, Vec2 to, int steps) {
        touch(TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i)
            touch(TouchPhase::Moved, from + (to - from) * (float(i) / float(steps)));
        touch(TouchPhase::Ended, to);
    }

    DrawList drawn() const { return Director::getInstance().drawListFor(scene_); }
    // The first Image item drawing `file`, if any.
    std::optional<DrawItem> drawnImage(const std::string& file) const {
        for (const DrawItem& item : drawn())
            if (item.kind == DrawItem::Kind::Image && item.image == file) return item;
        return std::nullopt;
    }

    // Events of `type` whose string field `field` contains `text`.
    int countEvents(const std::string& type, const std::string& field, const std::string& text) const {
        int n = 0;
        for (const auto& e : events)
            if (e.value("type", "") == type && e.contains(field) && e[field].is_string() &&
                e[field].get<std::string>().find(text) != std::string::npos)
                ++n;
        return n;
    }

    const std::string& root() const { return root_; }

    SoftwareRenderer renderer{1};
    std::vector<trace::Event> events;

private:
    std::string root_;
    Scene* scene_ = nullptr;
};

}  // namespace engine::testing
