/*
 * Resolves asset and writable paths, reports assets that cannot be used, and reads and replaces
 * whole files through POSIX calls. The two directories and the set of names already reported are
 * shared by the whole process. Reading checks the file type both before and after opening, then
 * copies up to the size seen at that moment. Writing goes through a temporary file in a fixed
 * order: write, flush, close, rename, flush the directory.
 */
#include "engine/core/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace fs = std::filesystem;

namespace engine::files {
namespace {
std::string g_assets = "assets";
std::string g_writable = "data/";
// Keyed by the name as the caller gave it; changing the asset directory does not empty it.
std::set<std::string> g_reported;

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Closes its descriptor on every way out of a function; -1 means there is nothing to close.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

void setAssetDirectory(const std::string& dir) {
    g_assets = dir;
}
const std::string& assetDirectory() {
    return g_assets;
}

// The test is on the text alone, without touching the disk: "a/../b.png" is refused although it
// would stay inside, while "a..b.png" passes because no whole component is "..".
std::string fullPathForFilename(const std::string& name) {
    if (name.empty()) return {};
    fs::path p(name);
    if (p.is_absolute()) return {};
    for (const auto& part : p) {
        if (part == "..") return {};
    }
    return (fs::path(g_assets) / p).string();
}

bool isFileExist(const std::string& path) {
    // With an error code the check returns false on failure instead of throwing.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

void reportMissingAsset(const std::string& name) {
    // The insertion fails for a name already in the set, which ends the repeat report here.
    if (!g_reported.insert(name).second) return;
    std::string path = fullPathForFilename(name);
    struct stat st {};
    if (!path.empty() && ::stat(path.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode))
            log("unreadable asset: \"%s\" (the file is damaged or cannot be read)", name.c_str());
        else
            log("unreadable asset: \"%s\" is %s", name.c_str(), kindOf(st.st_mode));
        trace::emit("missing-asset", {{"file", name}, {"reason", "unreadable"}});
        return;
    }
    log("missing asset: \"%s\"", name.c_str());
    trace::emit("missing-asset", {{"file", name}, {"reason", "missing"}});
}

void setWritablePath(const std::string& dir) {
    g_writable = dir;
    // Must come before back(), which needs a non-empty string. "" becomes "./" and "data" becomes
    // "data/".
    if (g_writable.empty()) g_writable = "./";
    if (g_writable.back() != '/') g_writable += '/';
}

std::string getWritablePath() {
    std::error_code ec;
    // A failure to create the directory is not reported here; the path is returned all the same.
    fs::create_directories(g_writable, ec);
    return g_writable;
}

ReadStatus readRegularFile(const std::string& path, std::string& bytes, std::string* why, size_t maxBytes) {
    bytes.clear();
    // Clears `bytes` as well, so a read that fails halfway leaves no partial content with the
    // caller.
    auto fail = [&](ReadStatus status, const std::string& reason) {
        if (why) *why = reason;
        bytes.clear();
        return status;
    };
    if (path.empty()) return fail(ReadStatus::Missing, "no file name");
    // Looked at before opening, so a device is never opened; checked again on the open file.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return fail(errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail(ReadStatus::NotRegular, kindOf(st.st_mode));
    // O_NONBLOCK keeps the open from waiting for a writer should a FIFO have taken the file's
    // place since the check; O_NOCTTY keeps a terminal from becoming the controlling one.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0)
        return fail(errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed, std::strerror(errno));
    if (::fstat(f.fd, &st) != 0) return fail(ReadStatus::Failed, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail(ReadStatus::NotRegular, kindOf(st.st_mode));
    // A file of exactly `maxBytes` is accepted.
    if (size_t(st.st_size) > maxBytes)
        return fail(ReadStatus::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    bytes.resize(size_t(st.st_size));
    size_t got = 0;
    // One read may return less than asked: for 10000 bytes, a first read of 4096 leaves 5904 to
    // fetch at offset 4096.
    while (got < bytes.size()) {
        ssize_t n = ::read(f.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(ReadStatus::Failed, std::strerror(errno));
        if (n == 0) break;  // shrank while being read: what is there is what we have
        got += size_t(n);
    }
    bytes.resize(got);
    return ReadStatus::Ok;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* why) {
    auto fail = [&](const std::string& step) {
        // The text comes from errno, so it must still hold the failing call's error here; the
        // empty path sets its own for that reason.
        if (why) *why = step + ": " + std::strerror(errno);
        return false;
    };
    if (path.empty()) {
        errno = EINVAL;
        return fail("no file name");
    }
    // Placed beside the target so that the rename stays within one file system. mkostemp
    // overwrites the six X's in this string, which then holds the real name.
    std::string tmp = path + ".XXXXXX";
    // mkstemp creates the file exclusively: a link planted under the temporary's name is never followed.
    Fd f{::mkostemp(tmp.data(), O_CLOEXEC)};
    if (f.fd < 0) return fail("cannot create a temporary file beside \"" + path + "\"");
    auto discard = [&](const std::string& step) {
        // unlink may change errno, and the message must name the first failure.
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail(step);
    };
    ::fchmod(f.fd, 0644);
    size_t put = 0;
    while (put < bytes.size()) {
        ssize_t n = ::write(f.fd, bytes.data() + put, bytes.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return discard("cannot write \"" + tmp + "\"");
        put += size_t(n);
    }
    // Flushed before the rename, otherwise a crash could leave the target's name on data that
    // never reached the disk.
    if (::fsync(f.fd) != 0) return discard("cannot flush \"" + tmp + "\"");
    int fd = f.fd;
    // Given up before the close so that the destructor does not close the same number a second
    // time.
    f.fd = -1;
    if (::close(fd) != 0) return discard("cannot close \"" + tmp + "\"");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return discard("cannot rename over \"" + path + "\"");
    // The rename itself reaches the disk once the directory is flushed.
    std::string dir = fs::path(path).parent_path().string();
    // A bare file name has an empty parent path, which stands for the current directory.
    Fd d{::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) ::fsync(d.fd);
    return true;
}

}  // namespace engine::files
