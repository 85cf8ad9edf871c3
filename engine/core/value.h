// A variant value as the game stores it in its selection maps: here only integers are
// needed, so Value holds an int and converts on request. Plain value type.
#pragma once

#include <string>
#include <unordered_map>

namespace engine {

class Value {
public:
    Value() = default;
    Value(int v) : int_(v), has_(true) {}  // NOLINT: implicit, as map writes read `map[key] = 3`

    int asInt() const { return int_; }
    bool isNull() const { return !has_; }
    bool operator==(const Value&) const = default;

private:
    int int_ = 0;
    bool has_ = false;
};

using ValueMap = std::unordered_map<std::string, Value>;

}  // namespace engine
