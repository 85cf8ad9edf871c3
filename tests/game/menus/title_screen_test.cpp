// The title screen played through the real program: the entry timeline, the play button,
// the input gates of the title and its buttons, the sound switch and the back key.
#include <gtest/gtest.h>

#include "tests/game/menus/menu_trace.h"

namespace {
std::vector<Json> effects(const SalonRun& run, const std::string& file) {
    return run.of("effect", "file", file);
}
}  // namespace

TEST(TitleScreen, ThePlayButtonTakesNoTapBeforeItPopsInAndLeadsOnFromFourAndAHalfSeconds) {
    // Play is tapped at 1 s, 3.9 s, 4.5 s and once more right away. The first two come before the
    // button listens and the last one while the first good tap is being handled, so a single sound
    // and a single burst are expected.
    SalonRun r = runSalon(
        "wait 1\ntap 623 424\nwait 2.9\ntap 623 424\necho early\nwait 0.6\ntap 623 424\necho play\n"
        "tap 623 424\nwait 2\nstate\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    double play = markTime(r, "play");

    auto taps = effects(r, "tap button.mp3");
    ASSERT_EQ(taps.size(), 1u)
        << "only the tap at 4.5 s reaches the button; the next one comes while it is off";
    EXPECT_NEAR(taps[0]["t"].get<double>(), play, kSlack);

    auto bursts = r.of("particle", "op", "reset");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_NEAR(bursts[0]["x"].get<double>(), 623.61, 0.01);
    // The button hops up to 5 points above its resting place, so its height is checked as a range
    // while x must match closely.
    EXPECT_GE(bursts[0]["y"].get<double>(), 424.14 - 0.01) << "at the button, which may be mid-jump";
    EXPECT_LE(bursts[0]["y"].get<double>(), 424.14 + 5.01);

    auto fades = r.of("transition");
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0]["to"], "loading_add");
    EXPECT_EQ(fades[0]["duration"], 1.0);
    // The fade begins 0.4 s after the tap, once the button's press is over.
    EXPECT_NEAR(fades[0]["t"].get<double>(), play + 0.4, kSlack);

    auto removed = r.of("ads", "op", "remove-listener");
    ASSERT_EQ(removed.size(), 1u) << "the ads listener goes before the fade";
    // The removal may share the fade's frame, so an equal time is accepted.
    EXPECT_LE(removed[0]["t"].get<double>(), fades[0]["t"].get<double>());
    EXPECT_EQ(r.lastState()["scene"], "loading_add");
}

TEST(TitleScreen, EveryButtonStandsInItsPlaceOnceTheEntryIsOver) {
    SalonRun r = runSalon("wait 5\ntree\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    Tree tree = lastTree(r);
    struct Place {
        const char* image;
        double x, y;
        int z;
        double hop;  // the button may be in the middle of a jump in place
    };
    const Place places[] = {
        {"bg_main.png", 384, 512, 1, 0},
        {"Play_main_screen.png", 623.61, 424.14, 22, 5},
        {"title.png", 386, 894, 20, 10},
        {"Character_blink_2.png", 371.02, 394.19, 21, 0},
        {"Main_Star_Bt.png", 718.45, 968.25, 20, 5},
        {"Speaker_On.png", 59.53, 963.26, 20, 5},
        {"more_button.png", 59.53, 858, 20, 5},
    };
    for (const Place& p : places) {
        const Json& n = tree.byImage(p.image);
        ASSERT_FALSE(n.empty()) << p.image;
        EXPECT_NEAR(n["x"].get<double>(), p.x, 0.01) << p.image;
        // A hop only goes upward, so the range reaches from the resting place to the top of the
        // jump: the title, at 894 with a hop of 10, may be anywhere up to 904. A hop of 0 asks for
        // a still node.
        EXPECT_GE(n["y"].get<double>(), p.y - 0.01) << p.image;
        EXPECT_LE(n["y"].get<double>(), p.y + p.hop + 0.01) << p.image;
        EXPECT_EQ(n["z"], p.z) << p.image;
        // A full scale shows that the entry's pop has ended and the button is not caught halfway.
        EXPECT_NEAR(n["scale_x"].get<double>(), 1.0, 1e-6) << p.image;
    }
    const Json& blink = tree.byImage("Character_2_EB.png");
    ASSERT_FALSE(blink.empty());
    EXPECT_EQ(blink["x"], 371.02) << "the blink overlay lies over the character's final place";
}

TEST(TitleScreen, TapsAreLostWhileTheTitleListenerIsOffAndHeardAgainAfter) {
    // Each reaction switches the title's listener off for a while; a speaker tap inside that
    // window is lost, one after it flips the sound.
    struct Case {
        const char* name;
        const char* tap;
        double off;
    };
    const Case cases[] = {
        {"title", "tap 386 894", 3.0},
        {"rate-us", "tap 718 968", 0.4},
        {"more-games", "tap 59 858", 0.4},
    };
    for (const Case& c : cases) {
        // The first speaker tap comes 0.15 s before the listener returns and the second about 0.15
        // s after. For the title's 3 s that is 2.85 s and 3.15 s; for the 0.4 s buttons it is 0.25
        // s and 0.55 s.
        std::string script = "wait 4\n" + std::string(c.tap) + "\nwait " + std::to_string(c.off - 0.15) +
                             "\ntap 59 963\necho inside\nstate\nwait 0.3\ntap 59 963\necho after\nstate\n";
        SalonRun r = runSalon(script);
        ASSERT_EQ(r.status, 0) << r.stderrText;
        // The sound starts on, so a lost tap leaves 1 and the first one heard gives 0. Had both
        // been heard, the second check would find 1 again.
        EXPECT_EQ(stateAt(r, "inside")["isSound"], 1) << c.name << ": the speaker tap is lost";
        EXPECT_EQ(stateAt(r, "after")["isSound"], 0) << c.name << ": the listener is back on";
    }
}

TEST(TitleScreen, TheRateAndMoreButtonsAskTheirServices) {
    // The wait of 1 s between the two taps outlasts the 0.4 s for which the rate button switches
    // the listener off.
    SalonRun r = runSalon("wait 4\ntap 718 968\nwait 1\necho more\ntap 59 858\nwait 1\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto shows = r.of("review", "op", "show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["force"], true);
    auto urls = r.of("url");
    ASSERT_EQ(urls.size(), 1u);
    // Only the path and query are matched; what stands before and after them in the address is
    // left open.
    EXPECT_NE(urls[0]["address"].get<std::string>().find("/store/apps/developer?id=Brackwyn"),
              std::string::npos);
    EXPECT_NEAR(urls[0]["t"].get<double>(), markTime(r, "more") + 0.4, kSlack) << "after the button's press";
}

TEST(TitleScreen, TwoQuickTitleTapsPlayTheTitleVoiceOnce) {
    // The title is tapped at 1.5 s, 2.5 s and about 5 s. The first tap turns the listener off
    // until 4.5 s, so the second is lost and the third is heard.
    SalonRun r = runSalon(
        "wait 1.5\ntap 386 894\nwait 1\ntap 386 894\nwait 2.5\necho listening\ntap 386 894\nwait 0.5\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto voices = effects(r, "zenobra.mp3");
    ASSERT_EQ(voices.size(), 3u) << "the opening voice, the first tap, and the tap after the 3 s pause";
    EXPECT_NEAR(voices[0]["t"].get<double>(), 0.5, kSlack);
    EXPECT_NEAR(voices[1]["t"].get<double>(), 1.5, kSlack);
    EXPECT_NEAR(voices[2]["t"].get<double>(), markTime(r, "listening"), kSlack);
}

TEST(TitleScreen, TheSpeakerImageAndIsSoundAgreeHoweverQuicklyItIsFlipped) {
    // The three taps follow each other without a wait, so every flip has to be complete by the
    // time the state and the tree are written.
    SalonRun r = runSalon(
        "wait 4\ntap 59 963\necho 1\nstate\ntree\ntap 59 963\necho 2\nstate\ntree\ntap 59 963\necho "
        "3\nstate\ntree\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto dumps = trees(r);
    ASSERT_EQ(dumps.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        Json s = stateAt(r, std::to_string(i + 1));
        // The sound starts on, so the first and third taps (i of 0 and 2) switch it off and the
        // second switches it on.
        bool on = i % 2 == 1;
        EXPECT_EQ(s["isSound"], on ? 1 : 0) << "tap " << i + 1;
        EXPECT_TRUE(dumps[i].hasImage(on ? "Speaker_On.png" : "Speaker_OFF.png")) << "tap " << i + 1;
        EXPECT_EQ(s["music_volume"], on ? 0.2 : 0.0) << "tap " << i + 1;
        EXPECT_EQ(s["effects_volume"], on ? 1.0 : 0.0) << "tap " << i + 1;
    }
    // Each tap sounds before the volumes change, so switching off still plays its tap.
    auto taps = effects(r, "tap button.mp3");
    ASSERT_EQ(taps.size(), 3u);
    // Events of one frame carry the same time, so only their place in the list tells which came
    // first. The walk notes when it passes the tap and expects every volume change of that time to
    // come after it.
    for (const Json& tap : taps) {
        bool tapSeen = false;
        for (const Json& e : r.events) {
            if (e["t"] != tap["t"]) continue;
            if (e == tap) tapSeen = true;
            if (e["type"] == "volume") {
                EXPECT_TRUE(tapSeen) << "a volume changed before the tap at " << tap["t"];
            }
        }
    }
}

TEST(TitleScreen, TheBackKeyWaitsTwoSecondsThenOpensTheExitPromptEveryTime) {
    // The back key is pressed at about 1.9 s, 2.1 s and 2.6 s. The first is too early, and the
    // other two each open the prompt, so the key still works after the first prompt.
    SalonRun r = runSalon("wait 1.9\nback\nwait 0.2\necho on\nback\nwait 0.5\nback\nwait 0.2\nstate\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto prompts = r.of("java", "method", "popup1");
    ASSERT_EQ(prompts.size(), 2u);
    // The mark is written just before the second press, so this shows that the first prompt did
    // not come from the early one.
    EXPECT_GE(prompts[0]["t"].get<double>(), markTime(r, "on"));
    EXPECT_EQ(prompts[0]["found"], true);
    EXPECT_EQ(r.lastState()["scene"], "main_screen") << "the game itself goes on";
}

TEST(TitleScreen, ComingBackFromTheSelectionShowsTheSpeakerAsItWasLeft) {
    // The sound is switched off on the first title, which is then left for the selection. The home
    // button builds a new title, so its speaker must take its image from the stored isSound rather
    // than start out on.
    SalonRun r =
        runSalon("wait 4\ntap 59 963\nwait 0.5\ntap 623 424\nwait 7\ntap 72 954\nwait 1\nstate\ntree\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    Json s = r.lastState();
    EXPECT_EQ(s["scene"], "main_screen");
    EXPECT_EQ(s["isSound"], 0);
    EXPECT_EQ(s["music_volume"], 0.0);
    EXPECT_EQ(s["effects_volume"], 0.0);
    Tree tree = lastTree(r);
    EXPECT_TRUE(tree.hasImage("Speaker_OFF.png"));
    EXPECT_FALSE(tree.hasImage("Speaker_On.png"));
    // No activity was entered, so every stored makeup and dress-up value must be zero. The loops
    // walk the named copy because items() refers to the object it is called on and would not keep
    // a temporary alive.
    for (auto& [key, value] : s["mackup_values"].items()) EXPECT_EQ(value, 0) << key;
    for (auto& [key, value] : s["dreesup_values"].items()) EXPECT_EQ(value, 0) << key;
}
