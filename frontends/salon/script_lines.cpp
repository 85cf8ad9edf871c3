/*
 * Cuts a script into lines over one buffer. open() or ofText() supplies the source, next() looks
 * for a line break from at_ onwards and calls fill() for another chunk only when the buffer holds
 * none, and rewind() starts over. Text in memory takes the same path with descriptor -1: fill()
 * then reports End at once, so the buffer is never refilled or trimmed.
 */
#include "frontends/salon/script_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
constexpr size_t kChunk = size_t(64) << 10;

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}
}  // namespace

std::optional<ScriptLines> ScriptLines::open(const std::string& name, std::string& why) {
    if (name == "-") return ScriptLines(STDIN_FILENO, false, false);
    struct stat st {};
    // Looked at before opening, so a device is never opened.
    if (::stat(name.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        why = kindOf(st.st_mode);
        return std::nullopt;
    }
    // For a named pipe this waits until a writer opens the other end.
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    // The name may have come to mean something else since stat(), so the check is repeated on the
    // descriptor itself. From here st describes what was really opened, and that decides whether
    // the lines can be rewound.
    if (::fstat(fd, &st) != 0 || (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode))) {
        why = "not a regular file or a pipe";
        ::close(fd);
        return std::nullopt;
    }
    return ScriptLines(fd, true, S_ISREG(st.st_mode));
}

ScriptLines ScriptLines::ofText(std::string text) {
    ScriptLines lines(-1, false, true);
    lines.buffer_ = std::move(text);
    return lines;
}

// The source keeps the descriptor's number but gives up ownership, so only one of the two objects
// closes it.
ScriptLines::ScriptLines(ScriptLines&& o) noexcept
    : fd_(o.fd_),
      owned_(o.owned_),
      rewindable_(o.rewindable_),
      buffer_(std::move(o.buffer_)),
      at_(o.at_),
      ended_(o.ended_),
      lineNumber_(o.lineNumber_) {
    o.owned_ = false;
}

ScriptLines::~ScriptLines() {
    if (owned_) ::close(fd_);
}

ScriptLines::Fill ScriptLines::fill() {
    if (fd_ < 0 || ended_) return Fill::End;
    // What was read is dropped first, so the buffer holds at most a line and a chunk.
    buffer_.erase(0, at_);
    at_ = 0;
    const size_t old = buffer_.size();
    buffer_.resize(old + kChunk);
    ssize_t n;
    do {
        n = ::read(fd_, buffer_.data() + old, kChunk);
    } while (n < 0 && errno == EINTR);
    // Cuts off the part of the chunk that read() did not fill. After a failure the buffer is back
    // to just its unread bytes.
    buffer_.resize(old + size_t(n > 0 ? n : 0));
    if (n < 0) return Fill::Failed;
    if (n == 0) ended_ = true;
    return n > 0 ? Fill::More : Fill::End;
}

ScriptLines::Status ScriptLines::next(std::string& line) {
    // Where the search resumes. A long line arriving from a pipe in small pieces is not searched
    // from its start again after each piece.
    size_t scanned = at_;
    for (;;) {
        const size_t end = buffer_.find('\n', scanned);
        const size_t length = (end == std::string::npos ? buffer_.size() : end) - at_;
        // Without a line break, length counts what has been gathered so far, so an endless line is
        // refused without being read to its end. A line of 65536 bytes passes, one of 65537 does
        // not. at_ stays where it is: the reader does not skip past the line.
        if (length > kMaxLineBytes) {
            ++lineNumber_;
            return Status::TooLong;
        }
        if (end != std::string::npos) {
            line.assign(buffer_, at_, length);
            at_ = end + 1;
            ++lineNumber_;
            return Status::Line;
        }
        const size_t unread = buffer_.size() - at_;  // scanned already, without a line break
        switch (fill()) {
            case Fill::More:
                scanned = unread;  // fill() moved the unread bytes to the front
                continue;
            case Fill::Failed:
                line = std::strerror(errno);
                return Status::Failed;
            case Fill::End:
                break;
        }
        // A final line break adds no empty line: "a\n" gives "a" and then End, while "a\nb" gives
        // "a", "b" and then End.
        if (at_ == buffer_.size()) return Status::End;
        // The last line may lack its line break.
        line.assign(buffer_, at_, std::string::npos);
        at_ = buffer_.size();
        ++lineNumber_;
        return Status::Line;
    }
}

bool ScriptLines::rewind() {
    if (!rewindable_) return false;
    lineNumber_ = 0;
    at_ = 0;
    // Text is still whole in the buffer, so moving at_ back is enough. A file's start may already
    // have been dropped by fill(), so its buffer is emptied and the file read again from offset 0.
    if (fd_ < 0) return true;
    buffer_.clear();
    ended_ = false;
    return ::lseek(fd_, 0, SEEK_SET) == 0;
}
