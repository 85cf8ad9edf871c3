// Where files live: the read-only asset directory (images, sounds, particles, fonts) and
// the writable directory (settings store, screenshots). Both are set by the front end
// before the game starts; the functions are main-thread only.
#pragma once

#include <string>

namespace engine::files {

void setAssetDirectory(const std::string& dir);
const std::string& assetDirectory();

// Full path of an asset named as the game names it ("tap button.mp3"). Names are used as
// written: letter case and spaces matter. A name that would leave the asset directory
// (absolute, or with a ".." component) resolves to an empty string.
std::string fullPathForFilename(const std::string& name);

bool isFileExist(const std::string& path);

// Reports an asset the game asked for but that cannot be found or read: one log line and
// one trace event per file name for the life of the process.
void reportMissingAsset(const std::string& name);

// The writable directory, always ending in '/'. Created on first use if missing.
void setWritablePath(const std::string& dir);
std::string getWritablePath();

}  // namespace engine::files
