/*
 * Checks the services around the scene: the Java bridge, audio, asset paths, the shared random
 * source and logging. Most tests make a few calls and then read the trace events that the calls
 * left behind. Several services are shared by the whole program and outlive a test, so what points
 * at a test's local variables is taken out again before the test ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/backends/recording/recording_audio_device.h"
#include "engine/core/audio_engine.h"
#include "engine/core/file_utils.h"
#include "engine/core/java_bridge.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/salon_run.h"

using namespace engine;

class Services : public EngineFixture {};

TEST_F(Services, AJavaMethodThatIsNotThereIsReportedAndNotCalled) {
    int calls = 0;
    std::optional<std::string> got;
    java::registerStaticMethod("org/x/A", "share", "(Ljava/lang/String;)V",
                               [&](const std::optional<std::string>& a) { ++calls, got = a; });
    java::StaticMethodInfo info;
    // The method exists, but not with this signature: both must match for a lookup to succeed.
    EXPECT_FALSE(java::getStaticMethodInfo(info, "org/x/A", "share", "()V"));
    EXPECT_FALSE(java::getStaticMethodInfo(info, "org/x/A", "popup1", "()V"));
    ASSERT_TRUE(java::getStaticMethodInfo(info, "org/x/A", "share", "(Ljava/lang/String;)V"));
    java::callStaticVoidMethod(info, "pic.png");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, "pic.png");
    auto java = events("java");
    // Three events for three lookups and one call: the last one says both that the method was
    // found and which argument it was given.
    ASSERT_EQ(java.size(), 3u);
    EXPECT_EQ(java[0]["found"], false);
    EXPECT_EQ(java[2]["found"], true);
    EXPECT_EQ(java[2]["arg"], "pic.png");
    // The registered function refers to `calls` and `got`, which end with this test, so it must
    // not stay registered.
    java::clearStaticMethods();
}

TEST_F(Services, AudioIsTracedForwardedAndMissingFilesPlayAsSilence) {
    std::string dir = freshDirectory("audio");
    // One byte is enough, since the recording device only notes what it is asked to play.
    std::ofstream(dir + "/tap.mp3") << "x";
    files::setAssetDirectory(dir);
    RecordingAudioDevice device;
    auto& audio = AudioEngine::getInstance();
    audio.setDevice(&device);
    unsigned a = audio.playEffect("tap.mp3");
    // The missing file still gets an id of its own, so callers need no special case for it.
    unsigned b = audio.playEffect("missing.mp3", true);
    audio.stopEffect(a);
    audio.setEffectsVolume(0);
    // The device is a local variable and the audio engine is not, so the engine must let go of it
    // here.
    audio.setDevice(nullptr);
    audio.reset();
    EXPECT_NE(a, b);
    // Only the file that exists reached the device, though both calls were traced as effects.
    ASSERT_EQ(device.effects.size(), 1u);
    EXPECT_TRUE(device.effects[0].stopped);
    EXPECT_EQ(events("effect").size(), 2u);
    EXPECT_EQ(events("effect")[1]["loop"], true);
    ASSERT_EQ(events("missing-asset").size(), 1u);
    EXPECT_EQ(events("missing-asset")[0]["file"], "missing.mp3");
    EXPECT_EQ(events("volume")[0]["channel"], "effects");
}

TEST_F(Services, TheHeadlessRecorderKeepsWhatStillPlaysAndTheLatestOthersOnly) {
    RecordingAudioDevice device;
    device.playEffect(1, "music box.mp3", true, 1, 0, 1);
    // These 9998 sounds do not loop, so all but the latest can be dropped. The loop started first
    // is kept on top of the limit, hence the one extra below.
    for (unsigned id = 2; id < 10000; ++id) device.playEffect(id, "tap.mp3", false, 1, 0, 1);
    ASSERT_LE(device.effects.size(), RecordingAudioDevice::kKeptEffects + 1);
    EXPECT_EQ(device.effects.front().id, 1u) << "a loop still playing is kept";
    EXPECT_EQ(device.effects.back().id, 9999u);
    device.stopEffect(9999);
    EXPECT_TRUE(device.effects.back().stopped);
}

TEST_F(Services, AssetNamesCannotLeaveTheAssetDirectory) {
    files::setAssetDirectory("pack");
    EXPECT_EQ(files::fullPathForFilename("tap button.mp3"), "pack/tap button.mp3");
    // A name that climbs out with ".." is refused, and so is an absolute path.
    EXPECT_EQ(files::fullPathForFilename("../secret"), "");
    EXPECT_EQ(files::fullPathForFilename("/etc/passwd"), "");
}

TEST_F(Services, TheSharedRandomSourceReplaysFromASeed) {
    seedRandom(7);
    int a[5];
    for (int& v : a) v = randomInt(1, 3);
    // Integers and reals draw from one sequence, so a replay has to repeat the same calls in the
    // same order.
    float r = randomReal(2.2f, 3.2f);
    seedRandom(7);
    for (int v : a) EXPECT_EQ(randomInt(1, 3), v);
    EXPECT_EQ(randomReal(2.2f, 3.2f), r);
    EXPECT_GE(r, 2.2f);
    EXPECT_LT(r, 3.2f);
}

TEST_F(Services, LogLinesAreFormattedAndTraced) {
    log("%d akdldkad", 2);
    androidLog(LogPriority::Debug, "main", "hook %s", "x");
    EXPECT_EQ(events("log")[0]["text"], "2 akdldkad");
    EXPECT_EQ(events("android-log")[0]["tag"], "main");
    // 0.25 is exact in binary and lies midway between 0.2 and 0.3; the tie goes to the even digit.
    EXPECT_EQ(format("%.1f", 0.25), "0.2");
}
