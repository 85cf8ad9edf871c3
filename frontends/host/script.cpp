/*
 * Translates between the text of a driver script and ScriptCommand values. parseScript takes one
 * line at a time, looks its first word up in a table that gives the shape of the arguments, and
 * checks the rest against that shape; the first bad line ends the parse. formatCommand goes the
 * other way for recordings. The two have to agree on the order of the words: numbers, then finger,
 * then text, then yes or no.
 */
#include "frontends/host/script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <locale>
#include <map>
#include <sstream>

namespace {
// The shape of a command's arguments. parseScript has a case for each, where the count and the
// ranges are checked, so a new shape needs its case there as well as a row in the table.
enum class Args {
    None,
    Seconds,
    Count,
    Point,
    FingerPoint,
    FingerPointSeconds,
    Text,
    NameYesNo,
    Pixels,
    File,
    Rest
};

const std::map<std::string, Args>& commandTable() {
    // Built at the first call and shared by all later ones.
    static const std::map<std::string, Args> table = {
        {"wait", Args::Seconds},
        {"frames", Args::Count},
        {"tap", Args::Point},
        {"down", Args::FingerPoint},
        {"move", Args::FingerPoint},
        {"up", Args::FingerPoint},
        {"cancel", Args::FingerPoint},
        {"moveto", Args::FingerPointSeconds},
        {"back", Args::None},
        {"pause", Args::None},
        {"resume", Args::None},
        {"shot", Args::File},
        {"state", Args::None},
        {"tree", Args::None},
        {"ad-available", Args::NameYesNo},
        {"ad-received", Args::Text},
        {"ad-banner-height", Args::Pixels},
        {"activity-drop", Args::Text},
        {"echo", Args::Rest},
        {"prompt", Args::Text},
        {"ad-close", Args::None},
    };
    return table;
}

bool toNumber(const std::string& s, double& out) {
    // strtod would skip leading blanks by itself, so they are refused here.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    // strtod rather than stod: a value too small to represent (4.9e-324) rounds towards zero
    // with ERANGE, which stod would turn into an error. Overflow gives infinity and is refused.
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole string has to be used up: "12px" stops at the 'p' and fails. "inf" and "nan" are
    // read by strtod but refused as not finite. `out` is overwritten even when the result is
    // false.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Bounds that keep every number representable where the driver uses it.
constexpr long kMaxSeconds = 86400;  // a day of virtual time in one command
constexpr long kMaxPixels = 100000;
// Accepts 0 to `max` inclusive without a fraction: 3 passes, 2.5 does not. The limit also keeps a
// later conversion to an integer type in range.
bool whole(double v, long max) {
    return v >= 0 && v <= double(max) && v == std::floor(v);
}
bool onScreenish(double v) {
    return std::abs(v) <= 1e6;
}
// Judged by value and not by spelling, so "1.0" is finger 1. On failure `out` keeps what it held.
bool fingerNumber(const std::string& s, int& out) {
    double v = 0;
    if (!toNumber(s, v) || !whole(v, kMaxFinger)) return false;
    out = int(v);
    return true;
}

// The shortest text that reads back as the same double, so a recording replays exactly:
// plain digits where the number is within 17 digits of 1, else with an exponent. Written in
// the classic locale whatever the process's locale is.
std::string numberText(double n) {
    std::ostringstream s;
    s.imbue(std::locale::classic());
    auto text = [&](int digits) {
        s.str("");
        s << std::setprecision(digits) << n;
        return s.str();
    };
    int digits = 1;
    // Adds digits until the text reads back equal: 0.5 needs one, 0.25 two. The loop stops at 17
    // without a test, since 17 significant digits identify any double.
    while (digits < 17) {
        double back = 0;
        if (toNumber(text(digits), back) && back == n) break;
        ++digits;
    }
    // Zero is taken apart because log10(0) is minus infinity, which has no int value.
    int exponent = n == 0 ? 0 : int(std::floor(std::log10(std::abs(n))));
    // The stream switches to an exponent when the number has more places before the point than
    // digits asked for. 1500 reads back from two digits as 1.5e+03, so its exponent 3 raises the
    // count to 4 and gives "1500".
    if (exponent >= digits && exponent < 17) digits = exponent + 1;  // 100, not 1e+02
    return text(digits);
}

std::string trim(const std::string& s) {
    // The '\r' lets files with Windows line ends read the same as others.
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}
}  // namespace

// All or nothing: after an error the commands already read are dropped. An empty source is no
// error and gives an empty list. Blank and comment lines yield no command but still count in the
// line numbers.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& source, ScriptError& error) {
    std::vector<ScriptCommand> out;
    std::istringstream in(source);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& msg) {
        error = {lineNo, msg};
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw;
        ScriptCommand cmd;
        cmd.line = lineNo;
        // `echo` keeps its text whole ('#' included); elsewhere '#' starts a comment.
        std::string head = trim(line);
        // The character after the name is checked so that a longer word such as "echoes" goes on
        // to the table and is reported as unknown. The size test comes first and lets a bare
        // "echo" through with empty text.
        if (head.rfind("echo", 0) == 0 && (head.size() == 4 || head[4] == ' ' || head[4] == '\t')) {
            cmd.name = "echo";
            cmd.text = trim(head.substr(4));
            out.push_back(cmd);
            continue;
        }
        // Cuts at the first '#' even inside a word: "shot a#b" asks for the file "a".
        if (size_t hash = line.find('#'); hash != std::string::npos) line = line.substr(0, hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        cmd.name = w[0];
        auto it = commandTable().find(cmd.name);
        if (it == commandTable().end()) return fail("unknown command '" + cmd.name + "'");
        std::vector<std::string> args(w.begin() + 1, w.end());
        auto want = [&](size_t n) { return args.size() == n; };
        // Reads args[i] without checking how many there are, so each caller tests want() first and
        // relies on || stopping there. The range checks that follow need the numbers stored here.
        auto numbers = [&](size_t n) -> bool {
            for (size_t i = 0; i < n; ++i) {
                double v;
                if (!toNumber(args[i], v)) return false;
                cmd.numbers.push_back(v);
            }
            return true;
        };
        switch (it->second) {
            case Args::None:
                if (!want(0)) return fail("'" + cmd.name + "' takes no arguments");
                break;
            case Args::Seconds:
                if (!want(1) || !numbers(1) || cmd.numbers[0] < 0 || cmd.numbers[0] > kMaxSeconds)
                    return fail("'" + cmd.name + "' wants a number of seconds from 0 to " +
                                std::to_string(kMaxSeconds));
                break;
            case Args::Count:
                // The limit is a day at 60 frames a second: 86400 * 60 = 5184000.
                if (!want(1) || !numbers(1) || !whole(cmd.numbers[0], kMaxSeconds * 60))
                    return fail("'" + cmd.name + "' wants a whole number of frames from 0 to " +
                                std::to_string(kMaxSeconds * 60));
                break;
            case Args::Point:
                if (!want(2) || !numbers(2) || !onScreenish(cmd.numbers[0]) || !onScreenish(cmd.numbers[1]))
                    return fail("'" + cmd.name + "' wants X Y");
                break;
            case Args::FingerPoint:
            case Args::FingerPointSeconds: {
                // X Y, or X Y SECONDS, then an optional finger.
                const bool timed = it->second == Args::FingerPointSeconds;
                // The finger, if given, is word number n. In "move 10 20 1" the 1 is the finger;
                // in "moveto 10 20 1" it is the seconds, and the finger keeps its default.
                const size_t n = timed ? 3 : 2;
                if ((!want(n) && !want(n + 1)) || !numbers(n) || !onScreenish(cmd.numbers[0]) ||
                    !onScreenish(cmd.numbers[1]) ||
                    (timed && (cmd.numbers[2] < 0 || cmd.numbers[2] > kMaxSeconds)))
                    return fail("'" + cmd.name + "' wants X Y " + (timed ? "SECONDS " : "") + "[FINGER]");
                if (args.size() == n + 1 && !fingerNumber(args[n], cmd.finger))
                    return fail("'" + cmd.name + "' wants a finger from 0 to " + std::to_string(kMaxFinger) +
                                ", not '" + args[n] + "'");
                break;
            }
            case Args::Pixels:
                if (!want(1) || !numbers(1) || !whole(cmd.numbers[0], kMaxPixels))
                    return fail("'" + cmd.name + "' wants a whole number of pixels from 0 to " +
                                std::to_string(kMaxPixels));
                break;
            case Args::Text:
            case Args::File:
                if (!want(1)) return fail("'" + cmd.name + "' wants one argument");
                cmd.text = args[0];
                break;
            case Args::NameYesNo:
                if (!want(2) || (args[1] != "yes" && args[1] != "no"))
                    return fail("'" + cmd.name + "' wants NAME yes|no");
                // The name goes to `text` and the answer to `flag`; formatCommand puts them back
                // in that order.
                cmd.text = args[0];
                cmd.flag = args[1] == "yes";
                break;
            // Reached by a line such as "echo#note": no blank follows the name, so '#' starts a
            // comment and the command has no text.
            case Args::Rest:
                break;
        }
        // "prompt" shares its shape with commands that take any word, so its two answers are
        // checked separately.
        if (cmd.name == "prompt" && cmd.text != "yes" && cmd.text != "no")
            return fail("'prompt' wants yes or no");
        out.push_back(cmd);
    }
    return out;
}

// Returns the line without a newline, which the recorder adds.
std::string formatCommand(const ScriptCommand& c) {
    std::ostringstream s;
    s << c.name;
    for (double n : c.numbers) s << ' ' << numberText(n);
    // Finger 0 is left out, as the script allows: "down 10 20" for finger 0, "down 10 20 1" for
    // finger 1.
    if (c.finger != 0) s << ' ' << c.finger;
    if (!c.text.empty()) s << ' ' << c.text;
    if (c.name == "ad-available") s << (c.flag ? " yes" : " no");
    return s.str();
}
