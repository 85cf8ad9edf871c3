/*
 * Turns the manifest into a list of names in file order, stopping at the first bad line instead of
 * collecting errors.
 */
#include "assets/manifest.h"

#include <fstream>
#include <stdexcept>
#include <unordered_map>

namespace assets {

namespace {

// Returns an empty string for an acceptable name; the name must not be empty, as front() and
// back() need a character.
std::string problemWith(const std::string& name) {
    if (name.front() == ' ' || name.back() == ' ') return "has leading or trailing blanks";
    // Unsigned, so that bytes from 0x80 up do not compare as negative and pass for control
    // characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return "holds a control character";
        if (c == '/' || c == '\\') return "holds a path separator";
    }
    return {};
}

}  // namespace

std::vector<ManifestEntry> readManifest(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");

    std::vector<ManifestEntry> entries;
    std::unordered_map<std::string, int> firstLine;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text.front() == '#') continue;
        const std::string where = path.string() + ":" + std::to_string(line) + ": ";
        if (std::string why = problemWith(text); !why.empty()) {
            throw std::runtime_error(where + "\"" + text + "\" " + why);
        }
        // A failed emplace keeps the earlier entry, so it->second is the first line.
        if (auto [it, fresh] = firstLine.emplace(text, line); !fresh) {
            throw std::runtime_error(where + "\"" + text + "\" is already listed on line " +
                                     std::to_string(it->second));
        }
        entries.push_back({text, line});
    }
    // The loop ends on read errors as well as at end of file; without this a partial list would be
    // returned.
    if (in.bad()) throw std::runtime_error(path.string() + ": read error");
    return entries;
}

}  // namespace assets
