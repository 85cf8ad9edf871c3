/*
 * Runs the built program as a child and judges it by its exit status, its error text, its trace of
 * JSON events and the files it leaves. The first tests go through `runSalon`, which takes a script
 * and returns when the program has ended; they cover script errors, repeatable replays, frame
 * timing, dumps, the exit prompt and the demo tour. The last two use `startProgram` and
 * `waitProgram` instead, because they need the process id to send a signal while the game runs.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "tests/support/salon_run.h"

TEST(Driver, ABadScriptStopsWithStatusTwoNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", ":2: unknown command 'jump'"},
        {"# comment\n\ntap 10\n", ":3: 'tap' wants X Y"},
        {"wait -1\n", ":1: 'wait' wants a number of seconds from 0 to"},
        {"ad-available home maybe\n", ":1: 'ad-available' wants NAME yes|no"},
        {"frames 1.5\n", ":1: 'frames' wants a whole number"},
        {"frames 1e30\n", ":1: 'frames' wants a whole number of frames from 0 to"},
        {"ad-banner-height 1e30\n", ":1: 'ad-banner-height' wants a whole number of pixels"},
        {"tap 1e300 5\n", ":1: 'tap' wants X Y"},
    };
    for (const Case& c : cases) {
        SalonRun r = runSalon(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
        // The first row has a good `wait 1` before its bad line, so a script run as it was read
        // would leave events.
        EXPECT_TRUE(r.events.empty()) << "nothing runs before the script is known to be good";
    }
}

TEST(Driver, TheSameScriptReplaysToTheSameTrace) {
    const char* script = "wait 5\ntap 623 424\nwait 3\ntap 200 200\nstate\ntree\n";
    SalonRun a = runSalon(script);
    SalonRun b = runSalon(script);
    ASSERT_EQ(a.status, 0) << a.stderrText;
    // Compared first, since the loop indexes both traces by the length of one.
    ASSERT_EQ(a.events.size(), b.events.size());
    for (size_t i = 0; i < a.events.size(); ++i) EXPECT_EQ(a.events[i], b.events[i]) << i;
}

// Half a second is 30 frames, and three more make 33. The third mark is at 35, so a tap takes two
// frames of its own.
TEST(Driver, TimeAdvancesInWholeFramesOfASixtiethOfASecond) {
    SalonRun r = runSalon("wait 0.5\necho a\nframes 3\necho b\ntap 1 1\necho c\n");
    auto marks = r.of("mark");
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_NEAR(marks[0]["t"].get<double>(), 0.5, 1e-6);
    EXPECT_NEAR(marks[1]["t"].get<double>(), 33.0 / 60, 1e-6);
    EXPECT_NEAR(marks[2]["t"].get<double>(), 35.0 / 60, 1e-6);
}

TEST(Driver, ShotWritesAPictureAndTreeDumpsTheSceneDepthFirst) {
    std::string dir = freshDirectory("shot");
    SalonRun r = runSalon("wait 1\nshot " + dir + "/title.png\ntree\n");
    auto files = r.of("file");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0]["ok"], true);
    EXPECT_GT(std::filesystem::file_size(dir + "/title.png"), 1000u);
    auto nodes = r.of("node");
    // At least the scene and its first child, which the checks below index. The root's path is "/"
    // and its first child's "/0", so parents come before children.
    ASSERT_GE(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]["path"], "/");
    EXPECT_EQ(nodes[0]["class"], "Scene");
    EXPECT_EQ(nodes[1]["path"], "/0");
    EXPECT_EQ(nodes[1]["class"], "main_screen");
}

// The mark after the prompt tells the two runs apart: it is reached after "no" and missing after
// "yes", where leaving is still a normal end with status 0.
TEST(Driver, TheExitPromptEndsTheGameOnlyOnYes) {
    // The title's back key opens the prompt from 2 s on.
    SalonRun stay = runSalon("wait 2.5\nback\nprompt no\nwait 1\necho still here\n");
    EXPECT_EQ(stay.of("prompt", "op", "stay").size(), 1u);
    EXPECT_EQ(stay.of("mark").size(), 1u);
    SalonRun leave = runSalon("wait 2.5\nback\nprompt yes\nwait 1\necho gone\n");
    EXPECT_EQ(leave.of("prompt", "op", "leave").size(), 1u);
    EXPECT_TRUE(leave.of("mark").empty());
    EXPECT_EQ(leave.status, 0);
}

// An empty script with `demo` set plays the built-in tour.
TEST(Driver, WithoutAScriptTheDemoTourWritesAScreenshotOfEveryScreen) {
    SalonOptions demo;
    demo.demo = true;
    SalonRun r = runSalon("", demo);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_TRUE(r.of("missing-asset").empty());
    std::vector<std::string> scenes;
    for (auto& e : r.of("scene")) scenes.push_back(e["class"]);
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Spa_View"), scenes.end());
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "makeupview"), scenes.end());
    EXPECT_NE(std::find(scenes.begin(), scenes.end(), "dressupview"), scenes.end());
    for (const char* shot : {"title.png", "loading.png", "selection.png", "spa.png", "spa_soap.png",
                             "spa_mask.png", "spa_clean.png", "makeup.png", "dressup.png"}) {
        EXPECT_TRUE(std::filesystem::exists(lastRunDirectory() + "/" + shot)) << shot;
    }
}

TEST(Driver, TheDemoTourPlaysTheWholeSpaTreatmentToItsEnd) {
    SalonOptions demo;
    demo.demo = true;
    SalonRun r = runSalon("", demo);
    ASSERT_EQ(r.status, 0) << r.stderrText;
    // Each finished step bursts at its place: three washes of mask, shower and towel, both eye
    // masks and their end, the steam, the hairs, both circles, the powder and both slices.
    double spa = -1, left = -1;
    // Finds the stretch of the trace spent in the spa: from Spa_View to the first loading_add
    // after it. Sounds outside that stretch are not counted below.
    for (const auto& e : r.of("scene")) {
        if (e["class"] == "Spa_View") spa = e["t"];
        if (spa >= 0 && left < 0 && e["class"] == "loading_add") left = e["t"];
    }
    // Both times start at -1, so this fails when the spa was not entered and also when it was not
    // left.
    ASSERT_GT(left, spa);
    int steps = 0;
    for (const auto& e : r.of("effect", "file", "tool_particle.mp3"))
        if (e["t"] > spa && e["t"] < left) ++steps;
    // 9 for the washes, 3 for the eye masks, 1 each for steam, hairs and powder, 2 circles and 2
    // slices.
    EXPECT_EQ(steps, 19);
    int pimples = 0;
    for (const auto& e : r.of("effect", "file", "pimple remove.mp3"))
        pimples += e["t"] > spa && e["t"] < left;
    EXPECT_EQ(pimples, 6);
}

// Stops the program again and again while it may be writing its settings, and checks that neither
// the settings nor the trace is left half written.
TEST(Driver, AStopSignalFinishesTheFrameAndItsSaveThenExits) {
    // A settings file large enough that the launch's save (FirstTime, LevelNo) takes a while.
    std::string big = "<?xml version=\"1.0\"?>\n<settings>\n";
    // A little over 6 MB: slow enough to write, yet below the store's cap of 8388608 bytes, so the
    // save is not refused.
    for (int i = 0; big.size() < (6u << 20); ++i)
        big += "  <entry key=\"filler" + std::to_string(i) + "\" type=\"int\" value=\"" + std::to_string(i) +
               "\" />\n";
    big += "</settings>\n";
    // "UserDefault.xml." is 16 characters, so a length of 22 means a suffix of six. Copies kept
    // aside, such as `.bad`, have another length and do not match.
    auto isTemporary = [](const std::string& name) {
        return name.rfind("UserDefault.xml.", 0) == 0 && name.size() == 22;
    };
    int caughtSaving = 0;
    for (int signal : {SIGTERM, SIGINT, SIGTERM, SIGINT}) {
        const std::string dir = freshDirectory("stop"), data = dir + "/data";
        std::filesystem::create_directories(data);
        std::ofstream(data + "/UserDefault.xml", std::ios::binary) << big;
        // Long enough that the script cannot end the program before the signal does.
        std::ofstream(dir + "/script.txt") << "wait 600\n";
        pid_t pid = startProgram(
            {SALON_BINARY_DIR "/frontends/salon/salon", "--headless", "--events", dir + "/events.jsonl",
             "--data", data, "--assets", SALON_BINARY_DIR "/assets", "--script", dir + "/script.txt"},
            dir, "/dev/null", dir + "/stderr.txt");
        ASSERT_GT(pid, 0);
        // Stopped while its temporary is there, when the poll catches it; else once the save is over.
        bool saving = false;
        // Looks every 100 microseconds or so, for two seconds or more if the temporary is not
        // seen, and then sends the signal anyway.
        for (int i = 0; i < 20000 && !saving; ++i) {
            for (const auto& e : std::filesystem::directory_iterator(data))
                saving |= isTemporary(e.path().filename());
            if (!saving) ::usleep(100);
        }
        caughtSaving += saving;
        ::kill(pid, signal);
        // The usual status for an end by signal: 143 for SIGTERM (15) and 130 for SIGINT (2).
        EXPECT_EQ(waitProgram(pid), 128 + signal);
        EXPECT_NE(readText(dir + "/stderr.txt").find("stopped by SIG"), std::string::npos)
            << readText(dir + "/stderr.txt");
        for (const auto& e : std::filesystem::directory_iterator(data))
            EXPECT_FALSE(isTemporary(e.path().filename())) << "the save was finished, not cut short";
        // The store holds the old file or the new one, whole.
        const std::string after = readText(data + "/UserDefault.xml");
        // Either outcome is right, as the signal may come before or after the save. The new file
        // must have the added key, the first filler and the closing tag, so a file cut short
        // passes neither way.
        EXPECT_TRUE(after == big ||
                    (after.find("\"FirstTime\" type=\"bool\" value=\"true\"") != std::string::npos &&
                     after.find("\"filler0\"") != std::string::npos && after.ends_with("</settings>\n")));
        const auto events = readEvents(dir + "/events.jsonl");
        ASSERT_FALSE(events.empty());
        for (const auto& e : events) ASSERT_FALSE(e.is_discarded()) << "every line of the trace is whole";
    }
    // Printed and not asserted, because how many signals hit the save depends on the machine's
    // timing.
    std::printf("[ stops    ] %d of 4 stop signals came during the save\n", caughtSaving);
}

// The same stop for the game in its window: there is no `--headless` and no script, so only the
// signal ends it.
TEST(Driver, TheWindowStopsOnAStopSignalAfterItsFrame) {
    const std::string dir = freshDirectory("window-stop"), data = dir + "/data";
    // A window without a display: SDL's dummy drivers, set for the child only.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* name : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}) {
        const char* was = std::getenv(name);
        // The old value is copied into a string, since the pointer from `getenv` may not outlive
        // the `setenv` below. A variable that was not set is kept as nullopt, so it can be removed
        // again and not left empty.
        saved.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        setenv(name, "dummy", 1);
    }
    pid_t pid = startProgram({SALON_BINARY_DIR "/frontends/salon/salon", "--data", data, "--assets",
                              SALON_BINARY_DIR "/assets", "--events", dir + "/events.jsonl"},
                             dir, "/dev/null", dir + "/stderr.txt");
    // Put back as soon as the child has its copy, and before the ASSERT, so that a failed start
    // cannot leave the dummy drivers to later tests.
    for (const auto& [name, was] : saved)
        if (was)
            setenv(name, was->c_str(), 1);
        else
            unsetenv(name);
    ASSERT_GT(pid, 0);
    // Stopped once it has started playing: its launch has saved the settings.
    for (int i = 0; i < 1000 && !std::filesystem::exists(data + "/UserDefault.xml"); ++i) ::usleep(10000);
    ::usleep(200000);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitProgram(pid), 128 + SIGTERM) << readText(dir + "/stderr.txt");
    EXPECT_NE(readText(dir + "/stderr.txt").find("stopped by SIGTERM"), std::string::npos)
        << readText(dir + "/stderr.txt");
    // The launch's save has to be in the file after the stop.
    EXPECT_NE(readText(data + "/UserDefault.xml").find("\"FirstTime\""), std::string::npos);
    const auto events = readEvents(dir + "/events.jsonl");
    ASSERT_FALSE(events.empty());
    for (const auto& e : events) ASSERT_FALSE(e.is_discarded()) << "every line of the trace is whole";
}
