// A driver script's lines, read one at a time as the script runs, from a file, a pipe, standard
// input or text in memory, so memory stays the same however long the script is. A line longer
// than kMaxLineBytes is refused rather than read. Owns the descriptor it opens; main thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

class ScriptLines {
public:
    // Lines longer than this are a script error: no command needs more.
    static constexpr size_t kMaxLineBytes = size_t(64) << 10;

    // Standard input for "-", a regular file, or a pipe the caller opened for us
    // (`--script <(...)`). nullopt for anything else (a directory, a device) or what cannot be
    // opened, with the reason in `why`.
    static std::optional<ScriptLines> open(const std::string& name, std::string& why);
    // The lines of `text`.
    static ScriptLines ofText(std::string text);

    ScriptLines(ScriptLines&& other) noexcept;
    ScriptLines& operator=(ScriptLines&&) = delete;
    ScriptLines(const ScriptLines&) = delete;
    ~ScriptLines();

    enum class Status { Line, End, TooLong, Failed };
    // The next line, without its line break. On Failed, `line` holds the reason.
    Status next(std::string& line);
    // The number of the line next() returned last (counting from 1).
    int lineNumber() const { return lineNumber_; }

    // Whether the lines can be read again from the start (a regular file or text), and
    // starting over; a pipe can be read only once.
    bool canRewind() const { return rewindable_; }
    bool rewind();

private:
    ScriptLines(int fd, bool owned, bool rewindable) : fd_(fd), owned_(owned), rewindable_(rewindable) {}
    enum class Fill { More, End, Failed };
    // Reads the next chunk after what is unread (errno set on Failed).
    Fill fill();

    int fd_ = -1;  // -1: the text in buffer_ is all there is
    bool owned_ = false;
    bool rewindable_ = false;
    std::string buffer_;
    size_t at_ = 0;  // next unread byte of buffer_
    bool ended_ = false;
    int lineNumber_ = 0;
};
