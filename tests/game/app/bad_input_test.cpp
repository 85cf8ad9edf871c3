// Damaged and hostile input, one table per family (driver script, settings file, image file,
// asset directory, data directory), played through the real program: every case ends with the
// expected status and message, the game still running and the trace complete to its last line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "tests/support/salon_run.h"

namespace fs = std::filesystem;

namespace {
// Ends every script: the game must still answer, and the trace must reach this line.
const std::string kTail = "wait 0.2\nstate\necho the end\n";

// One row of a table. `setup` may be null, which leaves the options at their defaults; a row that
// needs files makes them in `dir` and points the options at them.
struct Case {
    const char* name;
    std::string script;
    std::function<void(const std::string& dir, SalonOptions&)> setup;  // dir: a fresh folder for the case
    int status;
    std::string message;  // in stderr (status != 0) or in a log line; empty: none looked for
};

// An empty `part` is found in any line at all, so callers test for an empty message before asking.
bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != l.npos; });
}

// Plays one row: fresh folder, setup, program, then the verdict. A failed ASSERT returns from this
// function only, so the table's later rows still run.
void check(const Case& c) {
    SCOPED_TRACE(c.name);
    std::string dir = freshDirectory("bad-input");
    SalonOptions options;
    // Before the run, since the setup plants the files and fills in the options that the program
    // is started with.
    if (c.setup) c.setup(dir, options);
    // The tail goes after the row's own script, so the line numbers in expected messages count
    // from the row's first line.
    SalonRun r = runSalon(c.script + kTail, options);
    ASSERT_EQ(r.status, c.status) << r.stderrText;
    // A refused start is judged by its error text alone. The C++ runtime prints "terminate" when
    // an exception goes uncaught, so its absence shows that the program reported the error itself.
    if (c.status != 0) {
        EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
        EXPECT_EQ(r.stderrText.find("terminate"), std::string::npos) << r.stderrText;
        return;
    }
    if (!c.message.empty()) {
        EXPECT_TRUE(anyContains(r.logLines(), c.message)) << c.message;
    }
    // The checks below read the last event, which an empty trace does not have.
    ASSERT_FALSE(r.events.empty());
    for (const auto& e : r.events) ASSERT_FALSE(e.is_discarded()) << "every line of the trace is JSON";
    // The last event has to be the tail's own echo: a game that stalled, or a trace cut short,
    // would end on something else.
    EXPECT_EQ(r.events.back()["type"], "mark");
    EXPECT_EQ(r.events.back()["text"], "the end");
    // This reads the answer to the tail's `state`, given after the bad input was met.
    EXPECT_TRUE(r.lastState()["scene"].is_string()) << "the game is still running";
}

// An asset directory like the built pack, each file a link into it, with each of `names`
// replaced by whatever `plant` puts at its path.
std::string packWith(const std::string& dir, const std::vector<std::string>& names,
                     const std::function<void(const std::string&)>& plant) {
    std::string assets = dir + "/assets";
    fs::create_directories(assets);
    // Replaced names get no link here. With a link in place, `plant` would open it for writing,
    // follow it and overwrite the file in the built pack.
    for (const auto& e : fs::directory_iterator(SALON_BINARY_DIR "/assets"))
        if (std::find(names.begin(), names.end(), e.path().filename()) == names.end())
            fs::create_symlink(e.path(), assets / e.path().filename());
    // This goes over `names`, not over the files found, so a name the built pack lacks is planted
    // as well.
    for (const std::string& name : names) plant(assets + "/" + name);
    return assets;
}
// The same for a single file. The vector type is spelled out in the call because a bare `{name}`
// would fit this overload's string too.
std::string packWith(const std::string& dir, const std::string& name,
                     const std::function<void(const std::string&)>& plant) {
    return packWith(dir, std::vector<std::string>{name}, plant);
}

// Peak memory bounds for the big inputs. AddressSanitizer keeps up to 256 MB of freed blocks
// in quarantine and adds shadow memory, so its builds get that much more room.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kSanitizerRoomMb = 512;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of the sanitizer through `__has_feature`. The test is nested because a compiler
// without that macro could not parse the call within the `#elif` condition.
constexpr long kSanitizerRoomMb = 512;
#else
constexpr long kSanitizerRoomMb = 0;
#endif
#else
constexpr long kSanitizerRoomMb = 0;
#endif

// Checks a run's peak against `megabytes` plus the sanitizer's room: a bound of 100 stays 100 in a
// plain build and becomes 612 under AddressSanitizer. The division drops the remainder, so 102399
// KB counts as 99 MB and passes, while 102400 KB counts as 100 and fails.
void expectPeakUnder(const SalonRun& r, long megabytes, const std::string& what) {
    const long bound = megabytes + kSanitizerRoomMb;
    // A peak of 0 would slip under any bound, so a measurement that did not happen has to fail
    // here.
    EXPECT_GT(r.peakKilobytes, 0);
    EXPECT_LT(r.peakKilobytes / 1024, bound)
        << what << ": peak " << r.peakKilobytes / 1024 << " MB, bound " << bound << " MB";
    // Printed on success too, so the room left under the bound can be seen.
    std::printf("[ peak     ] %s: %ld MB (bound %ld MB)\n", what.c_str(), r.peakKilobytes / 1024, bound);
}

// Appends four bytes, highest first, whatever the machine's own byte order: 30000 is 0x7530 and
// goes out as 00 00 75 30. The cast to char keeps the low eight bits of each shifted value.
void putBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift);
}
// Appends one PNG chunk: length, type, data, checksum. The length counts the data alone, while the
// checksum covers type and data together. An empty IEND is therefore 12 bytes: a zero length, four
// letters and four bytes of CRC.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, uint32_t(data.size()));
    std::string body = type + data;
    out += body;
    putBigEndian(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}
// A well-formed RGBA PNG of `side` x `side` half-transparent grey pixels (small: it compresses well).
std::string bigPng(uint32_t side) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBigEndian(header, side);
    putBigEndian(header, side);
    // The length is given because the literal holds zero bytes, at which the plain constructor
    // would stop. With the two sizes before it the header comes to the 13 bytes that IHDR must
    // have.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    putChunk(png, "IHDR", header);
    // Zeroed, so that zlib finds null allocator fields and uses its own allocation functions.
    z_stream z{};
    deflateInit(&z, Z_BEST_SPEED);
    // One filter byte, then four bytes a pixel: 32769 bytes for a side of 8192. The same row is
    // fed again for each line, so the full picture is never held in memory here.
    std::string row(size_t(side) * 4 + 1, '\x80'), packed;
    row[0] = 0;  // no filter
    std::vector<char> out(1 << 16);
    // Runs `side` + 1 times: the extra turn brings no input and only finishes the stream.
    for (uint32_t y = 0; y <= side; ++y) {
        const bool last = y == side;
        z.next_in = reinterpret_cast<Bytef*>(last ? nullptr : row.data());
        z.avail_in = last ? 0 : uInt(row.size());
        // zlib moves `next_in` and `avail_in` forward itself, so they are set once per row and
        // only the output buffer is renewed. A buffer filled to the end may mean that more output
        // waits, hence another turn until some room is left.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            // `avail_out` is what stayed unused, so the difference is what this call produced.
            packed.append(out.data(), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");
    return png;
}

// The images the title screen shows.
const std::vector<std::string> kTitleImages = {
    "Character_2_EB.png", "Character_blink_2.png", "Main_Rays.png",
    "Main_Star_Bt.png",   "Play_main_screen.png",  "Speaker_On.png",
    "bg_main.png",        "more_button.png",       "title.png"};

// Reads a file byte for byte. One that cannot be opened gives an empty string, just like an empty
// file.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

// Rows with status 2 must be refused with the number of the offending line; rows with status 0
// must play on to the tail. The run after the table looks at what a bad byte turns into, in the
// trace and on disk.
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

    // A run of its own, because `check` looks at the end of the trace and not at the marks and
    // files before it.
    SalonRun r = runSalon("echo caf\xe9\nshot \xff.png\n" + kTail);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // The single byte e9 comes back as the three bytes of U+FFFD, the replacement character: JSON
    // text has to be valid UTF-8. Index 0 is this script's echo, as the tail's comes later.
    EXPECT_EQ(r.of("mark")[0]["text"], "caf\xef\xbf\xbd") << "replaced, not dropped";
    ASSERT_EQ(r.of("file").size(), 1u);
    EXPECT_EQ(r.of("file")[0]["ok"], true);
    // The replacement is for the trace only; the path on disk holds the raw byte ff.
    EXPECT_TRUE(fs::exists(lastRunDirectory() + "/\xff.png")) << "the file keeps its real name";
}

// Plays a very long script from a file and from standard input under one memory bound, then shows
// where the two routes differ: a file with an overlong line runs not at all, a pipe runs up to
// that line.
TEST(BadInput, LongScriptsAreReadAsTheyRun) {
    // 10 MB of `wait 0` (1.4 million lines): the driver holds a line at a time.
    std::string waits;
    // Seven bytes a line, 9,800,000 bytes in all.
    for (int i = 0; i < 1'400'000; ++i) waits += "wait 0\n";
    for (bool onStdin : {false, true}) {
        SCOPED_TRACE(onStdin ? "on standard input" : "from a file");
        SalonRun r =
            runSalon(waits + kTail, {.data = "", .extra = {}, .demo = false, .scriptOnStdin = onStdin});
        ASSERT_EQ(r.status, 0) << r.stderrText;
        EXPECT_EQ(r.events.back()["text"], "the end");
        expectPeakUnder(r, 100,
                        std::string("10 MB script ") + (onStdin ? "on standard input" : "from a file"));
    }

    // 100,006 bytes with the command and the line end, well past the limit of 65536.
    const std::string longLine = "echo " + std::string(100'000, 'x') + "\n";
    SalonRun r = runSalon("wait 0\n" + longLine);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.stderrText.find(":2: line longer than 65536 bytes"), std::string::npos) << r.stderrText;
    EXPECT_TRUE(r.events.empty()) << "a script file is checked whole before it runs";

    // From a pipe the script runs as it arrives: what came before the bad line has run.
    r = runSalon("echo before\nwait 0.5\n" + longLine + "echo after\n",
                 {.data = "", .extra = {}, .demo = false, .scriptOnStdin = true});
    EXPECT_EQ(r.status, 2);
    // The dash stands where a file's name would be, and the overlong line is the third.
    EXPECT_NE(r.stderrText.find("-:3: line longer than 65536 bytes"), std::string::npos) << r.stderrText;
    // One mark in total, and the next check shows it is "before": "echo after" was not reached.
    EXPECT_EQ(r.of("mark").size(), 1u);
    EXPECT_EQ(r.of("mark", "text", "before").size(), 1u);
}

// Three parts: a table of damaged files, valid files of sizes around the cap with a second start
// on what the first one left, and a byte comparison of the copies kept aside.
TEST(BadInput, SettingsFiles) {
    // Turns a function that puts something at the settings path into a row's setup. The data
    // directory is made first, since `make` creates its file or link inside it. `make` is held by
    // value because the setup is called long after `plant` has returned.
    auto plant = [](std::function<void(const std::string&)> make) {
        return [make](const std::string& dir, SalonOptions& o) {
            o.data = dir + "/data";
            fs::create_directories(o.data);
            make(o.data + "/UserDefault.xml");
        };
    };
    // A setup for a well-formed file around the given entries, so what is wrong lies in the
    // entries alone.
    auto holding = [plant](const std::string& entries) {
        return plant([entries](const std::string& p) {
            std::ofstream(p) << "<settings>" << entries << "</settings>";
        });
    };
    // Nothing is escaped, so a raw byte such as ff reaches the file as it is, which one row below
    // relies on. A key with a quote in it would break the XML.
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
             // The name `.bad` is taken first, so the damaged file has to move to `.bad.1`.
             std::ofstream(p + ".bad") << "older";
             std::ofstream(p) << "<settings><entry";
         }),
         0, ".xml.bad.1\", starting empty"},
        {"a key that is not UTF-8", "",
         holding(entry("FirstTime", "bool", "true") + entry("\xff", "int", "3")), 0, ""},
        {"a duplicate key", "",
         holding(entry("FirstTime", "bool", "true") + entry("FirstTime", "bool", "true")), 0,
         "key \"FirstTime\" appears more than once"},
        {"a key of the wrong type", "",
         holding(entry("FirstTime", "bool", "true") + entry("LevelNo", "bool", "true")), 0,
         "key \"LevelNo\" is stored as bool but read as int"},
    };
    for (const Case& c : cases) check(c);

    // Big valid files, in the store's own layout: `filler` entries, padded to `bytes` exactly.
    auto bigFile = [](size_t bytes) {
        std::string text = "<?xml version=\"1.0\"?>\n<settings>\n";
        const std::string end = "</settings>\n";
        // Stops with at most 200 bytes to go. A filler line with a six-digit number is 57 bytes,
        // so `rest` ends between 144 and 200, and the last entry, 44 bytes without its key, always
        // fits.
        for (int i = 0; text.size() + 200 + end.size() < bytes; ++i)
            text += "  <entry key=\"filler" + std::to_string(i) + "\" type=\"int\" value=\"" +
                    std::to_string(i) + "\" />\n";
        const size_t rest = bytes - text.size() - end.size();
        const std::string shell = "  <entry key=\"\" type=\"bool\" value=\"true\" />\n";
        // The key takes up the remainder: with 150 bytes left it is 106 letters long, and the line
        // is exactly 150 bytes.
        text += "  <entry key=\"" + std::string(rest - shell.size(), 'p') +
                "\" type=\"bool\" value=\"true\" />\n";
        return text + end;
    };
    // 8388608 bytes, the number in the messages below.
    const size_t cap = 8u << 20;
    struct Big {
        const char* name;
        size_t bytes;
        bool saved;  // the launch's save (FirstTime, LevelNo) goes through
        const char* message;
    };
    // The first row leaves 4096 bytes for what the launch adds, and the second leaves none, so its
    // save is refused. The third file is set aside at the start, so the store begins without the
    // fillers and its save fits.
    const Big bigs[] = {
        {"valid, just under the cap", cap - 4096, true, ""},
        {"valid, at the cap: the launch's save would pass it", cap, false,
         "over the cap of 8388608 bytes; the file is kept as it was"},
        {"valid, over the cap", cap + 1, true, "(larger than 8388608 bytes); kept as"},
    };
    for (const Big& b : bigs) {
        SCOPED_TRACE(b.name);
        std::string data = freshDirectory("big-settings");
        const std::string file = bigFile(b.bytes);
        // One byte too many or too few would put a file on the wrong side of the cap, so the
        // padding is checked before the run.
        ASSERT_EQ(file.size(), b.bytes);
        // The stream is a temporary, closed at the end of this statement, so the whole file is
        // there before the program starts.
        std::ofstream(data + "/UserDefault.xml", std::ios::binary) << file;
        SalonRun r = runSalon("wait 0.1\necho the end\n", {.data = data, .extra = {}});
        ASSERT_EQ(r.status, 0) << r.stderrText;
        ASSERT_EQ(r.of("store-save").size(), 1u);
        EXPECT_EQ(r.of("store-save")[0]["ok"], b.saved);
        if (*b.message) EXPECT_TRUE(anyContains(r.logLines(), b.message)) << b.message;
        expectPeakUnder(r, 100, std::string("settings file ") + b.name);
        // Taken before the second start, which may write the file again.
        const std::string after = bytesOf(data + "/UserDefault.xml");
        EXPECT_LE(after.size(), cap) << "never written larger than the next start reads";
        if (!b.saved) EXPECT_EQ(after, file) << "the old file is kept";
        // The next start reads what was saved, whole.
        SalonRun next = runSalon("state\n", {.data = data, .extra = {}});
        ASSERT_EQ(next.status, 0);
        // The fillers are still there for the first two sizes and gone for the one over the cap,
        // which was set aside.
        EXPECT_EQ(next.lastState()["store"].contains("filler0"), b.bytes <= cap);
        // `bigFile` writes no FirstTime, so finding that key means the launch's save reached the
        // file.
        EXPECT_EQ(after.find("\"FirstTime\"") != std::string::npos, b.saved);
    }

    // The table saw only the message. Here the bytes are compared: the older copy is untouched and
    // the damaged file is kept whole under the next free name.
    std::string data = freshDirectory("older-bad");
    std::ofstream(data + "/UserDefault.xml.bad") << "older";
    std::ofstream(data + "/UserDefault.xml") << "<settings><entry";
    ASSERT_EQ(runSalon(kTail, {.data = data, .extra = {}}).status, 0);
    EXPECT_EQ(bytesOf(data + "/UserDefault.xml.bad"), "older");
    EXPECT_EQ(bytesOf(data + "/UserDefault.xml.bad.1"), "<settings><entry");
}

// The damage goes to one image of the title screen. Each row expects status 0: a bad picture costs
// a log line and not the run.
TEST(BadInput, ImageFiles) {
    // A setup that replaces bg_main.png by what `make` plants and links the rest of the pack.
    auto damaged = [](std::function<void(const std::string&)> make) {
        return [make](const std::string& dir, SalonOptions& o) {
            o.extra = {"--assets", packWith(dir, "bg_main.png", make)};
        };
    };
    const std::string good = bytesOf(SALON_BINARY_DIR "/assets/bg_main.png");
    const Case cases[] = {
        {"a FIFO", "shot screen.png\n", damaged([](const std::string& p) { mkfifo(p.c_str(), 0644); }), 0,
         "unreadable asset: \"bg_main.png\" is a FIFO"},
        {"a directory", "shot screen.png\n", damaged([](const std::string& p) { fs::create_directory(p); }),
         0, "unreadable asset: \"bg_main.png\" is a directory"},
        {"truncated", "shot screen.png\n", damaged([good](const std::string& p) {
             std::ofstream(p, std::ios::binary) << good.substr(0, good.size() / 3);
         }),
         0, "unreadable asset: \"bg_main.png\" (the file is damaged"},
        {"declaring 30000 x 30000 pixels", "shot screen.png\n", damaged([good](const std::string& p) {
             std::string png = good;
             const char size[8] = {0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30};
             // Width and height start at byte 16, after the 8-byte signature and the header
             // chunk's length and type. Both become 0x7530, which is 30000, and the file keeps its
             // length.
             png.replace(16, 8, size, 8);
             // The header's checksum covers 17 bytes from byte 12, four of type and 13 of data,
             // and is stored right after them at byte 29. Without a new one the file would count
             // as damaged, and its declared size would not be what is tested.
             uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data()) + 12, 17);
             for (int i = 0; i < 4; ++i) png[size_t(29 + i)] = char(crc >> (24 - 8 * i));
             std::ofstream(p, std::ios::binary) << png;
         }),
         0, "declares 30000 x 30000 pixels; refused"},
        {"over 64 MB (sparse)", "shot screen.png\n", damaged([good](const std::string& p) {
             std::ofstream(p, std::ios::binary) << good;
             // Extends the good picture with zeros to 67108865 bytes, one over the limit in the
             // message.
             fs::resize_file(p, (uintmax_t(64) << 20) + 1);
         }),
         0, "bg_main.png\" is refused: larger than 67108864 bytes"},
    };
    for (const Case& c : cases) check(c);
}

// Plants one large picture in place of each title image and bounds the program's peak memory, both
// where the pictures are refused and where they are accepted.
TEST(BadInput, ImageBombsStayWithinTheMemoryBudget) {
    struct Bomb {
        const char* name;
        uint32_t side;
        std::string script;
        const char* message;
        // Before the sanitizer's room, which `expectPeakUnder` adds.
        long boundMb;
    };
    const Bomb bombs[] = {
        // 256 MB each once decoded (280 KB as files): refused from their headers.
        {"nine title images of 8192 x 8192", 8192, "wait 1\nshot title.png\n",
         "declares 8192 x 8192 pixels; refused", 300},
        // Accepted, 64 MB each decoded, 576 MB together: the budget keeps 256 MB of them ...
        {"nine title images of 4096 x 4096", 4096, "wait 1\n", "", 500},
        // ... and lets through what one frame draws at once.
        {"nine title images of 4096 x 4096, all drawn in one frame", 4096, "wait 1\nshot title.png\n", "",
         1024},
    };
    std::map<uint32_t, std::string> pngs;
    for (const Bomb& b : bombs) {
        SCOPED_TRACE(b.name);
        // Two rows share the side of 4096, so each size is compressed once and kept.
        if (!pngs.count(b.side)) pngs[b.side] = bigPng(b.side);
        const std::string& png = pngs[b.side];
        // Catching `png` by reference is fine here: `packWith` calls the function before it
        // returns, and a map's elements stay where they are when others are added.
        std::string assets = packWith(freshDirectory("bombs"), kTitleImages, [&png](const std::string& p) {
            std::ofstream(p, std::ios::binary) << png;
        });
        SalonRun r = runSalon(b.script + kTail, {.data = "", .extra = {"--assets", assets}});
        ASSERT_EQ(r.status, 0) << r.stderrText;
        // The picture of the screen has to be written even when the title images were refused.
        if (b.script.find("shot") != std::string::npos) EXPECT_EQ(r.of("file", "ok", true).size(), 1u);
        if (*b.message) EXPECT_TRUE(anyContains(r.logLines(), b.message)) << b.message;
        EXPECT_EQ(r.events.back()["text"], "the end");
        expectPeakUnder(r, b.boundMb, b.name);
    }
}

TEST(BadInput, SoundFiles) {
    // Sparse: the size is there without the disk space.
    auto sized = [](uintmax_t bytes) {
        // The few bytes written first are followed by zeros up to the wanted size.
        return [bytes](const std::string& dir, SalonOptions& o) {
            o.extra = {"--assets", packWith(dir, "zenobra.mp3", [bytes](const std::string& p) {
                           std::ofstream(p, std::ios::binary) << "ID3";
                           fs::resize_file(p, bytes);
                       })};
        };
    };
    // The shift binds tighter than the `|`, so the size is 16777216 | 1 = 16777217, one byte over
    // the cap.
    const Case cases[] = {
        {"an effect over the cap", "wait 1\n", sized(uintmax_t(16) << 20 | 1), 0,
         "zenobra.mp3\" is 16777217 bytes, over the cap of 16777216 bytes for a sound decoded whole; not "
         "played"},
    };
    for (const Case& c : cases) check(c);
}

// A path that is no directory stops the start with status 2, while an empty directory only lacks
// its files: the game runs and logs what is missing.
TEST(BadInput, AssetDirectories) {
    const Case cases[] = {
        {"missing", "",
         [](const std::string& dir, SalonOptions& o) {
             o.extra = {"--assets", dir + "/none"};
         },
         2, "/none' does not exist"},
        {"a file", "",
         [](const std::string& dir, SalonOptions& o) {
             std::ofstream(dir + "/file") << "x";
             o.extra = {"--assets", dir + "/file"};
         },
         2, "/file' is not a directory"},
        {"empty", "shot screen.png\n",
         [](const std::string& dir, SalonOptions& o) {
             o.extra = {"--assets", dir};
         },
         0, "missing asset: \"bg_main.png\""},
    };
    for (const Case& c : cases) check(c);

    std::string empty = freshDirectory("empty-assets");
    SalonRun r = runSalon(kTail, {.data = "", .extra = {"--assets", empty}});
    ASSERT_EQ(r.status, 0);
    // One line end means one warning for the whole directory, not a line for each file it lacks.
    EXPECT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 1) << r.stderrText;
    EXPECT_NE(
        r.stderrText.find("warning: asset directory '" + empty + "' lacks the game's files (bg_main.png"),
        std::string::npos)
        << r.stderrText;
}

// Neither row may stop the game: an odd name has to work, and a place that cannot hold the
// settings costs only the save.
TEST(BadInput, DataDirectories) {
    const Case cases[] = {
        {"named with bytes that are not UTF-8", "",
         [](const std::string& dir, SalonOptions& o) { o.data = dir + "/d\xff\xfe"; }, 0, ""},
        {"a regular file", "",
         [](const std::string& dir, SalonOptions& o) {
             // With a regular file at this path, no settings file can be made below it.
             o.data = dir + "/file";
             std::ofstream(o.data) << "x";
         },
         0, "settings: cannot save"},
    };
    for (const Case& c : cases) check(c);

    // The table shows that such a name does not stop the game; this run shows that the save also
    // landed under the raw name.
    std::string base = freshDirectory("odd-data");
    SalonRun r = runSalon(kTail, {.data = base + "/d\xff", .extra = {}});
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.of("store-save").size(), 1u);
    EXPECT_EQ(r.of("store-save")[0]["ok"], true);
    EXPECT_TRUE(fs::is_regular_file(base + "/d\xff/UserDefault.xml"));
}
