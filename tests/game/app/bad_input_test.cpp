// Damaged and hostile input, one table per family (driver script, settings file, image file,
// asset directory, data directory), played through the real program: every case ends with the
// expected status and message, the game still running and the trace complete to its last line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "tests/support/salon_run.h"

namespace fs = std::filesystem;

namespace {
// Ends every script: the game must still answer, and the trace must reach this line.
const std::string kTail = "wait 0.2\nstate\necho the end\n";

struct Case {
    const char* name;
    std::string script;
    std::function<void(const std::string& dir, SalonOptions&)> setup;  // dir: a fresh folder for the case
    int status;
    std::string message;  // in stderr (status != 0) or in a log line; empty: none looked for
};

bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; });
}

void check(const Case& c) {
    SCOPED_TRACE(c.name);
    std::string dir = freshDirectory("bad-input");
    SalonOptions options;
    if (c.setup) c.setup(dir, options);
    SalonRun r = runSalon(c.script + kTail, options);
    ASSERT_EQ(r.status, c.status) << r.stderrText;
    if (c.status != 0) {
        EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
        EXPECT_EQ(r.stderrText.find("terminate"), std::string::npos) << r.stderrText;
        return;
    }
    if (!c.message.empty()) {
        EXPECT_TRUE(anyContains(r.logLines(), c.message)) << c.message;
    }
    ASSERT_FALSE(r.events.empty());
    for (const auto& e : r.events) ASSERT_FALSE(e.is_discarded()) << "every line of the trace is JSON";
    EXPECT_EQ(r.events.back()["type"], "mark");
    EXPECT_EQ(r.events.back()["text"], "the end");
    EXPECT_TRUE(r.lastState()["scene"].is_string()) << "the game is still running";
}

// An asset directory like the built pack, each file a link into it, with `name` replaced
// by whatever `plant` puts at its path.
std::string packWith(const std::string& dir, const std::string& name, const std::function<void(const std::string&)>& plant) {
    std::string assets = dir + "/assets";
    fs::create_directories(assets);
    for (const auto& e : fs::directory_iterator(SALON_BINARY_DIR "/assets"))
        if (e.path().filename() != name) fs::create_symlink(e.path(), assets / e.path().filename());
    plant(assets + "/" + name);
    return assets;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(BadInput, DriverScripts) {
    const Case cases[] = {
        {"echo with bytes that are not UTF-8", "echo caf\xe9 \xff\xfe\n", nullptr, 0, ""},
        {"shot named with bytes that are not UTF-8", "shot \xff\xfe.png\n", nullptr, 0, ""},
        {"the smallest positive number", "tap 4.9e-324 0\n", nullptr, 0, ""},
        {"a number too large", "tap 1e400 0\n", nullptr, 2, "1: 'tap' wants X Y"},
        // Fingers are 0 to 9: an eleventh one cannot be put down.
        {"an eleventh finger", "down 1 1 0\ndown 1 1 9\ndown 1 1 10\n", nullptr, 2,
         "3: 'down' wants a finger from 0 to 9, not '10'"},
        {"a finger below 0", "wait 1\nmoveto 1 1 0.5 -1\n", nullptr, 2,
         "2: 'moveto' wants a finger from 0 to 9"},
        {"a finger that is not a whole number", "up 1 1 1.5\n", nullptr, 2, "1: 'up' wants a finger"},
        {"a finger on tap", "tap 1 1 1\n", nullptr, 2, "1: 'tap' wants X Y"},
        {"fingers lifted, moved and cancelled that were never down",
         "up 1 1 3\nmove 2 2 4\nmoveto 3 3 0.1 5\ncancel 3 3 6\n", nullptr, 0, ""},
        {"script is a directory", "",
         [](const std::string& dir, SalonOptions& o) {
             o.extra = {"--script", dir};
         },
         2, "cannot read script '"},
        {"script is missing", "",
         [](const std::string& dir, SalonOptions& o) {
             o.extra = {"--script", dir + "/none.txt"};
         },
         2, "cannot read script '"},
    };
    for (const Case& c : cases) check(c);

    SalonRun r = runSalon("echo caf\xe9\nshot \xff.png\n" + kTail);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(r.of("mark")[0]["text"], "caf\xef\xbf\xbd") << "replaced, not dropped";
    ASSERT_EQ(r.of("file").size(), 1u);
    EXPECT_EQ(r.of("file")[0]["ok"], true);
    EXPECT_TRUE(fs::exists(lastRunDirectory() + "/\xff.png")) << "the file keeps its real name";
}

TEST(BadInput, SettingsFiles) {
    auto plant = [](std::function<void(const std::string&)> make) {
        return [make](const std::string& dir, SalonOptions& o) {
            o.data = dir + "/data";
            fs::create_directories(o.data);
            make(o.data + "/UserDefault.xml");
        };
    };
    auto holding = [plant](const std::string& entries) {
        return plant([entries](const std::string& p) { std::ofstream(p) << "<settings>" << entries << "</settings>"; });
    };
    auto entry = [](const std::string& key, const char* type, const char* value) {
        return "<entry key=\"" + key + "\" type=\"" + type + "\" value=\"" + value + "\"/>";
    };
    const Case cases[] = {
        {"a directory", "", plant([](const std::string& p) { fs::create_directories(p + "/x"); }), 0,
         "(a directory); kept as"},
        {"a FIFO", "", plant([](const std::string& p) { mkfifo(p.c_str(), 0644); }), 0, "(a FIFO); kept as"},
        {"a device", "", plant([](const std::string& p) { fs::create_symlink("/dev/zero", p); }), 0,
         "(a device); kept as"},
        {"damaged, with an older copy kept aside", "", plant([](const std::string& p) {
             std::ofstream(p + ".bad") << "older";
             std::ofstream(p) << "<settings><entry";
         }),
         0, ".xml.bad.1\", starting empty"},
        {"a key that is not UTF-8", "", holding(entry("FirstTime", "bool", "true") + entry("\xff", "int", "3")), 0,
         ""},
        {"a duplicate key", "", holding(entry("FirstTime", "bool", "true") + entry("FirstTime", "bool", "true")),
         0, "key \"FirstTime\" appears more than once"},
        {"a key of the wrong type", "",
         holding(entry("FirstTime", "bool", "true") + entry("LevelNo", "bool", "true")), 0,
         "key \"LevelNo\" is stored as bool but read as int"},
    };
    for (const Case& c : cases) check(c);

    std::string data = freshDirectory("older-bad");
    std::ofstream(data + "/UserDefault.xml.bad") << "older";
    std::ofstream(data + "/UserDefault.xml") << "<settings><entry";
    ASSERT_EQ(runSalon(kTail, {.data = data, .extra = {}}).status, 0);
    EXPECT_EQ(bytesOf(data + "/UserDefault.xml.bad"), "older");
    EXPECT_EQ(bytesOf(data + "/UserDefault.xml.bad.1"), "<settings><entry");
}

TEST(BadInput, ImageFiles) {
    auto damaged = [](std::function<void(const std::string&)> make) {
        return [make](const std::string& dir, SalonOptions& o) {
            o.extra = {"--assets", packWith(dir, "bg_main.png", make)};
        };
    };
    const std::string good = bytesOf(SALON_BINARY_DIR "/assets/bg_main.png");
    const Case cases[] = {
        {"a FIFO", "shot screen.png\n", damaged([](const std::string& p) { mkfifo(p.c_str(), 0644); }), 0,
         "unreadable asset: \"bg_main.png\" is a FIFO"},
        {"a directory", "shot screen.png\n", damaged([](const std::string& p) { fs::create_directory(p); }), 0,
         "unreadable asset: \"bg_main.png\" is a directory"},
        {"truncated", "shot screen.png\n",
         damaged([good](const std::string& p) { std::ofstream(p, std::ios::binary) << good.substr(0, good.size() / 3); }),
         0, "unreadable asset: \"bg_main.png\" (the file is damaged"},
        {"declaring 30000 x 30000 pixels", "shot screen.png\n",
         damaged([good](const std::string& p) {
             std::string png = good;
             const char size[8] = {0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30};
             png.replace(16, 8, size, 8);
             uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data()) + 12, 17);
             for (int i = 0; i < 4; ++i) png[size_t(29 + i)] = char(crc >> (24 - 8 * i));
             std::ofstream(p, std::ios::binary) << png;
         }),
         0, "declares 30000 x 30000 pixels; refused"},
    };
    for (const Case& c : cases) check(c);
}

TEST(BadInput, AssetDirectories) {
    const Case cases[] = {
        {"missing", "", [](const std::string& dir, SalonOptions& o) { o.extra = {"--assets", dir + "/none"}; }, 2,
         "/none' does not exist"},
        {"a file", "",
         [](const std::string& dir, SalonOptions& o) {
             std::ofstream(dir + "/file") << "x";
             o.extra = {"--assets", dir + "/file"};
         },
         2, "/file' is not a directory"},
        {"empty", "shot screen.png\n",
         [](const std::string& dir, SalonOptions& o) { o.extra = {"--assets", dir}; }, 0,
         "missing asset: \"bg_main.png\""},
    };
    for (const Case& c : cases) check(c);

    std::string empty = freshDirectory("empty-assets");
    SalonRun r = runSalon(kTail, {.data = "", .extra = {"--assets", empty}});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
    EXPECT_NE(r.stderrText.find("warning: asset directory '" + empty + "' lacks the game's files (bg_main.png"),
              std::string::npos)
        << r.stderrText;
}

TEST(BadInput, DataDirectories) {
    const Case cases[] = {
        {"named with bytes that are not UTF-8", "",
         [](const std::string& dir, SalonOptions& o) { o.data = dir + "/d\xff\xfe"; }, 0, ""},
        {"a regular file", "",
         [](const std::string& dir, SalonOptions& o) {
             o.data = dir + "/file";
             std::ofstream(o.data) << "x";
         },
         0, "settings: cannot save"},
    };
    for (const Case& c : cases) check(c);

    std::string base = freshDirectory("odd-data");
    SalonRun r = runSalon(kTail, {.data = base + "/d\xff", .extra = {}});
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.of("store-save").size(), 1u);
    EXPECT_EQ(r.of("store-save")[0]["ok"], true);
    EXPECT_TRUE(fs::is_regular_file(base + "/d\xff/UserDefault.xml"));
}
