#include "tests/game/menus/menu_trace.h"

#include <gtest/gtest.h>

std::vector<Tree> trees(const SalonRun& run) {
    std::vector<Tree> out;
    for (const Json& e : run.events) {
        if (e.value("type", "") != "node") continue;
        if (e["path"] == "/") out.emplace_back();
        if (!out.empty()) out.back().push_back(e);
    }
    return out;
}

Tree lastTree(const SalonRun& run) {
    auto all = trees(run);
    EXPECT_FALSE(all.empty()) << "the run dumped no tree";
    return all.empty() ? Tree{} : all.back();
}

const Json* nodeShowing(const Tree& tree, const std::string& image) {
    for (const Json& n : tree)
        if (n["image"].is_string() && n["image"] == image) return &n;
    return nullptr;
}

const Json* nodeOfClass(const Tree& tree, const std::string& cls) {
    for (const Json& n : tree)
        if (n["class"] == cls) return &n;
    return nullptr;
}

const Json* parentOf(const Tree& tree, const Json& node) {
    std::string path = node["path"];
    size_t slash = path.rfind('/');
    std::string parent = slash == 0 ? "/" : path.substr(0, slash);
    for (const Json& n : tree)
        if (n["path"] == parent) return &n;
    return nullptr;
}

double markTime(const SalonRun& run, const std::string& text) {
    auto marks = run.of("mark", "text", text);
    EXPECT_FALSE(marks.empty()) << "no mark " << text;
    return marks.empty() ? -1 : marks.front()["t"].get<double>();
}

double screenStart(const SalonRun& run, const std::string& cls, size_t nth) {
    std::vector<double> starts;
    double lastFade = -1;
    for (const Json& e : run.events) {
        std::string type = e.value("type", "");
        if (type == "transition" && e["to"] == cls) {
            starts.push_back(e["t"].get<double>());
            lastFade = starts.back();
        } else if (type == "scene" && e["class"] == cls && lastFade < 0) {
            starts.push_back(e["t"].get<double>());
        } else if (type == "scene") {
            lastFade = -1;
        }
    }
    EXPECT_LT(nth, starts.size()) << "no start " << nth << " of " << cls;
    return nth < starts.size() ? starts[nth] : -1;
}

std::vector<Json> between(const SalonRun& run, const std::string& type, double from, double to) {
    std::vector<Json> out;
    for (const Json& e : run.of(type)) {
        double t = e["t"].get<double>();
        if (t >= from && t < to) out.push_back(e);
    }
    return out;
}

Json stateAfter(const SalonRun& run, const std::string& text) {
    bool seen = false;
    for (const Json& e : run.events) {
        if (e.value("type", "") == "mark" && e["text"] == text) seen = true;
        if (seen && e.value("type", "") == "state") return e;
    }
    ADD_FAILURE() << "no state after mark " << text;
    return Json::object();
}
