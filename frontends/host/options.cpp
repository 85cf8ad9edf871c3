/*
 * Turns the command line into Options and picks and checks the asset and data directories. Bad
 * input comes back as a return value with a message in error, not as an exception. Directory
 * lookups use the error_code forms, so a path that cannot be examined counts as absent.
 */
#include "frontends/host/options.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {
// Accepts WIDTHxHEIGHT with both parts from 1 to 16384. On failure w and h may already have been
// overwritten, so the caller must not use them.
bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t a = 0, b = 0;
        w = std::stoi(s.substr(0, x), &a);
        h = std::stoi(s.substr(x + 1), &b);
        // stoi stops at the first character it can't use, so the consumed lengths are compared
        // with the parts. "1280x720" gives a = 4 and b = 3 and passes; "12a4x720" gives a = 2
        // against x = 4 and fails. Empty or overflowing parts throw and end up in the handler
        // below.
        return a == x && b == s.size() - x - 1 && w > 0 && h > 0 && w <= 16384 && h <= 16384;
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

std::string usageText() {
    return "usage: salon [--headless] [--script FILE|-] [--assets DIR] [--data DIR] [--frame WxH]\n"
           "             [--seed N] [--events FILE] [--draw-every-frame] [--render-threads N]\n"
           "             [--ads on|off] [--record FILE]\n"
           "Without --headless the game opens in a window (mouse or touch = finger, Escape/Backspace = "
           "back).\n"
           "With --headless it runs a driver script on a virtual clock and writes an event trace.\n";
}

// Reads the arguments from left to right and stops at the first error; a repeated option keeps its
// last value. --help only sets a flag, so a bad option after it still fails.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i onto the value, so the loop skips it. The next argument is taken whatever it
        // looks like: "--script --headless" names a script file called "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assets)) return std::nullopt;
        } else if (a == "--data") {
            if (!value(o.data)) return std::nullopt;
        } else if (a == "--events") {
            if (!value(o.events)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.record)) return std::nullopt;
        } else if (a == "--frame") {
            if (!value(v)) return std::nullopt;
            if (!parseSize(v, o.frameWidth, o.frameHeight)) {
                error = "option --frame wants WIDTHxHEIGHT, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            try {
                size_t used = 0;
                unsigned long n = std::stoul(v, &used);
                // "12abc" parses as 12 with used = 2 of 5; throwing here sends it to the same
                // message as text with no number.
                if (used != v.size()) throw std::invalid_argument(v);
                o.seed = unsigned(n);
            } catch (const std::exception&) {
                error = "option --seed wants a number, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--ads") {
            if (!value(v)) return std::nullopt;
            if (v != "on" && v != "off") {
                error = "option --ads wants on or off, got '" + v + "'";
                return std::nullopt;
            }
            o.ads = v == "on";
        } else if (a == "--render-threads") {
            if (!value(v)) return std::nullopt;
            // Requiring a single character rules out "08" and "+4" and makes the digit subtraction
            // below enough.
            if (v.size() != 1 || v[0] < '1' || v[0] > '8') {
                error = "option --render-threads wants a number from 1 to 8, got '" + v + "'";
                return std::nullopt;
            }
            o.renderThreads = v[0] - '0';
        } else if (a == "--draw-every-frame") {
            o.drawEveryFrame = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

#ifndef SALON_INSTALLED_ASSETS
// Joined to the program's directory, so a relative value moves with the installation, while an
// absolute one would replace that directory.
#define SALON_INSTALLED_ASSETS "../share/salon"
#endif

namespace {
// Any one of the three marks is enough, so an incomplete pack is still found; checkAssetDirectory
// names what it lacks.
bool looksLikePack(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "menus", ec) || fs::is_regular_file(dir / "manifest.txt", ec) ||
           fs::is_regular_file(dir / "bg_main.png", ec);
}
}  // namespace

std::string defaultAssetDirectory(const char* argv0) {
    std::error_code ec;
    // The link gives the program's real path whatever the current directory is. Where it cannot be
    // read, argv0 is taken relative to the current directory.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    // Installed, the pack has its place relative to the program (bin/ and share/salon/ under
    // one prefix), wherever the prefix is.
    const fs::path installed = (exe.parent_path() / SALON_INSTALLED_ASSETS).lexically_normal();
    // With the default suffix, a program in /opt/bin looks in /opt/share/salon; the ".." is
    // removed from the text of the path alone.
    if (looksLikePack(installed)) return installed.string();
    // The build tree puts the program in <build>/frontends/salon and the pack in <build>/assets.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        // From /b/frontends/salon this tries the assets folder there, then in /b/frontends, then
        // in /b. The nearest match wins, and the root itself is not tried.
        if (looksLikePack(dir / "assets")) return (dir / "assets").string();
    }
    // Neither: the installed place, so that the error names where the pack belongs.
    return installed.string();
}

bool checkAssetDirectory(const std::string& dir, std::string& error, std::string& warning) {
    std::error_code ec;
    // Only a missing or non-directory path is an error; absent files below lead to a warning and a
    // true result.
    if (!fs::is_directory(dir, ec)) {
        error = "asset directory '" + dir + "' " +
                (fs::exists(dir, ec) ? "is not a directory" : "does not exist");
        return false;
    }
    // What the title screen opens first: a folder without them is not the game's pack.
    static const char* const kFirstFiles[] = {"bg_main.png", "title.png", "Play_main_screen.png",
                                              "Background_music.mp3", "BD_Cartoon_Shout_0.ttf"};
    std::string lacking;
    int count = 0;
    for (const char* name : kFirstFiles) {
        if (fs::is_regular_file(fs::path(dir) / name, ec)) continue;
        // The count is tested before it is raised, so the comma appears only from the second name
        // on.
        lacking += std::string(count++ ? ", " : "") + name;
    }
    if (count > 0)
        warning = "asset directory '" + dir + "' lacks the game's files (" + lacking +
                  "); the game runs with blanks in their place";
    return true;
}

std::string defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty variable counts as unset. With neither variable usable, the result is relative and
    // so depends on the current directory.
    if (xdg && *xdg) return std::string(xdg) + "/salon";
    if (home && *home) return std::string(home) + "/.local/share/salon";
    return "salon-data";
}
