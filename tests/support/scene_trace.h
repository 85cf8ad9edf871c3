// Reading a salon run's trace the way scenario tests do: `tree` dumps as searchable node
// lists, the events between `echo` marks, the state after a mark, the effects started.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/salon_run.h"

namespace scene_trace {

using json = nlohmann::json;

struct Pt {
    double x = 0, y = 0;
};

// One `tree` dump: its nodes, depth first.
class Tree {
public:
    explicit Tree(std::vector<json> nodes) : nodes_(std::move(nodes)) {}
    // The first node matching; an empty object (and a test failure) when none does.
    const json& find(const std::string& what, const std::function<bool(const json&)>& match) const;
    // The first node matching, or null when none does (no failure: for checking absence).
    const json* first(const std::function<bool(const json&)>& match) const;
    bool hasImage(const std::string& image) const;
    const json& byPath(const std::string& path) const;
    const json& byImage(const std::string& image) const;
    const json& byName(const std::string& name) const;
    // The node a game member points at ("soap_item", "pimples[3]").
    const json& byMember(const std::string& member) const;
    // The first node of class `cls` (a scene layer: "Spa_View").
    const json& byClass(const std::string& cls) const;
    // The first node of class `cls` whose `field` equals `value` (a Button by "tag").
    const json& byClass(const std::string& cls, const std::string& field, const json& value) const;
    const json& parentOf(const json& node) const;
    std::vector<json> children(const std::string& path) const;
    const std::vector<json>& nodes() const { return nodes_; }

private:
    std::vector<json> nodes_;
};

std::string parentPath(const std::string& path);
// The centre of a node's box, in window points.
Pt centre(const json& node);
bool shown(const json& node);
// Whether window point `p` lies inside the node's box.
bool boxContains(const json& node, Pt p);
// Whether the centre of `inner`'s box lies inside `outer`'s box.
bool centreInside(const json& inner, const json& outer);

// The events after mark `name` up to the next mark.
std::vector<json> afterMark(const SalonRun& r, const std::string& name);
// Events from mark `from` up to mark `to`.
std::vector<json> between(const SalonRun& r, const std::string& from, const std::string& to);
// Events of `type` whose time lies in [from, to).
std::vector<json> between(const SalonRun& r, const std::string& type, double from, double to);
// The `tree` dumped right after mark `name`.
Tree treeAt(const SalonRun& r, const std::string& name);
// Every `tree` dump of the run, in order.
std::vector<Tree> trees(const SalonRun& r);
// The last tree dumped (fails the test when there is none).
Tree lastTree(const SalonRun& r);
// The `state` emitted right after mark `name`.
json stateAt(const SalonRun& r, const std::string& name);
// The time of mark `name`.
double markTime(const SalonRun& r, const std::string& name);
// Effects started (their files) among `events`.
std::vector<std::string> effects(const std::vector<json>& events);
// Only the events of `type` among `events`.
std::vector<json> ofType(const std::vector<json>& events, const std::string& type);

// "12.35": a number for a driver script line.
std::string number(double v);

}  // namespace scene_trace
