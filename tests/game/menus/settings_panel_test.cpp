// The settings panel played through the real program inside the spa: its open and close
// timelines, the speaker switch shared with the title and the next activity, the menu
// button, the back key and the share with its screenshot.
#include <cairo.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "tests/game/menus/menu_trace.h"

namespace {
// The holder (menu) of the panel button showing `image`: where the button stands.
std::optional<std::pair<double, double>> buttonAt(const Tree& tree, const std::string& image) {
    // An absent image or a missing parent gives nullopt, which equals no spot, so an EXPECT_EQ
    // against a place fails for a button that is not there.
    if (!tree.hasImage(image)) return std::nullopt;
    const Json& holder = tree.parentOf(tree.byImage(image));
    if (holder.empty()) return std::nullopt;
    return std::make_pair(holder["x"].get<double>(), holder["y"].get<double>());
}

using Spot = std::pair<double, double>;

// A decoded PNG: premultiplied ARGB pixels, row 0 at the top.
class Picture {
public:
    // Cairo never returns null here: a file that is missing or cannot be decoded gives a surface
    // in an error state. Check ok() before the size or the pixels are used.
    explicit Picture(const std::string& path)
        : surface_(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy) {}
    bool ok() const { return cairo_surface_status(surface_.get()) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_.get()); }
    int height() const { return cairo_image_surface_get_height(surface_.get()); }
    // The pixel at window point (x, y), y up as the game counts it.
    uint32_t at(int x, int y) const {
        // Cairo asks for a flush before the pixel memory is read directly, so that pending drawing
        // has reached it.
        cairo_surface_flush(surface_.get());
        const unsigned char* data = cairo_image_surface_get_data(surface_.get());
        // Rows are stored from the top while y counts from the bottom: in a picture 1024 high, y
        // 958 is row 1024 - 1 - 958 = 65.
        int row = height() - 1 - y;
        // The stride is in bytes and may exceed width * 4, so the row offset is added to the byte
        // pointer before the cast, and only x counts in whole pixels.
        return reinterpret_cast<const uint32_t*>(data +
                                                 row * cairo_image_surface_get_stride(surface_.get()))[x];
    }

private:
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface_;
};

// The wait outlasts the opening, during which the buttons take no taps, so a script may tap a
// panel button straight after this piece.
const std::string kOpenPanel = "tap 61 958\nwait 2\n";
}  // namespace

TEST(SettingsPanel, OpeningBringsTheButtonsOutOneByOneDownAColumnAndTakesNoTapsUntilItSettles) {
    // The times in the margin count from the first settings tap. The dumps are placed to catch one
    // button still moving and another already out or not yet started, so a change to any wait
    // shifts what the later dumps see.
    SalonRun r = runSalon(kToSpa +
                          "echo open\ntap 61 958\nwait 0.3\ntap 61 958\nwait 0.4\ntree\n"  // 0.73 s
                          "wait 0.5\ntree\ntap 61 758\necho early\nstate\n"                // 1.23 s
                          "wait 0.45\ntree\nwait 0.15\ntap 61 758\necho settled\nstate\n"  // 1.72 s, 1.9 s
                          "wait 0.5\necho close\ntap 61 958\nwait 1.85\ntree\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto dumps = trees(r);
    ASSERT_EQ(dumps.size(), 4u);
    const Spot rest{61, 958}, menu{61, 858}, speaker{61, 758}, share{61, 658};

    // At 0.73 s the three buttons are in three different stages: the menu has arrived, the speaker
    // is moving and the share has not left the settings button.
    EXPECT_EQ(buttonAt(dumps[0], "Menu.png"), menu);
    EXPECT_NE(buttonAt(dumps[0], "Speaker_On.png"), speaker) << "still on its way";
    EXPECT_EQ(buttonAt(dumps[0], "share.png"), rest);
    EXPECT_EQ(buttonAt(dumps[1], "Speaker_On.png"), speaker);
    EXPECT_NE(buttonAt(dumps[1], "share.png"), share) << "set off at 1.2 s, still on its way";
    EXPECT_EQ(buttonAt(dumps[2], "share.png"), share);
    EXPECT_EQ(buttonAt(dumps[0], "setting.png"), rest);

    double open = markTime(r, "open");
    // A tap that is taken plays one effect. The 1.5 s window holds the repeated settings tap and
    // the early speaker tap at 1.23 s, but ends before the speaker tap at 1.9 s that does count.
    EXPECT_EQ(between(r, "effect", open, open + 1.5).size(), 1u) << "the second settings tap is ignored";
    EXPECT_EQ(stateAt(r, "early")["isSound"], 1) << "the speaker is out but not yet switched on";
    EXPECT_EQ(stateAt(r, "settled")["isSound"], 0);

    // Closing brings all three home under the settings button, which has turned back.
    for (const char* image : {"Menu.png", "Speaker_OFF.png", "share.png", "setting.png"})
        EXPECT_EQ(buttonAt(dumps[3], image), rest) << image;
    const Json& settings = dumps[3].byImage("setting.png");
    ASSERT_FALSE(settings.empty());
    // The button may have made whole turns, so only the remainder matters: a rotation of 360
    // reduces to 0.
    EXPECT_NEAR(std::fmod(settings["rotation"].get<double>(), 360.0), 0.0, 1e-3);
    // With no action left running, the rest positions above are final and not a moment caught in
    // passing.
    EXPECT_EQ(settings["actions"], 0);
}

TEST(SettingsPanel, InDressUpTheButtonsOpenToTheRightAlongTheTop) {
    SalonRun r =
        runSalon(kToSelection + "tap 717 512\nwait 1.2\ntap 717 512\nwait 1.2\ntap 384 512\nwait 2\n" +
                 kOpenPanel + "state\ntree\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    EXPECT_EQ(r.lastState()["scene"], "dressupview");
    Tree tree = lastTree(r);
    EXPECT_EQ(buttonAt(tree, "setting.png"), Spot(61, 958));
    EXPECT_EQ(buttonAt(tree, "Menu.png"), Spot(161, 958));
    EXPECT_EQ(buttonAt(tree, "Speaker_On.png"), Spot(261, 958));
    EXPECT_EQ(buttonAt(tree, "share.png"), Spot(361, 958));
}

TEST(SettingsPanel, OnlyTheCurrentActivitysFlagIsSetAfterEachNewPanel) {
    // Spa, then makeup, then dress-up, each left through its panel's menu button.
    const std::string leave = kOpenPanel + "tap 61 858\nwait 6.5\n";
    // The selection screen comes back on the card last entered, so a single arrow tap leads from
    // spa to makeup and again from makeup to dress-up.
    SalonRun r = runSalon(kToSpa + "echo spa\nstate\n" + leave +
                          "tap 717 512\nwait 1.2\ntap 384 512\nwait 2\n"
                          "echo makeup\nstate\n" +
                          leave +
                          "tap 717 512\nwait 1.2\ntap 384 512\nwait 2\n"
                          "echo dressup\nstate\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    struct Expected {
        const char* mark;
        const char* scene;
        bool spa, makeup, dressup;
    };
    // Each row expects the flag of the activity before it to be false again, so a panel that only
    // raised its own flag without clearing the others would fail from the second row on.
    for (const Expected& e : {Expected{"spa", "Spa_View", true, false, false},
                              Expected{"makeup", "makeupview", false, true, false},
                              Expected{"dressup", "dressupview", false, false, true}}) {
        Json s = stateAt(r, e.mark);
        EXPECT_EQ(s["scene"], e.scene);
        EXPECT_EQ(s["isSpa"], e.spa) << e.mark;
        EXPECT_EQ(s["isMackupArebik"], e.makeup) << e.mark;
        EXPECT_EQ(s["isDressUpArebik"], e.dressup) << e.mark;
    }
}

TEST(SettingsPanel, TheSpeakerAndIsSoundAgreeAcrossTitlePanelAndTheNextActivity) {
    // The sound is switched off on the title, on in the spa's panel, off by the held press and on
    // again by the last tap, so the second spa and the title must both show it on. Five trees are
    // dumped, at spa, on, pressed, next-spa and title; the off-again mark takes only a state.
    SalonRun r = runSalon(
        "wait 4\ntap 59 963\nwait 0.5\ntap 623 424\nwait 7\ntap 384 512\nwait 1.7\necho spa\nstate\ntree\n" +
        kOpenPanel +
        "tap 61 758\nwait 0.3\necho on\nstate\ntree\n"
        "down 61 758\nframes 1\necho pressed\ntree\nup 61 758\nframes 2\necho off-again\nstate\n"
        "wait 0.3\ntap 61 758\nwait 0.3\n"
        "tap 61 858\nwait 6.5\ntap 384 512\nwait 1.7\necho next-spa\nstate\ntree\n"
        "tap 61 958\nwait 2\ntap 61 858\nwait 6.5\ntap 72 954\nwait 1\necho title\nstate\ntree\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto dumps = trees(r);
    ASSERT_EQ(dumps.size(), 5u);

    Json spa = stateAt(r, "spa");
    EXPECT_EQ(spa["isSound"], 0);
    // Sound off means both volumes at 0 while the music keeps playing; switching on brings the
    // music back to 0.2 and the effects to 1.
    EXPECT_EQ(spa["music_volume"], 0.0);
    EXPECT_EQ(spa["effects_volume"], 0.0);
    EXPECT_TRUE(dumps[0].hasImage("Speaker_OFF.png"));

    Json on = stateAt(r, "on");
    EXPECT_EQ(on["isSound"], 1);
    EXPECT_EQ(on["music_volume"], 0.2);
    EXPECT_EQ(on["effects_volume"], 1.0);
    EXPECT_TRUE(dumps[1].hasImage("Speaker_On.png"));
    EXPECT_EQ(r.of("music", "op", "play").size(), 1u)
        << "the music is never restarted, only its volume moves";

    // This panel was built while the sound was off, so the image it was made with is
    // Speaker_OFF.png, although isSound is 1 at the time of the press.
    EXPECT_TRUE(dumps[2].hasImage("Speaker_OFF.png")) << "pressed, it shows the image it was made with";
    EXPECT_EQ(stateAt(r, "off-again")["isSound"], 0);

    EXPECT_EQ(stateAt(r, "next-spa")["isSound"], 1);
    EXPECT_TRUE(dumps[3].hasImage("Speaker_On.png"));
    Json title = stateAt(r, "title");
    EXPECT_EQ(title["scene"], "main_screen");
    EXPECT_EQ(title["isSound"], 1);
    EXPECT_TRUE(dumps[4].hasImage("Speaker_On.png"));
    EXPECT_FALSE(dumps[4].hasImage("Speaker_OFF.png"));
}

TEST(SettingsPanel, TheMenuButtonLeadsThroughAFreshLoadingScreenThatAsksForTheInterstitialAgain) {
    SalonRun r = runSalon(kToSpa + kOpenPanel + "echo menu\ntap 61 858\nwait 6.5\nstate\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    double menu = markTime(r, "menu");
    // Index 1 is the second visit, the first being the one from the title. The menu button changes
    // the scene without a fade, so this start comes from the scene event and not from a
    // transition.
    double loading = screenStart(r, "loading_add", 1);
    // The mark is written before the tap is played, so one more frame is allowed on top of the
    // usual slack.
    EXPECT_NEAR(loading - menu, 0.2, kSlack + kFrame);
    EXPECT_EQ(r.of("transition", "to", "loading_add").size(), 1u) << "only the title's visit fades in";

    std::vector<double> asks;
    // Other requests are traced under the same name, so only those with the op show are counted.
    for (const Json& e : r.of("ads", "name", "gameover"))
        if (e["op"] == "show") asks.push_back(e["t"].get<double>());
    ASSERT_EQ(asks.size(), 2u) << "one request per loading screen";
    EXPECT_NEAR(asks[0], screenStart(r, "loading_add", 0) + 2, kSlack);
    EXPECT_NEAR(asks[1], loading + 2, kSlack);
    EXPECT_NEAR(screenStart(r, "level_screen", 1), loading + 5, kSlack);
    EXPECT_EQ(r.lastState()["scene"], "level_screen");
}

TEST(SettingsPanel, TheBackKeyWaitsTwoSecondsThenSilencesAllInputUntilTheSelectionStarts) {
    // The spa is about 1.1 s old when kToSpa ends, since the card was tapped 1.7 s before and the
    // spa opened 0.6 s after that. The first back key then comes at about 1.85 s and the second
    // just past 2 s.
    SalonRun r = runSalon(kToSpa +
                          "wait 0.75\necho early\nback\nwait 0.2\necho late\nback\nwait 1.5\n"
                          "tap 61 958\ntap 384 512\nback\necho loading\nstate\nwait 5\necho selection\n"
                          "tap 717 512\nwait 0.1\nstate\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    double spa = screenStart(r, "Spa_View");
    double early = markTime(r, "early"), late = markTime(r, "late");
    // These two checks guard the script's own timing: if the keys ever drifted to the same side of
    // the 2 s limit, the test would stop here and not report a misleading result further down.
    ASSERT_LT(early - spa, 2.0);
    ASSERT_GT(late - spa, 2.0);
    EXPECT_TRUE(between(r, "transition", early, late).empty()) << "the early back is ignored";

    auto fades = r.of("transition", "to", "loading_add");
    // The first fade is the title's way into the loading screen, the second is the back key's.
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_NEAR(fades[1]["t"].get<double>(), late, kSlack);
    EXPECT_EQ(fades[1]["duration"], 1.0);

    Json during = stateAt(r, "loading");
    EXPECT_EQ(during["scene"], "loading_add");
    EXPECT_EQ(during["dispatcher"], false);
    double selection = screenStart(r, "level_screen", 1);
    // The half frame lets in an event stamped at the very moment the selection starts, whatever
    // the rounding, but not one from the next frame.
    auto switches = between(r, "dispatcher", late, selection + kFrame / 2);
    ASSERT_FALSE(switches.empty());
    EXPECT_EQ(switches.front()["enabled"], false);
    EXPECT_EQ(switches.back()["enabled"], true) << "the selection switches input on as it starts";
    EXPECT_NEAR(switches.back()["t"].get<double>(), selection, kSlack);
    // Exactly one switch back on, and it is the last event, so nothing during the loading screen
    // can have given input back early.
    EXPECT_EQ(
        std::count_if(switches.begin(), switches.end(), [](const Json& e) { return e["enabled"] == true; }),
        1);
    EXPECT_TRUE(between(r, "effect", late + kSlack, selection).empty())
        << "taps during the loading screen are lost";
    // The carousel stands on card 1 when the selection returns, so the arrow tap moves it to 2.
    EXPECT_EQ(r.lastState()["whichCurrenLevel"], 2) << "the selection takes taps again";
}

TEST(SettingsPanel, ShareWritesTheScreenshotLogsItsPathAndAsksTheActivityATenthOfASecondLater) {
    std::string data = freshDirectory("share");
    std::string shot = data + "/with-panel.png";
    // The shot is taken with the panel open and just before the share, so the two pictures differ
    // only in what the share leaves out.
    SalonRun r = runSalon(kToSpa + kOpenPanel + "shot " + shot + "\necho share\ntap 61 658\nwait 0.5\n" +
                              "echo again\ntap 61 658\nwait 0.5\n",
                          {.data = data, .extra = {}});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    const std::string path = data + "/ScreenShot.png";

    auto files = r.of("file", "path", path);
    ASSERT_EQ(files.size(), 2u) << "each share writes the picture again";
    EXPECT_EQ(files[0]["ok"], true);
    auto calls = r.of("java", "method", "ShareImageAndroidJNI");
    ASSERT_EQ(calls.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(calls[i]["found"], true);
        EXPECT_EQ(calls[i]["arg"], "ScreenShot.png") << "the bare name";
        EXPECT_NEAR(calls[i]["t"].get<double>() - files[i]["t"].get<double>(), 0.1, kSlack);
    }
    // The first request goes out before the second picture is written, so the two shares do not
    // overlap on the one file they both use.
    EXPECT_LT(calls[0]["t"].get<double>(), files[1]["t"].get<double>());

    // The log: the path at the capture, then the bridge's two lines with the request.
    std::vector<std::pair<double, std::string>> logs;
    for (const Json& e : r.of("log")) logs.emplace_back(e["t"].get<double>(), e["text"].get<std::string>());
    // Matches the text and the time together. The tolerance is far below a frame of about 0.0167
    // s, so a line logged one frame later does not count.
    auto find = [&](const std::string& text, double t) {
        return std::find_if(logs.begin(), logs.end(),
                            [&](const auto& l) { return l.second == text && std::abs(l.first - t) < 1e-6; });
    };
    EXPECT_NE(find("File path ::  " + path, files[0]["t"].get<double>()), logs.end());
    auto jni = find("Share Image Android JNI", calls[0]["t"].get<double>());
    // Must stop the test when the line is missing, because std::next on the end iterator is
    // undefined.
    ASSERT_NE(jni, logs.end());
    EXPECT_EQ(std::next(jni)->second, "Share Image Android");

    Picture picture(path);
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.width(), 768);
    {
        // A PNG with alpha: colour type 6 in the header, even though the picture is opaque.
        std::ifstream png(path, std::ios::binary);
        // The colour type is byte 25 of a PNG: 8 bytes of signature, 8 of chunk length and type, 4
        // of width, 4 of height and 1 of bit depth come before it.
        std::vector<char> head(26);
        png.read(head.data(), std::streamsize(head.size()));
        EXPECT_EQ(head[25], 6);
    }
    EXPECT_EQ(picture.height(), 1024);
    char signature[8] = {};
    std::ifstream(path, std::ios::binary).read(signature, 8);
    // The first signature byte is not a letter, so the three letters are read from byte 1.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");

    // The frame on screen shows the panel; the shared picture does not.
    Picture screen(shot);
    ASSERT_TRUE(screen.ok());
    EXPECT_NE(screen.at(61, 958), picture.at(61, 958)) << "the settings button is left out";
    EXPECT_NE(screen.at(61, 658), picture.at(61, 658)) << "the share button is left out";
    // This point lies well away from the panel's column at x 61, so the same scene must show in
    // both pictures.
    EXPECT_EQ(screen.at(500, 400), picture.at(500, 400)) << "the rest of the scene is the same";
}

namespace {
// Makes a directory unwritable for the life of the guard, even to root (which file modes do
// not stop): immutable for root, read-only modes otherwise. ok() is false where neither holds.
class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(const std::string& dir) : dir_(dir) {
        // File modes bind an ordinary user, so removing the write bits is enough; root needs the
        // immutable flag set below.
        if (::geteuid() != 0) {
            ok_ = ::chmod(dir.c_str(), 0555) == 0;
            return;
        }
        int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        // The current flags are read first so that only the immutable bit changes. A file system
        // without such flags fails here, and ok_ stays false.
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            ok_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) ::close(fd);
    }
    ~ReadOnlyDirectory() {
        // Only a lock that took effect is undone. Without this step the directory would stay
        // immutable after the test, and even root could not empty or remove it for the next run.
        if (!ok_) return;
        if (::geteuid() != 0) {
            ::chmod(dir_.c_str(), 0755);
            return;
        }
        int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) ::close(fd);
    }
    bool ok() const { return ok_; }

private:
    std::string dir_;
    bool ok_ = false;
};
}  // namespace

TEST(SettingsPanel, APictureThatCannotBeSavedIsNotSharedAndTheOldOneIsNotSentInstead) {
    std::string data = freshDirectory("share-read-only");
    const std::string script = kToSpa + kOpenPanel + "tap 61 658\nwait 0.5\n";
    // This run, while the directory can still be written, leaves the old picture that the second
    // run must not send.
    ASSERT_EQ(runSalon(script, {.data = data, .extra = {}}).status, 0);
    const std::string old = readText(data + "/ScreenShot.png");
    ASSERT_FALSE(old.empty()) << "a first share left its picture";

    // Holds until the end of the test, so the second run and the last read of the picture both
    // happen under the lock.
    ReadOnlyDirectory readOnly(data);
    if (!readOnly.ok()) GTEST_SKIP() << "this file system cannot make a directory unwritable to this user";
    SalonRun r = runSalon(script, {.data = data, .extra = {}});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto files = r.of("file", "path", data + "/ScreenShot.png");
    ASSERT_EQ(files.size(), 1u);
    // A failed save is still traced, so one event with ok false shows that the save was tried and
    // not skipped.
    EXPECT_EQ(files[0]["ok"], false);
    EXPECT_TRUE(r.of("java", "method", "ShareImageAndroidJNI").empty()) << "nothing is shared";
    EXPECT_TRUE(r.of("share").empty());
    auto logs = r.logLines();
    EXPECT_NE(std::find_if(logs.begin(), logs.end(),
                           [](const std::string& l) { return l.find("; nothing is shared") != l.npos; }),
              logs.end());
    // Removing a file needs write access to its directory, so the old picture cannot be deleted
    // here either; what keeps it from being sent is that no request is made.
    EXPECT_EQ(readText(data + "/ScreenShot.png"), old) << "the old picture stays, unshared";
}

TEST(SettingsPanel, WithABannerShownTheScreenshotStillShowsTheSceneAtFullHeight) {
    // Everything is squeezed to 7/8 toward the top, so taps go where things are shown.
    std::string data = freshDirectory("share-banner");
    // A point at height y is shown at 1024 - (1024 - y) * 0.875. So play moves from 424 to 499,
    // the card from 512 to 576, the settings button from 958 to about 966 and the share button
    // from 658 to about 704.
    SalonRun r = runSalon(
        "ad-banner-height 128\nad-available home yes\nad-received home\n"
        "wait 4.5\ntap 623 499\nwait 7\ntap 384 576\nwait 1.7\ntap 61 966\nwait 2\n"
        "echo share\ntap 61 704\nwait 0.05\ntree\nwait 0.2\ntree\n",
        {.data = data, .extra = {}});
    ASSERT_EQ(r.status, 0) << r.stderrText;
    ASSERT_EQ(r.of("java", "method", "ShareImageAndroidJNI").size(), 1u);
    auto dumps = trees(r);
    ASSERT_EQ(dumps.size(), 2u);
    // The first dump falls about 0.05 s after the share tap and the second about 0.25 s after it,
    // on either side of the request at 0.1 s.
    const Json& during = dumps[0].byClass("Spa_View");
    const Json& after = dumps[1].byClass("Spa_View");
    ASSERT_FALSE(during.empty() || after.empty());
    EXPECT_EQ(during["scale_y"], 1.0) << "full height until the share request";
    EXPECT_NEAR(after["scale_y"].get<double>(), 0.875, 1e-4) << "fitted to the banner again";

    Picture picture(data + "/ScreenShot.png");
    ASSERT_TRUE(picture.ok());
    // The top byte of a pixel is its alpha. Squeezed to 7/8, the scene would end 128 units above
    // the bottom, so an opaque pixel at y 2 shows that it was drawn at full height.
    EXPECT_EQ(picture.at(384, 2) >> 24, 255u) << "the bottom strip is scene, not the banner's gap";
}

TEST(SettingsPanel, WithoutTheActivitysShareMethodTheShareOnlyLogs) {
    SalonRun r =
        runSalon("activity-drop ShareImageAndroidJNI\n" + kToSpa + kOpenPanel + "tap 61 658\nwait 0.5\n");
    ASSERT_EQ(r.status, 0) << r.stderrText;
    auto logs = r.logLines();
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Share Image Android JNI"), logs.end());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Share Image Android"), logs.end());
    // A traced call must be marked as not found; a run that traces none passes this loop too, and
    // the next line checks that no share reached the activity.
    for (const Json& call : r.of("java", "method", "ShareImageAndroidJNI")) EXPECT_EQ(call["found"], false);
    EXPECT_TRUE(r.of("share").empty()) << "the activity is not asked";
    EXPECT_EQ(r.of("file").size(), 1u) << "the picture is still written";
}
