// Every asset file name the game's sources spell out is in the asset manifest, so the pack
// has it. Names built with printf conversions ("level_%d.png") must match some entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "assets/manifest.h"

namespace {

namespace fs = std::filesystem;

// Files the game writes rather than loads.
const std::set<std::string> kWrittenByTheGame{"ScreenShot.png"};

// `text` is what stands between the quotes, and `line` counts from 1 and is used to point at the
// source in failure messages.
struct Literal {
    std::string text;
    int line;
};

// The string literals of C++ source text, comments left out. Escapes are kept as written;
// asset names have none.
std::vector<Literal> stringLiterals(const std::string& src) {
    // A single pass in which each branch moves `i` to the last character it has used up, because
    // the loop's own ++i then steps past it.
    std::vector<Literal> found;
    int line = 1;
    for (size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n') ++i;
            // Steps back so that the loop lands on the newline and counts it; otherwise each line
            // comment would put later line numbers one too low.
            --i;
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            for (i += 2; i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/'); ++i)
                line += src[i] == '\n';
            ++i;
        } else if (c == '\'') {
            // Skips character literals so that '"' does not open a string. After a backslash one
            // more character is skipped, which keeps '\'' from ending early.
            for (++i; i < src.size() && src[i] != '\''; ++i) i += src[i] == '\\';
        } else if (c == '"') {
            std::string text;
            for (++i; i < src.size() && src[i] != '"' && src[i] != '\n'; ++i) {
                // Copies the backslash here and the escaped character on the next line, in the
                // same round, so an escaped quote does not end the string.
                if (src[i] == '\\' && i + 1 < src.size()) text += src[i++];
                text += src[i];
            }
            found.push_back({text, line});
        }
    }
    return found;
}

// The whole literal must match, with at least one character before the dot: "a.png" is a name,
// while ".png" alone and "a.png?" are not.
bool namesAnAsset(const std::string& text) {
    static const std::regex asset(R"(.+\.(png|mp3|plist|ttf))");
    return std::regex_match(text, asset);
}

// A printf format as a pattern over file names: each conversion stands for what it prints.
std::regex formatPattern(const std::string& format) {
    // Group 3 is the conversion letter, which decides the pattern below. Groups 1 and 2 are the
    // precision and the length modifier.
    static const std::regex conversion(R"(%[-+ #0]*[0-9]*(\.[0-9]+)?(hh|h|ll|l|z)?([diuxXs]))");
    std::string pattern;
    std::string rest = format;
    std::smatch m;
    // Puts a backslash before characters that mean something in a regex, so the dot in ".png"
    // matches only a dot.
    auto escape = [](const std::string& s) {
        return std::regex_replace(s, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    };
    // "level_%d.png" becomes level_[0-9a-fA-F]+\.png. Numbers need at least one digit, with width
    // not enforced, while %s may stand for nothing.
    while (std::regex_search(rest, m, conversion)) {
        pattern += escape(m.prefix().str());
        pattern += m[3].str() == "s" ? ".*" : "[0-9a-fA-F]+";
        // Must come last in the round: the match points into `rest`, so assigning to it makes the
        // prefix and groups unusable.
        rest = m.suffix().str();
    }
    return std::regex(pattern + escape(rest));
}

// Why `text` is not in the manifest, or empty when it is.
std::string missing(const std::string& text, const std::set<std::string>& manifest) {
    // A plain name needs an exact, case-sensitive entry. For a format one fitting entry is enough;
    // it does not show that every number the game may print has its file.
    if (text.find('%') == std::string::npos) return manifest.contains(text) ? "" : "not in the manifest";
    const std::regex pattern = formatPattern(text);
    for (const std::string& name : manifest) {
        if (std::regex_match(name, pattern)) return "";
    }
    return "no manifest entry fits this pattern";
}

std::set<std::string> manifestNames() {
    std::set<std::string> names;
    for (const auto& e : assets::readManifest(fs::path(SALON_SOURCE_DIR) / "assets" / "manifest.txt"))
        names.insert(e.name);
    return names;
}

TEST(AssetNames, LiteralsAreFoundInCodeButNotInComments) {
    const std::string src =
        "// plays \"comment.mp3\"\n"
        "play(\"tap button.mp3\", '\"'); /* \"block.png\"\n \"more.png\" */\n"
        "auto name = format(\"Makeup_Thumb_%d_%d.png\", c, n);\n";
    const std::vector<Literal> found = stringLiterals(src);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "tap button.mp3");
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[1].text, "Makeup_Thumb_%d_%d.png");
    EXPECT_EQ(found[1].line, 4);
}

TEST(AssetNames, PrintfFormatsMatchTheEntriesTheyCanPrint) {
    const std::set<std::string> names{"level_1.png", "Makeup_Thumb_8_10.png", "Tap Button.mp3"};
    EXPECT_EQ(missing("level_%d.png", names), "");
    EXPECT_EQ(missing("Makeup_Thumb_%d_%02d.png", names), "");
    EXPECT_EQ(missing("Tap Button.mp3", names), "");
    // Near misses have to fail: case counts, and in "level%d.png" the conversion would have to
    // match "_1", whose underscore is no digit.
    EXPECT_NE(missing("tap button.mp3", names), "");
    EXPECT_NE(missing("level%d.png", names), "");
    EXPECT_NE(missing("Mackup_%d_%d.png", names), "");
}

TEST(AssetNames, EveryAssetNameInTheGamesSourcesIsInTheManifest) {
    const std::set<std::string> manifest = manifestNames();
    // Counts every literal looked up, repeats included, and is recorded in the test report.
    int checked = 0;
    for (const char* folder :
         {"app_base", "app", "bridge", "settings_panel", "menus", "spa", "makeup", "dressup", "game"}) {
        const fs::path dir = fs::path(SALON_SOURCE_DIR) / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc"))
                continue;
            std::ifstream in(entry.path());
            // The extra parentheses around the first iterator keep this from being parsed as a
            // function declaration.
            const std::string src((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (const Literal& lit : stringLiterals(src)) {
                if (!namesAnAsset(lit.text) || kWrittenByTheGame.contains(lit.text)) continue;
                ++checked;
                const std::string why = missing(lit.text, manifest);
                // An expectation rather than an assertion, so one run lists every absent name with
                // its source file and line.
                EXPECT_EQ(why, "") << fs::relative(entry.path(), SALON_SOURCE_DIR).string() << ":" << lit.line
                                   << ": \"" << lit.text << "\" " << why;
            }
        }
    }
    RecordProperty("asset_names_checked", checked);
}

}  // namespace
