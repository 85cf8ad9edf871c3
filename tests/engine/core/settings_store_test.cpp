#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/file_utils.h"
#include "engine/core/settings_store.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/salon_run.h"

using namespace engine;
namespace fs = std::filesystem;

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
    s.unload();
    EXPECT_TRUE(s.getBoolForKey("FirstTime"));
    EXPECT_EQ(s.getIntegerForKey("LevelNo"), -1);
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
    const char* bad[] = {"not xml at all <", "<settings><entry key=\"x\" type=\"int\" value=\"12abc\"/></settings>",
                         "<other/>"};
    for (const char* content : bad) {
        auto& s = SettingsStore::getInstance();
        s.unload();
        fs::remove(s.filePath() + ".bad");
        std::ofstream(s.filePath()) << content;
        trace_.clear();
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
