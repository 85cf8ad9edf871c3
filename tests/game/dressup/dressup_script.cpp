#include "tests/game/dressup/dressup_script.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace dressup_test {

std::string launchToDressup(double settle) {
    std::ostringstream s;
    s << "wait 4.5\n"
         "tap 623 424\n"  // the title's play button
         "wait 6.5\n"     // loading screen, fade, carousel
         "tap 717 512\n"  // next: card 2
         "wait 1.2\n"
         "tap 717 512\n"  // next: card 3
         "wait 1.2\n"
         "tap 384 512\n"  // the centre card opens the dress-up scene 0.6 s later
         "wait "
      << settle << "\n";
    return s.str();
}

std::string dump(const std::string& label) {
    return "echo " + label + "\ntree\n";
}

std::string snapshot(const std::string& label) {
    return dump(label) + "state\n";
}

std::string tap(Point p) {
    std::ostringstream s;
    s << "tap " << p.x << " " << p.y << "\n";
    return s.str();
}

std::vector<json> treeAt(const SalonRun& run, const std::string& label) {
    std::vector<json> nodes;
    bool after = false;
    for (const json& e : run.events) {
        std::string type = e.value("type", "");
        if (!after) {
            after = type == "mark" && e.value("text", "") == label;
            continue;
        }
        if (type == "node")
            nodes.push_back(e);
        else if (!nodes.empty())
            break;
    }
    return nodes;
}

json stateAt(const SalonRun& run, const std::string& label) {
    bool after = false;
    for (const json& e : run.events) {
        std::string type = e.value("type", "");
        if (type == "mark" && e.value("text", "") == label) after = true;
        if (after && type == "state") return e;
    }
    return json();
}

double markTime(const SalonRun& run, const std::string& label) {
    auto marks = run.of("mark", "text", label);
    EXPECT_FALSE(marks.empty()) << "no mark " << label;
    return marks.empty() ? -1 : marks.front()["t"].get<double>();
}

json findNode(const std::vector<json>& tree, const std::string& cls, const std::string& field,
              const json& value) {
    for (const json& n : tree)
        if (n["class"] == cls && n.contains(field) && n[field] == value) return n;
    return json();
}

json spriteShowing(const std::vector<json>& tree, const std::string& image) {
    return findNode(tree, "Sprite", "image", image);
}

Point centre(const json& node) {
    const json& b = node["box"];
    return {b[0].get<double>() + b[2].get<double>() / 2, b[1].get<double>() + b[3].get<double>() / 2};
}

bool centreInside(const json& inner, const json& outer) {
    Point c = centre(inner);
    const json& b = outer["box"];
    double x = b[0].get<double>(), y = b[1].get<double>(), w = b[2].get<double>(), h = b[3].get<double>();
    return c.x >= x && c.x <= x + w && c.y >= y && c.y <= y + h;
}

std::vector<std::string> effectsBetween(const SalonRun& run, const std::string& from, const std::string& to) {
    std::vector<std::string> files;
    bool inside = false;
    for (const json& e : run.events) {
        std::string type = e.value("type", "");
        if (type == "mark" && e.value("text", "") == from) inside = true;
        if (type == "mark" && e.value("text", "") == to) inside = false;
        if (inside && type == "effect") files.push_back(e["file"]);
    }
    return files;
}

std::string openCategory(int c) {
    return tap(layout().category_buttons[c - 1]) + "wait 1.1\n";
}

std::string tapThumb(int c, int k) {
    EXPECT_TRUE(layout().reachable[c - 1][k - 1])
        << "thumbnail " << k << " of category " << c << " lies outside its strip at the top end";
    return tap(layout().thumbs[c - 1][k - 1]);
}

namespace {

Layout probeLayout() {
    Layout out{};
    out.category_buttons = {{{80, 760}, {80, 606}, {80, 454}, {80, 305}, {80, 160}}};
    std::string script = launchToDressup();
    for (int c = 1; c <= 5; ++c)
        script += tap(out.category_buttons[c - 1]) + "wait 1.1\n" + dump("strip" + std::to_string(c));
    SalonRun probe = runSalon(script);
    for (int c = 1; c <= 5; ++c) {
        auto tree = treeAt(probe, "strip" + std::to_string(c));
        json strip;
        for (const json& n : tree)
            if (n["class"] == "ScrollView" && n["shown"] == true) strip = n;
        EXPECT_FALSE(strip.is_null()) << "no strip shown for category " << c;
        for (int k = 1; k <= 10; ++k) {
            json thumb = findNode(tree, "Button", "tag", 10 * c + k);
            EXPECT_FALSE(thumb.is_null()) << "no thumbnail " << 10 * c + k;
            if (thumb.is_null() || strip.is_null()) continue;
            out.thumbs[c - 1][k - 1] = centre(thumb);
            out.reachable[c - 1][k - 1] = centreInside(thumb, strip);
        }
    }
    return out;
}

}  // namespace

const Layout& layout() {
    static std::optional<Layout> cached;
    if (!cached) cached = probeLayout();
    return *cached;
}

}  // namespace dressup_test
