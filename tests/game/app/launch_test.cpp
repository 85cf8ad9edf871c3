/*
 * Plays short scripts through `runSalon` and checks what the program does between launch and the
 * title screen. `lastState()` gives the values the launch ended up with, while `of(type)` picks
 * out the recorded events that show how it got there. The last test goes further and pauses and
 * resumes the running program. Where later checks index into events or need a completed run, an
 * ASSERT on the count or exit status comes first.
 */
#include <gtest/gtest.h>

#include "tests/support/salon_run.h"

TEST(Launch, AFirstLaunchStoresTheDefaultsAndALaterLaunchReadsThemBack) {
    // Both runs get this one directory, so the second launch finds what the first one stored.
    std::string data = freshDirectory("launch");
    SalonRun first = runSalon("state\n", SalonOptions{data, {}});
    ASSERT_EQ(first.status, 0) << first.stderrText;
    auto s1 = first.lastState();
    EXPECT_EQ(s1["store"]["FirstTime"], true);
    // The stored value and the live `levelNo` are checked separately: the default must reach both
    // the store and the running game.
    EXPECT_EQ(s1["store"]["LevelNo"], -1);
    EXPECT_EQ(s1["levelNo"], -1);
    EXPECT_EQ(first.of("store").size(), 2u);

    SalonRun second = runSalon("state\n", SalonOptions{data, {}});
    EXPECT_EQ(second.lastState()["levelNo"], -1);
    EXPECT_TRUE(second.of("store").empty()) << "a later launch writes nothing";
}

TEST(Launch, AFirstLaunchSavesBothKeysInOneWriteSoNoKillCanSplitThem) {
    SalonRun r = runSalon("state\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto saves = r.of("store-save");
    ASSERT_EQ(saves.size(), 1u) << "a kill between two saves would leave FirstTime without LevelNo";
    EXPECT_EQ(saves[0]["ok"], true);
    // This is a JSON array, so the order of the keys counts as well as their names.
    EXPECT_EQ(saves[0]["keys"], nlohmann::json({"FirstTime", "LevelNo"}));
}

TEST(Launch, PhoneFrameSizesSetBothFlagsAndTheVerticalSqueeze) {
    struct Case {
        const char* frame;
        bool phone;
    };
    // Width and height must match as a pair, in either orientation. 960 and 1136 each occur in a
    // phone size, yet 960x1136 expects false and a scale of 1.0.
    const Case cases[] = {{"640x960", true},   {"640x1136", true}, {"960x640", true},   {"960x1704", true},
                          {"1136x640", true},  {"1704x960", true}, {"768x1024", false}, {"1536x2048", false},
                          {"960x1136", false}, {"1136x960", false}};
    for (const Case& c : cases) {
        SalonRun r = runSalon("state\n", {"", {"--frame", c.frame}});
        auto s = r.lastState();
        // The two flags do not tell phone models apart: 640x960 and 640x1136 both expect both of
        // them true.
        EXPECT_EQ(s["isIphon4"], c.phone) << c.frame;
        EXPECT_EQ(s["isIphon5"], c.phone) << c.frame;
        EXPECT_DOUBLE_EQ(s["ScaleXY"].get<double>(), c.phone ? 0.85 : 1.0) << c.frame;
        // The logical size stays 768 by 1024 whatever the frame.
        EXPECT_EQ(s["win_size"], nlohmann::json({768.0, 1024.0})) << c.frame;
    }
}

TEST(Launch, TheLaunchCallsThePlugInsInOrderAndStartsQuietMusic) {
    SalonRun r = runSalon("state\n", {"", {"--frame", "640x1136"}});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // Review first, then ads init and the three placements in order.
    std::vector<std::string> calls;
    for (auto& e : r.events) {
        if (e["type"] == "review" ||
            (e["type"] == "ads" && e["op"] != "is-available" && e["op"] != "set-listener"))
            calls.push_back(e["type"].get<std::string>() + ":" + e.value("op", "") + ":" +
                            e.value("name", ""));
    }
    // The comparison below reads five elements, so a shorter list has to stop the test here.
    // Further calls after the fifth are accepted.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 5),
              (std::vector<std::string>{"review:init:", "ads:init:", "ads:cache:home", "ads:cache:gameover",
                                        "ads:cache:rewarded"}));
    EXPECT_TRUE(r.of("review")[0]["config"].is_null());

    auto lines = r.logLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "quillmoss(tempScreenSize Height 1136.000000)"),
              lines.end());
    auto hook = r.of("android-log");
    ASSERT_EQ(hook.size(), 1u);
    EXPECT_EQ(hook[0]["tag"], "main");

    auto music = r.of("music", "op", "play");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]["file"], "Background_music.mp3");
    EXPECT_EQ(music[0]["loop"], true);
    auto s = r.lastState();
    EXPECT_DOUBLE_EQ(s["music_volume"].get<double>(), 0.2);
    EXPECT_DOUBLE_EQ(s["effects_volume"].get<double>(), 1.0);
    // `heightY` follows the 1136 of the frame, not the logical height of 1024.
    EXPECT_DOUBLE_EQ(s["heightY"].get<double>(), 1136.0);
}

TEST(Launch, BothMapsHoldExactlyTheirKeysAtZero) {
    auto s = runSalon("state\n").lastState();
    // Whole objects are compared, so a missing or an extra key fails too. Hair, Necklash and
    // Earring belong to both maps.
    EXPECT_EQ(s["mackup_values"], nlohmann::json({{"EyeBall", 0},
                                                  {"EyeShadow", 0},
                                                  {"EyeLash", 0},
                                                  {"Blush", 0},
                                                  {"Lips", 0},
                                                  {"Earring", 0},
                                                  {"Necklash", 0},
                                                  {"Hair", 0}}));
    EXPECT_EQ(s["dreesup_values"],
              nlohmann::json({{"Shoes", 0}, {"Hair", 0}, {"Dress", 0}, {"Necklash", 0}, {"Earring", 0}}));
    EXPECT_EQ(s["scene"], "main_screen");
}

TEST(Launch, BackgroundAndForegroundPauseAndResumeTheMusicWithoutTouchingItsVolume) {
    // The first wait moves the clock off zero, so a volume event caused by the pause would carry a
    // time above 0 and fail the last check. The two `state` lines give `states[0]` while paused
    // and `states[1]` after resuming.
    SalonRun r = runSalon("wait 1\npause\nstate\nwait 1\nresume\nstate\n");
    auto pauses = r.of("music", "op", "pause");
    auto resumes = r.of("music", "op", "resume");
    ASSERT_EQ(pauses.size(), 1u);
    ASSERT_EQ(resumes.size(), 1u);
    auto states = r.of("state");
    EXPECT_EQ(states[0]["animating"], false);
    EXPECT_EQ(states[0]["music_playing"], false);
    EXPECT_EQ(states[1]["animating"], true);
    EXPECT_EQ(states[1]["music_playing"], true);
    // Volumes are set only while the title is built, never by pausing or resuming.
    for (auto& v : r.of("volume")) EXPECT_LE(v["t"].get<double>(), 0.0) << v.dump();
}
