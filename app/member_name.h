// Naming a node after the member that points at it. Inspection only: the trace's `tree`
// dumps show the name, the game never reads it.
#pragma once

#include <cstddef>
#include <string>

// Tags `node` with `name` and returns it, so that it wraps the assignment to the member.
template <class T>
T* member(T* node, const std::string& name) {
    node->setMemberName(name);
    return node;
}

// "name[i]": the name of an array member's element.
inline std::string indexed(const std::string& name, size_t i) {
    return name + "[" + std::to_string(i) + "]";
}
