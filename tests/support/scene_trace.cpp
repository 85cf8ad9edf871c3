#include "tests/support/scene_trace.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace scene_trace {
namespace {
// Static, so the reference handed out stays valid after the call.
const json& missing(const std::string& what) {
    static const json empty = json::object();
    ADD_FAILURE() << "no node " << what;
    return empty;
}
}  // namespace

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// "/a/b" gives "/a", and "/a" gives "/" because its slash is at 0; the root is its own parent.
std::string parentPath(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A box is x, y, width, height: [10, 20, 4, 6] has its centre at (12, 23). A node without a box
// makes at() throw.
Pt centre(const json& node) {
    const json& b = node.at("box");
    return {b[0].get<double>() + b[2].get<double>() / 2, b[1].get<double>() + b[3].get<double>() / 2};
}

bool shown(const json& node) {
    return node.value("shown", false);
}

// Edges count as inside, so a point shared by two touching boxes lies in both.
bool boxContains(const json& node, Pt p) {
    const json& b = node.at("box");
    double x = b[0].get<double>(), y = b[1].get<double>(), w = b[2].get<double>(), h = b[3].get<double>();
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
}

// Tests the centre alone; inner may still stick out of outer.
bool centreInside(const json& inner, const json& outer) {
    return boxContains(outer, centre(inner));
}

// The pointer leads into nodes_, so it and the references from the lookups below must not outlive
// the tree.
const json* Tree::first(const std::function<bool(const json&)>& match) const {
    for (const json& n : nodes_)
        if (match(n)) return &n;
    return nullptr;
}

const json& Tree::find(const std::string& what, const std::function<bool(const json&)>& match) const {
    const json* n = first(match);
    return n ? *n : missing(what);
}

bool Tree::hasImage(const std::string& image) const {
    return first([&](const json& n) { return n["image"] == image; }) != nullptr;
}

const json& Tree::byPath(const std::string& path) const {
    return find(path, [&](const json& n) { return n["path"] == path; });
}

const json& Tree::byImage(const std::string& image) const {
    return find(image, [&](const json& n) { return n["image"] == image; });
}

const json& Tree::byName(const std::string& name) const {
    return find(name, [&](const json& n) { return n["name"] == name; });
}

// Uses value() with a null default for nodes that have no member field; null equals no string, so
// they are passed over.
const json& Tree::byMember(const std::string& member) const {
    return find(member, [&](const json& n) { return n.value("member", json()) == member; });
}

const json& Tree::byClass(const std::string& cls) const {
    return find(cls, [&](const json& n) { return n["class"] == cls; });
}

// A node without the field compares as null, so asking for a null value also finds nodes that lack
// it.
const json& Tree::byClass(const std::string& cls, const std::string& field, const json& value) const {
    return find(cls + " with " + field + " " + value.dump(),
                [&](const json& n) { return n["class"] == cls && n.value(field, json()) == value; });
}

const json& Tree::parentOf(const json& node) const {
    return byPath(parentPath(node.value("path", "/")));
}

std::vector<json> Tree::children(const std::string& path) const {
    std::vector<json> out;
    for (const json& n : nodes_) {
        std::string p = n["path"];
        // The root is left out by hand, since parentPath("/") is "/" and it would be listed as its
        // own child.
        if (p != "/" && parentPath(p) == path) out.push_back(n);
    }
    return out;
}

std::vector<json> afterMark(const SalonRun& r, const std::string& name) {
    std::vector<json> out;
    bool in = false;
    for (const json& e : r.events) {
        if (e["type"] == "mark") {
            // Any next mark ends the stretch, whatever its name. The flag stays true, so a mark
            // with no events after it is no failure.
            if (in) break;
            in = e["text"] == name;
            continue;
        }
        if (in) out.push_back(e);
    }
    if (!in) ADD_FAILURE() << "no mark " << name;
    return out;
}

std::vector<json> between(const SalonRun& r, const std::string& from, const std::string& to) {
    std::vector<json> out;
    bool in = false, found = false;
    for (const json& e : r.events) {
        if (e["type"] == "mark" && e["text"] == from) {
            in = found = true;
            continue;
        }
        // Counts only once from has been seen. If to never follows, everything up to the end of
        // the run is returned without a failure; other marks in between are kept as events.
        if (e["type"] == "mark" && e["text"] == to && in) return out;
        if (in) out.push_back(e);
    }
    if (!found) ADD_FAILURE() << "no mark " << from;
    return out;
}

std::vector<json> between(const SalonRun& r, const std::string& type, double from, double to) {
    std::vector<json> out;
    for (const json& e : r.of(type)) {
        double t = e["t"].get<double>();
        // Half open, so in the spans 0 to 1 and 1 to 2 an event at 1 belongs to the second alone.
        if (t >= from && t < to) out.push_back(e);
    }
    return out;
}

std::vector<Tree> trees(const SalonRun& r) {
    std::vector<std::vector<json>> dumps;
    for (const json& e : r.events) {
        if (e["type"] != "node") continue;
        if (e["path"] == "/") dumps.emplace_back();
        // Nodes that come before the first root belong to no tree and are dropped.
        if (!dumps.empty()) dumps.back().push_back(e);
    }
    return {dumps.begin(), dumps.end()};
}

Tree lastTree(const SalonRun& r) {
    auto all = trees(r);
    EXPECT_FALSE(all.empty()) << "the run dumped no tree";
    return all.empty() ? Tree({}) : all.back();
}

// Takes all node events up to the next mark as one tree; with two dumps in that stretch, lookups
// find the earlier one's nodes first.
Tree treeAt(const SalonRun& r, const std::string& name) {
    std::vector<json> nodes = ofType(afterMark(r, name), "node");
    EXPECT_FALSE(nodes.empty()) << "no tree after mark " << name;
    return Tree(std::move(nodes));
}

json stateAt(const SalonRun& r, const std::string& name) {
    for (const json& e : afterMark(r, name))
        if (e["type"] == "state") return e;
    ADD_FAILURE() << "no state after mark " << name;
    return json::object();
}

// The first mark of that name counts; -1 is returned with the failure.
double markTime(const SalonRun& r, const std::string& name) {
    for (const json& e : r.events)
        if (e["type"] == "mark" && e["text"] == name) return e["t"].get<double>();
    ADD_FAILURE() << "no mark " << name;
    return -1;
}

std::vector<std::string> effects(const std::vector<json>& events) {
    std::vector<std::string> out;
    for (const json& e : events)
        if (e["type"] == "effect") out.push_back(e["file"]);
    return out;
}

std::vector<json> ofType(const std::vector<json>& events, const std::string& type) {
    std::vector<json> out;
    for (const json& e : events)
        if (e["type"] == type) out.push_back(e);
    return out;
}

}  // namespace scene_trace
