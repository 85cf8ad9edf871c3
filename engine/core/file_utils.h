// Where files live: the read-only asset directory (images, sounds, particles, fonts) and
// the writable directory (settings store, screenshots). Both are set by the front end
// before the game starts; the functions are main-thread only. Also the two safe ways in and
// out: reading only regular files (never blocking on a FIFO or a device) and replacing a
// file through a fresh temporary that is renamed into place.
#pragma once

#include <cstddef>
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
// one trace event per file name for the life of the process. The line says whether the file
// is missing, not a regular file, or there but unreadable.
void reportMissingAsset(const std::string& name);

// The writable directory, always ending in '/'. Created on first use if missing.
void setWritablePath(const std::string& dir);
std::string getWritablePath();

enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };

// Reads the whole of `path` into `bytes` if it is a regular file of at most `maxBytes`.
// Never blocks: a FIFO, device or directory is refused without being read. On anything but
// Ok, `why` (when given) gets a short reason such as "a directory" or "No such file".
ReadStatus readRegularFile(const std::string& path, std::string& bytes, std::string* why = nullptr,
                           size_t maxBytes = size_t(256) << 20);

// Replaces `path` with `bytes`: written to a new temporary file beside it, flushed to disk and
// renamed over the target, so the target is either the old file or the whole new one. A
// symbolic link at the target is replaced, never followed. On failure the target is untouched,
// the temporary is removed, and `why` (when given) says what failed.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* why = nullptr);

}  // namespace engine::files
