// The asset manifest: the names of every file the game loads from its asset folder. Shared by
// the asset generator (which must produce exactly these) and the pack tests. Plain functions;
// the caller owns what they return. Any thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assets {

struct ManifestEntry {
    std::string name;  // the file name exactly as the game spells it
    int line = 0;      // 1-based line in the manifest, for messages
};

// Reads the manifest at `path`: one name a line; blank lines and lines starting with '#' are
// skipped; a trailing '\r' is dropped. Throws std::runtime_error naming the file and line for
// an unreadable file, a duplicate name, a name with leading or trailing blanks, or a name
// holding a path separator or a control character.
std::vector<ManifestEntry> readManifest(const std::filesystem::path& path);

}  // namespace assets
