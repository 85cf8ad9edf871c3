/*
 * Drives the shared SettingsStore singleton against real files in a fresh directory and checks
 * what reaches the disk, what is logged and what a later read returns. The store loads its file on
 * first access, so calling unload() and then a getter is how the tests force a fresh read.
 * Damaged, foreign or linked files are planted on disk before such an access. Expectations about
 * events read what the fixture has recorded so far, which is why trace_ is cleared wherever a
 * count must cover just one step.
 */
#include "engine/core/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/file_utils.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/salon_run.h"

using namespace engine;
namespace fs = std::filesystem;

// The store is a singleton and keeps its values from one test to the next. SetUp therefore moves
// the writable path first and unloads second, so the first access in a test reads from the fresh
// directory.
class Settings : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir_ = freshDirectory("settings");
        files::setWritablePath(dir_);
        SettingsStore::getInstance().unload();
    }
    void TearDown() override {
        SettingsStore::getInstance().unload();
        EngineFixture::TearDown();
    }
    std::string dir_;
};

TEST_F(Settings, ValuesSurviveAReload) {
    auto& s = SettingsStore::getInstance();
    EXPECT_FALSE(s.getBoolForKey("FirstTime"));
    EXPECT_EQ(s.getIntegerForKey("LevelNo"), 0);
    s.setBoolForKey("FirstTime", true);
    s.setIntegerForKey("LevelNo", -1);
    // Drops the values held in memory, so the getters below pass only if the setters had already
    // written the file. true and -1 also differ from the defaults false and 0 seen above.
    s.unload();
    EXPECT_TRUE(s.getBoolForKey("FirstTime"));
    EXPECT_EQ(s.getIntegerForKey("LevelNo"), -1);
    // Each of the two set calls leaves its own event, in call order, so index 1 belongs to
    // LevelNo.
    ASSERT_EQ(events("store").size(), 2u);
    EXPECT_EQ(events("store")[1]["key"], "LevelNo");
}

TEST_F(Settings, WritesGoThroughATemporaryFileThatIsRenamed) {
    auto& s = SettingsStore::getInstance();
    s.setIntegerForKey("a", 1);
    EXPECT_TRUE(fs::exists(s.filePath()));
    EXPECT_FALSE(fs::exists(s.filePath() + ".tmp"));
    // A crash before the rename leaves only a stale temporary: the stored file still reads.
    std::ofstream(s.filePath() + ".tmp") << "<settings><entry key=";
    s.unload();
    EXPECT_EQ(s.getIntegerForKey("a"), 1);
}

TEST_F(Settings, AnUnreadableFileIsReportedKeptAsideAndTheStoreStartsEmpty) {
    // Three ways to be unreadable: text that does not parse, well-formed XML whose integer has
    // trailing letters, and a foreign root element. In the second, one bad entry is enough to
    // refuse the whole file.
    const char* bad[] = {"not xml at all <",
                         "<settings><entry key=\"x\" type=\"int\" value=\"12abc\"/></settings>", "<other/>"};
    for (const char* content : bad) {
        auto& s = SettingsStore::getInstance();
        s.unload();
        // Clears the copy kept by the previous case. Otherwise the exists check below could pass
        // on that old copy.
        fs::remove(s.filePath() + ".bad");
        std::ofstream(s.filePath()) << content;
        trace_.clear();
        // This is the first access since unload(), so it triggers the load that logs and moves the
        // file. The checks after it depend on that order.
        EXPECT_FALSE(s.hasKey("x")) << content;
        EXPECT_TRUE(fs::exists(s.filePath() + ".bad")) << content;
        ASSERT_EQ(events("log").size(), 1u) << content;
        EXPECT_NE(events("log")[0]["text"].get<std::string>().find("UserDefault.xml"), std::string::npos);
        s.setBoolForKey("y", true);  // and it works again
        s.unload();
        EXPECT_TRUE(s.getBoolForKey("y"));
        fs::remove(s.filePath());
    }
}

namespace {
// The log lines traced so far, as text.
std::vector<std::string> logTexts(const std::vector<engine::trace::Event>& logs) {
    std::vector<std::string> out;
    for (auto& e : logs) out.push_back(e["text"]);
    return out;
}
bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != l.npos; });
}
}  // namespace

TEST_F(Settings, AFileThatIsNotARegularFileIsSetAsideUnreadWithoutBlocking) {
    struct Case {
        const char* kind;
        std::function<void(const std::string&)> plant;
    };
    // Reading these paths in the ordinary way would hang: opening a FIFO waits for a writer, and
    // /dev/zero has no end. The directory is not empty, so it cannot be disposed of by a plain
    // remove.
    const Case cases[] = {
        {"a directory", [](const std::string& p) { fs::create_directories(p + "/inner"); }},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"a device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto& s = SettingsStore::getInstance();
        s.unload();
        // remove_all is needed because the directory case leaves a directory with contents under
        // the .bad name.
        fs::remove_all(s.filePath() + ".bad");
        c.plant(s.filePath());
        trace_.clear();
        EXPECT_FALSE(s.hasKey("x"));
        auto logs = logTexts(events("log"));
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_TRUE(anyContains(logs, std::string("(") + c.kind + ")")) << logs[0];
        EXPECT_TRUE(anyContains(logs, "kept as")) << logs[0];
        // symlink_status examines the entry itself, so the link to the device is found without
        // being followed.
        EXPECT_TRUE(fs::exists(fs::symlink_status(s.filePath() + ".bad")));
        s.setIntegerForKey("x", 3);
        s.unload();
        EXPECT_EQ(s.getIntegerForKey("x"), 3) << "a regular file took its place";
        fs::remove(s.filePath());
    }
}

TEST_F(Settings, AnOlderKeptAsideCopyIsNeverReplacedAndAFailedSetAsideIsReported) {
    auto& s = SettingsStore::getInstance();
    std::ofstream(s.filePath() + ".bad") << "older";
    std::ofstream(s.filePath()) << "damaged <";
    EXPECT_FALSE(s.hasKey("x"));
    // The .bad name is occupied by the older copy, so the damaged file goes to the next free name,
    // .bad.1.
    EXPECT_TRUE(anyContains(logTexts(events("log")), "kept as \"" + s.filePath() + ".bad.1\""));
    std::ifstream older(s.filePath() + ".bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "older");

    // Every name taken: the line says the file could not be kept aside.
    for (int i = 2; i < 100; ++i) std::ofstream(s.filePath() + ".bad." + std::to_string(i)) << "older";
    std::ofstream(s.filePath()) << "damaged again <";
    s.unload();
    trace_.clear();
    EXPECT_FALSE(s.hasKey("x"));
    auto logs = logTexts(events("log"));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(anyContains(logs, "keeping it aside failed")) << logs[0];
    EXPECT_FALSE(anyContains(logs, "kept as")) << logs[0];
}

TEST_F(Settings, DuplicateKeysAndValuesReadAsTheWrongTypeAreLoggedNamingTheKey) {
    auto& s = SettingsStore::getInstance();
    std::ofstream(s.filePath()) << "<settings><entry key=\"LevelNo\" type=\"int\" value=\"2\"/>"
                                   "<entry key=\"LevelNo\" type=\"int\" value=\"5\"/>"
                                   "<entry key=\"FirstTime\" type=\"int\" value=\"1\"/></settings>";
    EXPECT_EQ(s.getIntegerForKey("LevelNo"), 5) << "the later entry wins";
    EXPECT_FALSE(s.getBoolForKey("FirstTime"));
    // The repeated read shows that a type mismatch is logged once per key. The expected two lines
    // are one for the duplicate LevelNo and one for FirstTime.
    EXPECT_FALSE(s.getBoolForKey("FirstTime"));
    auto logs = logTexts(events("log"));
    ASSERT_EQ(logs.size(), 2u) << "each problem once";
    EXPECT_TRUE(anyContains(logs, "key \"LevelNo\" appears more than once"));
    EXPECT_TRUE(anyContains(logs, "key \"FirstTime\" is stored as int but read as bool"));
    EXPECT_FALSE(fs::exists(s.filePath() + ".bad")) << "the rest of the file is good";
}

TEST_F(Settings, WritesInABatchReachTheDiskTogetherInOneSave) {
    auto& s = SettingsStore::getInstance();
    {
        // The file is written when the outermost batch is destroyed. The end of the inner block
        // must not save, which the check between the two closing braces proves.
        SettingsStore::WriteBatch outer(s);
        s.setBoolForKey("FirstTime", true);
        {
            SettingsStore::WriteBatch inner(s);
            s.setIntegerForKey("LevelNo", -1);
        }
        EXPECT_FALSE(fs::exists(s.filePath())) << "nothing on disk until the outer batch ends";
    }
    ASSERT_EQ(events("store-save").size(), 1u);
    EXPECT_EQ(events("store-save")[0]["keys"], nlohmann::json({"FirstTime", "LevelNo"}));
    s.unload();
    EXPECT_EQ(s.getIntegerForKey("LevelNo"), -1);
}

TEST_F(Settings, ALinkPlantedAtTheFileOrItsTemporaryIsReplacedNeverWrittenThrough) {
    auto& s = SettingsStore::getInstance();
    const std::string victim = dir_ + "/victim.txt";
    // The first round plants the link at the settings file, the second at the temporary name.
    // Writing through either link would overwrite the victim's text.
    for (const std::string& planted : {s.filePath(), s.filePath() + ".tmp"}) {
        SCOPED_TRACE(planted);
        std::ofstream(victim) << "keep me";
        fs::create_symlink(victim, planted);
        s.unload();
        s.setIntegerForKey("a", 1);
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(s.filePath())));
        s.unload();
        EXPECT_EQ(s.getIntegerForKey("a"), 1);
        // In the first round both removes name the same path; the second then finds nothing, which
        // fs::remove reports as false and not as an error.
        fs::remove(planted);
        fs::remove(s.filePath());
    }
}

TEST_F(Settings, ALoadRemovesOnlyTheTemporariesASaveLeftBesideTheFile) {
    auto& s = SettingsStore::getInstance();
    s.setIntegerForKey("a", 1);
    // A leftover is the file's own name, a dot and six letters or digits. Near misses must stay:
    // "bad.12" has six characters but one is a dot, "AbC1234" has seven, and the last two belong
    // to other files.
    const std::vector<std::string> leftovers = {"UserDefault.xml.AbC123", "UserDefault.xml.zzzzzz"};
    const std::vector<std::string> others = {"UserDefault.xml.bad", "UserDefault.xml.bad.12",
                                             "UserDefault.xml.tmp", "UserDefault.xml.AbC1234",
                                             "Other.xml.AbC123",    "ScreenShot.png.AbC123"};
    for (const auto& name : leftovers) std::ofstream(dir_ + "/" + name) << "<settings><entry";
    for (const auto& name : others) std::ofstream(dir_ + "/" + name) << "kept";
    fs::create_directory(dir_ + "/UserDefault.xml.dir123");
    s.unload();
    EXPECT_EQ(s.getIntegerForKey("a"), 1);
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(dir_ + "/" + name)) << name;
    for (const auto& name : others) EXPECT_TRUE(fs::exists(dir_ + "/" + name)) << name;
    EXPECT_TRUE(fs::is_directory(dir_ + "/UserDefault.xml.dir123")) << "only files are removed";
    EXPECT_EQ(events("log").size(), leftovers.size());
}
