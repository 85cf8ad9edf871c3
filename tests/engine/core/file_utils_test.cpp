// Reading only regular files and replacing files whole: what the game reads never blocks on a
// FIFO or device, and what it writes never goes through a planted link or half replaces a file.
#include "engine/core/file_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/trace.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/salon_run.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Reads the bytes through any link at `path`. A file that cannot be opened gives an empty string,
// so comparing with non-empty text also proves that the file is there.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(Files, OnlyRegularFilesAreReadAndNothingElseIsOpened) {
    const std::string dir = freshDirectory("read");
    struct Case {
        const char* name;
        std::function<void(const std::string&)> plant;
        files::ReadStatus status;
        const char* why;
    };
    // The read below is limited to 10 bytes, so "big" with 11 is one over. The FIFO has no writer,
    // so opening it for a plain read would hang the test, and `/dev/zero` would never reach an
    // end. Links are judged by what they point to: one to a device is not regular, a dangling one
    // is missing.
    const Case cases[] = {
        {"plain", [](const std::string& p) { std::ofstream(p) << "abc"; }, files::ReadStatus::Ok, ""},
        {"missing", [](const std::string&) {}, files::ReadStatus::Missing, "No such file"},
        {"dir", [](const std::string& p) { fs::create_directory(p); }, files::ReadStatus::NotRegular,
         "a directory"},
        {"fifo", [](const std::string& p) { mkfifo(p.c_str(), 0644); }, files::ReadStatus::NotRegular,
         "a FIFO"},
        {"device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         files::ReadStatus::NotRegular, "a device"},
        {"dangling", [](const std::string& p) { fs::create_symlink("nowhere", p); },
         files::ReadStatus::Missing, "No such file"},
        {"big", [](const std::string& p) { std::ofstream(p) << std::string(11, 'x'); },
         files::ReadStatus::TooLarge, "larger than 10 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        c.plant(path);
        // Starts out filled, so the check below shows that a failed read clears the caller's
        // string and does not leave old bytes in it.
        std::string bytes = "stale", why;
        EXPECT_EQ(files::readRegularFile(path, bytes, &why, 10), c.status);
        EXPECT_EQ(bytes, c.status == files::ReadStatus::Ok ? "abc" : "");
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST(Files, AReplacementGoesInWholeOrNotAtAllAndNeverThroughALink) {
    const std::string dir = freshDirectory("write");
    const std::string target = dir + "/out.txt", victim = dir + "/victim.txt";
    std::ofstream(victim) << "keep me";
    // Opening the target for writing in the usual way would follow this link and overwrite the
    // victim.
    fs::create_symlink(victim, target);
    ASSERT_TRUE(files::writeFileAtomically(target, "new"));
    EXPECT_EQ(contents(victim), "keep me");
    // `symlink_status` looks at the entry itself. Plain `status` would follow a link to the victim
    // and pass even if the link were still there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(contents(target), "new");

    // A target that cannot be replaced (a directory holding a file) stays as it was.
    const std::string busy = dir + "/busy";
    fs::create_directories(busy);
    // The file inside matters: a rename cannot replace a directory that is not empty.
    std::ofstream(busy + "/inside") << "kept";
    std::string why;
    EXPECT_FALSE(files::writeFileAtomically(busy, "new", &why));
    EXPECT_NE(why.find("cannot rename over"), std::string::npos) << why;
    EXPECT_EQ(contents(busy + "/inside"), "kept");
    // A missing parent directory makes the write fail and is not created on the way, as the count
    // below confirms.
    EXPECT_FALSE(files::writeFileAtomically(dir + "/no-such-dir/out.txt", "new", &why));
    // The three entries are `out.txt`, `victim.txt` and `busy`. The count does not descend, so a
    // temporary left beside them by any of the writes would make it four.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 3)
        << "no temporary file is left behind";
}

class AssetReports : public EngineFixture {};

TEST_F(AssetReports, AnAssetThatIsThereButUnreadableIsNotCalledMissing) {
    const std::string dir = freshDirectory("reports");
    files::setAssetDirectory(dir);
    std::ofstream(dir + "/damaged.png") << "not a png";
    mkfifo((dir + "/pipe.png").c_str(), 0644);
    files::reportMissingAsset("damaged.png");
    files::reportMissingAsset("pipe.png");
    files::reportMissingAsset("absent.png");
    // The same name again: four calls must give only three log lines and three events.
    files::reportMissingAsset("absent.png");
    auto logs = events("log");
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0]["text"], "unreadable asset: \"damaged.png\" (the file is damaged or cannot be read)");
    EXPECT_EQ(logs[1]["text"], "unreadable asset: \"pipe.png\" is a FIFO");
    EXPECT_EQ(logs[2]["text"], "missing asset: \"absent.png\"");
    // Unreadable assets are traced under the same event name as absent ones, and only `reason`
    // tells them apart.
    auto reported = events("missing-asset");
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[0]["reason"], "unreadable");
    EXPECT_EQ(reported[2]["reason"], "missing");
}

TEST(Trace, BytesThatAreNotUtf8AreReplacedNotThrown) {
    // 0xff and 0xfe occur nowhere in UTF-8, and 0xc3 opens a two-byte sequence that never gets its
    // second byte. The literal is split before "b" because b is a hex digit and would be taken
    // into the escape.
    trace::Event e = {{"text",
                       "a\xff\xfe"
                       "b"},
                      {"\xc3", 1}};
    std::string line;
    ASSERT_NO_THROW(line = trace::toJsonLine(e));
    // Each bad byte becomes its own U+FFFD (ef bf bd), so two in a row give two. Keys are mended
    // in the same way as values.
    EXPECT_EQ(line,
              "{\"text\":\"a\xef\xbf\xbd\xef\xbf\xbd"
              "b\",\"\xef\xbf\xbd\":1}");
}
