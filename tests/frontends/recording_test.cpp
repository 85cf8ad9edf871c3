// A window session recorded with --record replays headless to the same trace. The session
// runs in a process of its own (fresh game state, like a real run) with synthetic input;
// the replay is the real `salon --headless`.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "frontends/host/script.h"
#include "tests/support/salon_run.h"

namespace {
struct Session {
    int status = -1;
    std::string recording;
    std::vector<nlohmann::json> events;
};

// Runs the window front end on `plan` (see window_session_main.cpp) with --record.
Session runWindowSession(const std::string& plan, const std::vector<std::string>& extra = {}) {
    std::string dir = freshDirectory("window-session");
    std::ofstream(dir + "/plan.txt") << plan;
    std::vector<std::string> args = {
        SALON_WINDOW_SESSION, dir + "/plan.txt",         "--record", dir + "/recorded.txt",
        "--events",           dir + "/events.jsonl",     "--data",   dir + "/data",
        "--assets",           SALON_BINARY_DIR "/assets"};
    args.insert(args.end(), extra.begin(), extra.end());
    Session s;
    s.status = runProgram(args, ".", "", "");
    if (s.status < 0) return s;
    s.recording = readText(dir + "/recorded.txt");
    s.events = readEvents(dir + "/events.jsonl");
    return s;
}

std::vector<std::string> sceneClasses(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.value("type", "") == "scene") out.push_back(e["class"]);
    return out;
}

// The same events in the same order; events without a time stamp are not compared.
void expectSameTrace(const std::vector<nlohmann::json>& window, const std::vector<nlohmann::json>& replay) {
    auto stamped = [](const std::vector<nlohmann::json>& all) {
        std::vector<std::string> out;
        for (auto& e : all)
            if (e.contains("t")) out.push_back(e.dump());
        return out;
    };
    std::vector<std::string> a = stamped(window), b = stamped(replay);
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(a[i], b[i]) << "the traces part at event " << i << " (window first, replay second)";
    EXPECT_EQ(a.size(), b.size()) << "one trace goes on past the other";
}

// A tour through the title, the exit prompt, a drag with a second finger put on the title
// meanwhile, the background, the play button and the interstitial that the loading screen
// shows, ending on the level screen.
const char* kTour =
    "150 key escape\n"
    "170 click 504 462\n"  // the exit prompt's No
    "200 click 386 870\n"  // the title: the menu takes no touch for three seconds of play
    "230 down 208 304\n"
    "231 move 224 320\n"
    "231 move 240 336\n"           // two moves in one frame reach the game as the later one
    "232 finger 4 down 384 800\n"  // the title
    "233 up 240 336\n"
    "234 finger 4 up 384 800\n"
    "260 minimize\n"
    "290 restore\n"
    "450 click 623 431\n"  // the play button
    "640 click 384 512\n"  // on the interstitial, not its close box: swallowed
    "660 click 700 956\n"  // its close box
    "900 quit\n";
}  // namespace

TEST(Recording, AWindowSessionReplaysHeadlessToTheSameTrace) {
    Session window = runWindowSession(kTour);
    ASSERT_EQ(window.status, 0);

    ScriptError error{};
    auto commands = parseScript(window.recording, error);
    ASSERT_TRUE(commands) << "line " << error.line << ": " << error.message << "\n" << window.recording;
    std::vector<std::string> given;
    for (auto& c : *commands)
        if (c.name != "frames") given.push_back(c.name + (c.text.empty() ? "" : " " + c.text));
    EXPECT_EQ(given, (std::vector<std::string>{"ad-banner-height", "back", "prompt no", "ad-available home",
                                               "ad-received home", "ad-available gameover",
                                               "ad-received gameover", "down", "up", "down", "move", "down",
                                               "up", "up", "pause", "resume", "down", "up", "ad-close"}))
        << window.recording;
    EXPECT_NE(window.recording.find("\ndown 384 800 1\n"), std::string::npos)
        << "the second finger is finger 1";
    EXPECT_EQ(sceneClasses(window.events),
              (std::vector<std::string>{"main_screen", "loading_add", "level_screen"}));

    SalonRun replay =
        runSalon(window.recording, {.data = "", .extra = {"--frame", "768x1024", "--seed", "1"}});
    ASSERT_EQ(replay.status, 0) << replay.stderrText;
    expectSameTrace(window.events, replay.events);
}

TEST(Recording, ASessionWithoutAdsEndedOnTheExitPromptReplaysToItsEnd) {
    Session window = runWindowSession("130 key backspace\n140 click 264 462\n400 quit\n",
                                      {"--frame", "640x960", "--ads", "off"});
    ASSERT_EQ(window.status, 0);
    EXPECT_NE(window.recording.find("--frame 640x960 --seed 1 --ads off"), std::string::npos)
        << "the header names the options to replay with\n"
        << window.recording;
    EXPECT_EQ(window.recording.find("\nad-"), std::string::npos) << "no ads load without the stand-ins";
    EXPECT_NE(window.recording.find("\nprompt yes\n"), std::string::npos) << window.recording;
    bool left = false;
    for (auto& e : window.events)
        left = left || (e.value("type", "") == "prompt" && e.value("op", "") == "leave");
    EXPECT_TRUE(left) << "the game did not leave on yes";

    SalonRun replay = runSalon(window.recording,
                               {.data = "", .extra = {"--frame", "640x960", "--seed", "1", "--ads", "off"}});
    ASSERT_EQ(replay.status, 0) << replay.stderrText;
    expectSameTrace(window.events, replay.events);
}

TEST(Recording, RecordedNumbersReadBackAsTheSameDoublesAndStayPlainWhereTheyCan) {
    struct Case {
        double value;
        const char* text;  // nullptr: any text that reads back exactly
    };
    const Case cases[] = {
        {100, "100"},       {123.45, "123.45"}, {-0.5, "-0.5"},     {0.1, "0.1"}, {999999.99, "999999.99"},
        {1.0 / 3, nullptr}, {1e-7, "1e-07"},    {5e-324, "5e-324"},
    };
    for (const Case& c : cases) {
        ScriptCommand tap;
        tap.name = "tap";
        tap.numbers = {c.value, c.value};
        std::string line = formatCommand(tap);
        if (c.text) {
            EXPECT_EQ(line, std::string("tap ") + c.text + " " + c.text);
        }
        ScriptError error{};
        auto back = parseScript(line + "\n", error);
        ASSERT_TRUE(back) << line << ": " << error.message;
        EXPECT_EQ((*back)[0].numbers, tap.numbers) << line;
    }
}
