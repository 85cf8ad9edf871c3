/*
 * Steps ParticleSystem emitters through Director frames and compares live counts, draw lists,
 * trace events, log lines and pixels with values worked out by hand. A typical test writes a plist
 * into the temporary assets, creates an emitter from it, adds it to the running scene, advances
 * with frames() and reads drawn(). A frame lasts 1/60 s, so frames(60) is one second. The
 * fixture's renderer serves the draw list tests, while tests that judge pixels install a
 * SoftwareRenderer of their own for their duration.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/backends/software/software_renderer.h"
#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/trace.h"
#include "tests/engine/particles/particle_test_support.h"
#include "tests/support/tiff_bytes.h"

namespace engine {
namespace {

using namespace engine::testing;

// One texture 16 x 8 points; particles start 32 wide, stand still, live 1 s, 30 per second
// for 1 s: a burst of 30.
PlistKeys burst() {
    // The base definition that most tests adjust through with(). It writes no emissionRate, so the
    // rate follows from maxParticles over lifespan: 30 / 1 = 30 per second. A finish size of -1
    // keeps the start size, and the blend pair (770, 1) is the additive one.
    return {
        {"maxParticles", integer(30)},        {"duration", real(1)},
        {"particleLifespan", real(1)},        {"particleLifespanVariance", real(0)},
        {"emitterType", integer(0)},          {"angle", real(90)},
        {"angleVariance", real(0)},           {"speed", real(0)},
        {"speedVariance", real(0)},           {"startParticleSize", real(32)},
        {"finishParticleSize", real(-1)},     {"startColorRed", real(1)},
        {"startColorGreen", real(1)},         {"startColorBlue", real(1)},
        {"startColorAlpha", real(1)},         {"finishColorRed", real(1)},
        {"finishColorGreen", real(1)},        {"finishColorBlue", real(1)},
        {"finishColorAlpha", real(1)},        {"blendFuncSource", integer(770)},
        {"blendFuncDestination", integer(1)}, {"textureFileName", str("spark.png")},
    };
}

Vec2 centreOf(const DrawItem& item) {
    // Sends the texture's middle through the transform, (8, 4) for the 16 x 8 texture, so the
    // result is the particle's position whatever its rotation or scale.
    return item.transform.apply({item.source.size.width / 2, item.source.size.height / 2});
}

// Drawn width in target points (the length of the texture's bottom edge).
float widthOf(const DrawItem& item) {
    // Measuring between two transformed corners makes the result independent of rotation and
    // position. For the 16-unit texture on a 32-point particle it gives 32.
    Vec2 a = item.transform.apply({0, 0}), b = item.transform.apply({item.source.size.width, 0});
    return a.distance(b);
}

// Gives each test a running scene, a recording trace sink and a spark.png of 16 x 8. The events
// vector is filled by the sink and is not cleared between the cases of a test, so counts and
// indexes taken from it run from the start of the test.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        // The sink captures this, so it must be removed in TearDown before the fixture and its
        // events vector are destroyed.
        trace::setSink([this](const trace::Event& e) { events.push_back(e); });
        Director::getInstance().setRenderer(&renderer);
        Director::getInstance().runWithScene(Scene::create());
        assets.write("spark.png", makePng(16, 8));
    }
    void TearDown() override {
        // The Director is reset while the renderer and the sink are still installed; they are
        // detached only afterwards.
        Director::getInstance().reset();
        Director::getInstance().setRenderer(nullptr);
        trace::setSink(nullptr);
        setLogToStderr(true);
    }

    Scene* scene() { return Director::getInstance().getRunningScene(); }
    static Size win() { return Director::getInstance().getWinSize(); }

    // Writes `keys` as `name` and adds an emitter of it to `parent` (the scene by default).
    ParticleSystem* add(const std::string& name, const PlistKeys& keys, Vec2 at = {},
                        Node* parent = nullptr) {
        // at is a plain Vec2, so it reaches addFile as a set optional. Leaving it out therefore
        // places the emitter at (0, 0) and overrides any position the file gives; call addFile
        // with nullopt to keep the file's own.
        assets.write(name, plist(keys));
        return addFile(name, at, parent);
    }
    // An empty at leaves the emitter where its file puts it. The parent takes ownership through
    // the moved pointer, so the raw pointer returned here may be used only while the node stays
    // attached.
    ParticleSystem* addFile(const std::string& name, std::optional<Vec2> at = {}, Node* parent = nullptr) {
        auto ps = ParticleSystem::create(name);
        if (at) ps->setPosition(*at);
        return (parent ? parent : scene())->addChild(std::move(ps));
    }

    // Steps the whole Director, so all emitters in the scene age together. Tests that compare two
    // emitters rely on this.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance().stepFrame();
    }
    static DrawList drawn(Node* node) { return Director::getInstance().drawListFor(node); }

    std::vector<trace::Event> eventsOf(const std::string& type) const {
        std::vector<trace::Event> out;
        for (const auto& e : events)
            if (e["type"] == type) out.push_back(e);
        return out;
    }
    // Adds each comparison as 0 or 1, so it counts lines and not occurrences. The name is matched
    // as a substring: a file name contained in another one used by the same test would be counted
    // for both.
    int logLinesNaming(const std::string& file) const {
        int n = 0;
        for (const auto& e : eventsOf("log"))
            n += e["text"].get<std::string>().find(file) != std::string::npos;
        return n;
    }

    TempAssets assets;
    SizeRenderer renderer;
    std::vector<trace::Event> events;
};

TEST_F(ParticleSystemTest, aGravityBurstEmitsAboutMaxParticlesAndStopsEmittingAfterItsDuration) {
    ParticleSystem* ps = add("burst.plist", burst());
    int peak = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        peak = std::max(peak, ps->getParticleCount());
    }
    // The first particle reaches the end of its one-second life about when the last one is born,
    // so the peak may be one short of 30.
    EXPECT_GE(peak, 29);
    EXPECT_LE(peak, 30);
    EXPECT_EQ(int(drawn(ps).size()), ps->getParticleCount());
    EXPECT_FALSE(ps->isActive()) << "one second of emission has passed";
    // The two events are the start and the stop that follows when the duration runs out; no call
    // to stopSystem() is needed for the second.
    ASSERT_EQ(eventsOf("particle").size(), 2u);
    EXPECT_EQ(eventsOf("particle")[1]["op"], "stop");

    // The last particle is born near the end of the first second. Sixty frames cover its life and
    // one more covers the frame boundary.
    frames(61);  // every particle lives one second
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_TRUE(drawn(ps).empty());
}

TEST_F(ParticleSystemTest, aZeroLifespanEmitsTheWholeBudgetInTheFirstFrame) {
    // No emissionRate: a lifespan of 0 makes the rate infinite. The negative variance still
    // spreads lives over [0, 2] s, so about half the burst outlives the first frame.
    ParticleSystem* ps = add("instant.plist", with(burst(), {{"maxParticles", integer(40)},
                                                             {"duration", real(0)},
                                                             {"particleLifespan", real(0)},
                                                             {"particleLifespanVariance", real(-2)}}));
    frames(1);
    // Lives vary around 0 by up to 2 s, and a life that comes out at or below zero ends at once.
    // That leaves about 20 of the 40, and the bounds of 10 and 30 allow for chance.
    int first = ps->getParticleCount();
    EXPECT_GE(first, 10);
    EXPECT_LE(first, 30);
    EXPECT_FALSE(ps->isActive());
    int previous = first;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        ASSERT_LE(ps->getParticleCount(), previous) << "nothing is emitted after the burst";
        previous = ps->getParticleCount();
    }
    // Lives reach up to 2 s, so after one more second some particles are expected to be alive
    // still; the check asks only that the number has dropped.
    EXPECT_LT(previous, first);
}

TEST_F(ParticleSystemTest, numbersWrittenAsIntegerOrRealLoadTheSame) {
    // Together the two sets swap the written type of many keys: this one turns burst()'s integers
    // into reals, the next turns reals into integers. Both use speed 40, because at burst()'s
    // speed of 0 a misread angle would not move any particle and would go unnoticed.
    PlistKeys reals = with(burst(), {{"maxParticles", real(30)},
                                     {"emitterType", real(0)},
                                     {"speed", real(40)},
                                     {"blendFuncSource", real(770)},
                                     {"blendFuncDestination", real(1)}});
    PlistKeys integers = with(burst(), {{"duration", integer(1)},
                                        {"particleLifespan", integer(1)},
                                        {"angle", integer(90)},
                                        {"speed", integer(40)},
                                        {"startParticleSize", integer(32)},
                                        {"finishParticleSize", integer(-1)}});
    ParticleSystem* a = add("reals.plist", reals);
    ParticleSystem* b = add("integers.plist", integers);
    frames(20);
    DrawList da = drawn(a), db = drawn(b);
    ASSERT_FALSE(da.empty());
    EXPECT_EQ(da, db);
}

TEST_F(ParticleSystemTest, negativeVariancesSpreadValuesLikePositiveOnes) {
    PlistKeys spread = {{"startParticleSizeVariance", real(8)},
                        {"angleVariance", real(45)},
                        {"speed", real(50)},
                        {"speedVariance", real(20)}};
    PlistKeys negative = {{"startParticleSizeVariance", real(-8)},
                          {"angleVariance", real(-45)},
                          {"speed", real(50)},
                          {"speedVariance", real(-20)}};
    ParticleSystem* a = add("positive.plist", with(burst(), spread));
    ParticleSystem* b = add("negative.plist", with(burst(), negative));
    frames(30);
    DrawList da = drawn(a), db = drawn(b);
    // Equality item by item holds only if a variance counts by its magnitude and both emitters
    // draw the same random sequence. A sign that survived would mirror each offset, for example 35
    // points would become 29.
    EXPECT_EQ(da, db);
    // The extremes start reversed, so an empty draw list gives a hugely negative spread and fails
    // the last check instead of passing unseen.
    float lo = 1e9f, hi = 0;
    for (const DrawItem& item : db) {
        lo = std::min(lo, widthOf(item));
        hi = std::max(hi, widthOf(item));
    }
    // The start size is 32 with a variance of 8, which gives the range 24 to 40. The small margin
    // absorbs float rounding.
    EXPECT_GE(lo, 24 - 1e-3);
    EXPECT_LE(hi, 40 + 1e-3);
    EXPECT_GT(hi - lo, 4) << "sizes are spread, not all the start size";
}

TEST_F(ParticleSystemTest, gravityModeParticlesLeaveAlongTheAngleAtTheirSpeedAndFallWithGravity) {
    // At 60 per second the single particle is born in the first frame. Its 3 s life outlasts the
    // test, and maxParticles 1 keeps a second one from joining it.
    ParticleSystem* ps = add("thrown.plist",
                             with(burst(), {{"maxParticles", integer(1)},
                                            {"emissionRate", real(60)},
                                            {"duration", real(-1)},
                                            {"particleLifespan", real(3)},
                                            {"angle", real(0)},
                                            {"speed", real(60)},
                                            {"gravityx", real(0)},
                                            {"gravityy", real(-120)}}),
                             {300, 500});
    frames(60);
    ASSERT_EQ(drawn(ps).size(), 1u);
    Vec2 at = centreOf(drawn(ps)[0]) - Vec2{300, 500};
    float t = 60 / 60.0f;
    // After one second the particle should be 60 points to the right and 0.5 * 120 * 1 = 60 points
    // down. The tolerances leave room for motion that is advanced in steps of a frame and not
    // solved exactly.
    EXPECT_NEAR(at.x, 60 * t, 1.5);
    EXPECT_NEAR(at.y, -0.5f * 120 * t * t, 2.0);
}

TEST_F(ParticleSystemTest, radiusModeParticlesCircleFromMaxRadiusTowardsMinRadius) {
    // Ten particles born at once at angle 0, 100 points out, closing in at 50 points per
    // second while turning 90 degrees per second counter-clockwise.
    PlistKeys radius = {
        {"maxParticles", integer(10)}, {"emissionRate", real(600)},     {"duration", real(-1)},
        {"particleLifespan", real(2)}, {"emitterType", integer(1)},     {"angle", real(0)},
        {"maxRadius", real(100)},      {"maxRadiusVariance", real(0)},  {"minRadius", real(0)},
        {"rotatePerSecond", real(90)}, {"startParticleSize", real(16)}, {"textureFileName", str("spark.png")},
    };
    ParticleSystem* ps = add("radius.plist", radius, {300, 500});
    // At 600 per second one frame emits 600 / 60 = 10 particles, the full budget, so all ten share
    // one age and must lie at one point.
    frames(60);
    DrawList items = drawn(ps);
    ASSERT_EQ(items.size(), 10u);
    for (const DrawItem& item : items) {
        Vec2 at = centreOf(item) - Vec2{300, 500};
        // The radius shrinks from 100 to 0 over 2 s, so it is 50 after one second. By then the
        // angle has turned from 0 to 90 degrees, which puts the particle at (0, 50), straight
        // above the emitter.
        EXPECT_NEAR(at.x, 0, 0.5);
        EXPECT_NEAR(at.y, 50, 0.5);
    }
}

TEST_F(ParticleSystemTest, eachParticleDrawsTheTextureCentredScaledTintedAndBlendedAsTheFileSays) {
    // The parent has a position, a scale and an opacity of its own, so the expected values below
    // show that all three carry over to the particles.
    Node* parent = scene()->addChild(std::make_unique<Node>());
    parent->setPosition(10, 20);
    parent->setScale(2);
    parent->setOpacity(128);
    ParticleSystem* ps = add("look.plist",
                             with(burst(), {{"maxParticles", integer(1)},
                                            {"emissionRate", real(60)},
                                            {"startColorRed", real(1)},
                                            {"startColorGreen", real(0.5)},
                                            {"startColorBlue", real(0)},
                                            {"startColorAlpha", real(0.8)},
                                            {"finishColorRed", real(1)},
                                            {"finishColorGreen", real(0.5)},
                                            {"finishColorBlue", real(0)},
                                            {"finishColorAlpha", real(0.8)},
                                            {"rotationStart", real(90)},
                                            {"rotationEnd", real(90)}}),
                             {100, 50}, parent);
    frames(2);
    DrawList items = drawn(ps);
    ASSERT_EQ(items.size(), 1u);
    const DrawItem& item = items[0];
    EXPECT_EQ(item.kind, DrawItem::Kind::Image);
    EXPECT_EQ(item.image, "spark.png");
    EXPECT_EQ(item.source, Rect(0, 0, 16, 8));
    Vec2 centre = centreOf(item);
    // The parent's scale applies before its position: 10 + 2 * 100 = 210 and 20 + 2 * 50 = 120.
    // The particle has speed 0, so it stays on the emitter.
    EXPECT_NEAR(centre.x, 210, 1e-3);
    EXPECT_NEAR(centre.y, 120, 1e-3);
    // The right edge's middle: 8 texture units right of the centre, times 2 (32-point
    // particle), times 2 (parent scale), turned 90 degrees clockwise: straight down.
    Vec2 edge = item.transform.apply({16, 4}) - centre;
    EXPECT_NEAR(edge.x, 0, 1e-3);
    EXPECT_NEAR(edge.y, -32, 1e-3);
    // A colour of 0.5 becomes 0.5 * 255 = 127.5, rounded to 128. The parent's opacity of 128
    // multiplies only the alpha, giving 0.8 * 128 / 255, about 0.40, and leaves the tint
    // untouched.
    EXPECT_EQ(item.tint, (Color3B{255, 128, 0}));
    EXPECT_NEAR(item.opacity, 0.8 * 128 / 255.0, 1e-4);
    EXPECT_EQ(item.blend, BlendFunc::additive());
}

TEST_F(ParticleSystemTest, particlesReachTheirFinishSizeAndColourOverTheirLife) {
    struct Case {
        double finishSize, finishAlpha;
        float widthAtHalfLife, opacityAtHalfLife;
    };
    // The expected values are the midpoints between start and finish. In the last case the width
    // is (32 + 64) / 2 = 48 and the opacity (1 + 0.5) / 2 = 0.75.
    const Case cases[] = {
        {-1, 1, 32, 1},    // -1: the start size throughout
        {0, 0, 16, 0.5f},  // shrinks and fades out
        {64, 0.5, 48, 0.75f},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "finish size " << c.finishSize);
        ParticleSystem* ps = add("life" + std::to_string(n++) + ".plist",
                                 with(burst(), {{"maxParticles", integer(1)},
                                                {"emissionRate", real(60)},
                                                {"finishParticleSize", real(c.finishSize)},
                                                {"finishColorAlpha", real(c.finishAlpha)}}));
        frames(30);  // the particle, born in the first of these frames, is half a second old
        DrawList items = drawn(ps);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_NEAR(widthOf(items[0]), c.widthAtHalfLife, 0.01);
        EXPECT_NEAR(items[0].opacity, c.opacityAtHalfLife, 0.001);
        ps->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, anEmbeddedTextureStandsInWhenTheNamedFileIsMissing) {
    // The embedded picture is 12 x 6 while spark.png is 16 x 8, so the source rectangle of a drawn
    // item tells which of the two was used.
    const Bytes png = makePng(12, 6, 1, 0, 0);
    struct Case {
        const char* plistFile;
        Wrapper wrapper;
        const char* textureFile;
        const char* expectImage;  // empty: registered as the particle file's own texture
    };
    // The embedded picture is used when the named file is absent or the name is empty. In the last
    // case the named file exists and wins, so nothing is registered with the renderer.
    const Case cases[] = {
        {"gzip.plist", Wrapper::Gzip, "absent.png", ""},
        {"zlib.plist", Wrapper::Zlib, "absent.png", ""},
        {"bare.plist", Wrapper::Gzip, "", ""},
        {"present.plist", Wrapper::Gzip, "spark.png", "spark.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plistFile);
        // Forgets the registrations of the previous case, so the size checks below count this case
        // alone.
        renderer.registered.clear();
        ParticleSystem* ps =
            add(c.plistFile, with(burst(), {{"textureFileName", str(c.textureFile)},
                                            {"textureImageData", str(base64(compress(png, c.wrapper)))}}));
        frames(5);
        DrawList items = drawn(ps);
        ASSERT_FALSE(items.empty());
        if (*c.expectImage) {
            EXPECT_EQ(items[0].image, c.expectImage);
            EXPECT_EQ(items[0].source, Rect(0, 0, 16, 8));
            EXPECT_TRUE(renderer.registered.empty());
        } else {
            ASSERT_EQ(renderer.registered.size(), 1u);
            // The renderer receives the PNG bytes after base64 and compression have been undone,
            // together with a name. Drawn items then refer to the texture by that name.
            EXPECT_EQ(renderer.registered[0].second, png);
            EXPECT_EQ(items[0].image, renderer.registered[0].first);
            EXPECT_EQ(items[0].source, Rect(0, 0, 12, 6));
            // The next bursts from the file draw the texture decoded for the first.
            ParticleSystem* again = addFile(c.plistFile);
            frames(2);
            ASSERT_FALSE(drawn(again).empty());
            EXPECT_EQ(drawn(again)[0].image, items[0].image);
            EXPECT_EQ(renderer.registered.size(), 1u);
        }
    }
    // A file rewritten with another embedded texture is decoded again.
    const Bytes wider = makePng(20, 6, 0, 1, 0);
    // The file name is the one used by the first case. A lookup by name alone would return the 12
    // x 6 texture, so the new width of 20 proves that the changed content was noticed.
    renderer.registered.clear();
    ParticleSystem* rewritten =
        add("gzip.plist", with(burst(), {{"textureFileName", str("absent.png")},
                                         {"textureImageData", str(base64(compress(wider, Wrapper::Gzip)))}}));
    frames(2);
    ASSERT_EQ(renderer.registered.size(), 1u);
    EXPECT_EQ(renderer.registered[0].second, wider);
    ASSERT_FALSE(drawn(rewritten).empty());
    EXPECT_EQ(drawn(rewritten)[0].source, Rect(0, 0, 20, 6));
    EXPECT_TRUE(eventsOf("missing-asset").empty()) << "the embedded texture is not a missing asset";
}

TEST_F(ParticleSystemTest, aRefusedFileIsLoggedOnceByNameAndGivesAnEmitterFinishedFromTheStart) {
    struct Case {
        const char* file;
        std::optional<std::string> content;  // nullopt: the file does not exist
        const char* says;                    // what the line naming the file says
    };
    // The cases move from the file as a whole to its details: absent, not XML, a different kind of
    // plist, no usable texture, nothing to emit, too large. In notimage.plist the 64 equal bytes
    // decompress correctly, so the refusal comes from the picture check and not from an earlier
    // step.
    const Case cases[] = {
        {"missing.plist", std::nullopt, "missing asset"},
        {"badxml.plist", "<plist><dict><key>maxParticles</key><real>5</dict></plist>", "bad XML"},
        {"empty.plist", "", "bad XML"},
        {"sheet.plist",
         plist({{"frames",
                 "<dict><key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict></dict>"},
                {"metadata", "<dict><key>format</key><integer>2</integer></dict>"}}),
         "a sprite sheet (frames and metadata), not a particle definition"},
        {"notexture.plist", plist(with(burst(), {{"textureFileName", str("nothere.png")}})),
         "texture \"nothere.png\" not found"},
        {"badtexture.plist", plist(with(burst(), {{"textureFileName", str("garbage.png")}})),
         "texture \"garbage.png\" is neither a readable PNG nor TIFF"},
        {"badimage.plist",
         plist(
             with(burst(), {{"textureFileName", str("nothere2.png")}, {"textureImageData", str("H4sI!!")}})),
         "not valid base64"},
        {"notimage.plist",
         plist(with(burst(), {{"textureFileName", str("")},
                              {"textureImageData", str(base64(compress(Bytes(64, 7), Wrapper::Gzip)))}})),
         "the embedded texture is neither PNG nor TIFF"},
        {"nothing.plist", plist(with(burst(), {{"maxParticles", integer(0)}})), "nothing to emit"},
        // A valid file padded past the cap is not read at all.
        {"oversized.plist", plist(burst()) + std::string(particles::kMaxFileBytes, ' '),
         "larger than the 16 MB a particle file may have; not read"},
    };
    // This file has to exist, so that badtexture.plist fails when the picture is decoded and not
    // because the name cannot be found.
    assets.write("garbage.png", std::string("not an image"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.content) assets.write(c.file, *c.content);
        ParticleSystem* ps = addFile(c.file);
        ParticleSystem* again = addFile(c.file);  // the same file twice: still one line
        ASSERT_NE(ps, nullptr);
        EXPECT_FALSE(ps->isActive()) << "finished from the start";
        frames(10);
        // A refused emitter must accept the same calls as a working one. Frames run both before
        // and after the reset, so a late start would show in the counts below.
        ps->stopSystem();
        ps->resetSystem();
        EXPECT_FALSE(ps->isActive()) << "a reset does not bring it to life";
        frames(10);
        EXPECT_EQ(ps->getParticleCount(), 0);
        EXPECT_TRUE(drawn(ps).empty());
        EXPECT_TRUE(drawn(again).empty());
        ASSERT_EQ(logLinesNaming(c.file), 1);
        // The count above has established that one line names the file; this loop finds it and
        // checks the reason it gives.
        for (const auto& e : eventsOf("log")) {
            const std::string text = e["text"];
            if (text.find(c.file) != std::string::npos) {
                EXPECT_NE(text.find(c.says), std::string::npos) << text;
            }
        }
    }
    // Holds although stopSystem() and resetSystem() were called on one emitter of each case:
    // without a playable burst they leave no event.
    EXPECT_TRUE(eventsOf("particle").empty()) << "no burst plays from a refused file";
    // Events follow the order of the cases. garbage.png is reported too, although it exists,
    // because it cannot be decoded. nothere2.png is not: its case fails on the embedded data.
    ASSERT_EQ(eventsOf("missing-asset").size(), 3u);
    EXPECT_EQ(eventsOf("missing-asset")[0]["file"], "missing.plist");
    EXPECT_EQ(eventsOf("missing-asset")[1]["file"], "nothere.png");
    EXPECT_EQ(eventsOf("missing-asset")[2]["file"], "garbage.png");
}

TEST_F(ParticleSystemTest, stopLetsLiveParticlesFinishAndResetClearsThemAndEmitsAgainTracedAtTheEmitter) {
    Node* parent = scene()->addChild(std::make_unique<Node>());
    parent->setPosition(10, 20);
    // Endless, 60 a second, each living half a second; the file places the emitter at (5, 6).
    PlistKeys endless = with(burst(), {{"duration", real(-1)},
                                       {"particleLifespan", real(0.5)},
                                       {"emissionRate", real(60)},
                                       {"sourcePositionx", real(5)},
                                       {"sourcePositiony", real(6)}});
    assets.write("endless.plist", plist(endless));
    ParticleSystem* ps = addFile("endless.plist", std::nullopt, parent);
    EXPECT_EQ(ps->getPosition(), Vec2(5, 6));
    // Forty frames are longer than the half-second life, so the emitter has settled at 60 * 0.5 =
    // 30 live particles, which the lower bound of 29 below relies on.
    frames(40);
    // Moving the emitter before stopping it lets the trace show that a stop is recorded at the
    // current position, (100 + 10, 100 + 20).
    ps->setPosition(100, 100);
    ps->stopSystem();
    ps->stopSystem();  // already stopped: no second event
    EXPECT_FALSE(ps->isActive());
    int live = ps->getParticleCount();
    EXPECT_GE(live, 29);
    // Five frames are 1/12 s, so only the oldest few particles have died. With the next 30 frames
    // the time since the stop exceeds the half-second life, and none can remain.
    frames(5);
    EXPECT_GT(ps->getParticleCount(), 0);
    EXPECT_LT(ps->getParticleCount(), live) << "no new particles replace the ones that die";
    frames(30);
    EXPECT_EQ(ps->getParticleCount(), 0);

    ps->setPosition(200, 300);
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    frames(1);
    EXPECT_EQ(ps->getParticleCount(), 1);
    // This reset is followed by a move and only then by a frame, which separates the place of the
    // call from the place where the burst plays.
    ps->resetSystem();
    EXPECT_EQ(ps->getParticleCount(), 0) << "a reset clears live particles";
    ps->setPosition(400, 400);  // moved before its next frame: the burst plays here
    frames(1);

    auto ev = eventsOf("particle");
    // The repeated stop adds nothing, which leaves start, stop and two resets. A reset is recorded
    // on the frame after the call: the second was requested at (200, 300) but appears at (400 +
    // 10, 400 + 20).
    ASSERT_EQ(ev.size(), 4u);
    // The start is traced where the first frame found it: (5, 6) in a parent at (10, 20).
    const struct {
        const char* op;
        float x, y;
    } expected[] = {{"start", 15, 26}, {"stop", 110, 120}, {"reset", 210, 320}, {"reset", 410, 420}};
    for (size_t i = 0; i < ev.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ev[i]["file"], "endless.plist");
        EXPECT_EQ(ev[i]["op"], expected[i].op);
        EXPECT_FLOAT_EQ(ev[i]["x"].get<float>(), expected[i].x);
        EXPECT_FLOAT_EQ(ev[i]["y"].get<float>(), expected[i].y);
    }
}

TEST_F(ParticleSystemTest, anEmitterStoppedAtCreationEmitsNothingUntilReset) {
    assets.write("burst.plist", plist(burst()));
    auto created = ParticleSystem::create("burst.plist");
    // The stop comes before the emitter has a parent or has run a frame. Joining the scene
    // afterwards must not start it; only resetSystem() does.
    created->stopSystem();
    ParticleSystem* ps = scene()->addChild(std::move(created));
    frames(30);
    EXPECT_EQ(ps->getParticleCount(), 0);
    ps->resetSystem();
    frames(30);
    EXPECT_GT(ps->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, aResetReplaysTheFirstBurstExactly) {
    PlistKeys spread =
        with(burst(), {{"speed", real(80)}, {"speedVariance", real(40)}, {"angleVariance", real(60)}});
    ParticleSystem* ps = add("replay.plist", spread, {200, 200});
    frames(25);
    DrawList first = drawn(ps);
    frames(40);
    // After 65 frames emission has ended, yet particles from the last part of the first second are
    // still alive. The reset has to clear them and restart both the emission clock and the random
    // sequence, or the list 25 frames later would differ from the first.
    ps->resetSystem();
    frames(25);
    EXPECT_EQ(drawn(ps), first);
}

TEST_F(ParticleSystemTest, theSameStepsGiveTheSameDrawListsAndLeaveTheSharedRandomEngineAlone) {
    seedRandom(7);
    // The first number the shared engine gives for seed 7. The test seeds with 7 again before the
    // first run, so the same number must come out afterwards unless something drew from the engine
    // in between.
    const auto expectedShared = randomEngine()();
    PlistKeys spread = with(burst(), {{"speed", real(80)},
                                      {"speedVariance", real(40)},
                                      {"angleVariance", real(180)},
                                      {"startParticleSizeVariance", real(10)},
                                      {"radialAcceleration", real(30)},
                                      {"tangentialAcceleration", real(-20)}});
    assets.write("spread.plist", plist(spread));
    // Plays the burst from its beginning and samples it at 20, 40 and 60 frames. The emitter is
    // removed at the end, so each run has the scene to itself.
    auto run = [&] {
        std::vector<DrawList> lists;
        ParticleSystem* ps = addFile("spread.plist", Vec2{300, 400});
        for (int i = 0; i < 3; ++i) {
            frames(20);
            lists.push_back(drawn(ps));
        }
        ps->removeFromParent();
        return lists;
    };
    seedRandom(7);
    auto first = run();
    EXPECT_EQ(randomEngine()(), expectedShared) << "particles drew from the shared engine";
    seedRandom(99);  // the game's own draws differ; the particles must not
    auto second = run();
    // Guards the comparison that follows, since two runs that drew nothing would also be equal.
    ASSERT_FALSE(first[0].empty());
    EXPECT_EQ(first, second);
}

// A 4 x 4 picture, top half red and bottom half blue, opaque.
std::vector<uint32_t> redOverBlue() {
    std::vector<uint32_t> px(16);
    // Pixels are stored row by row from the top with alpha in the highest byte, so indexes 0 to 7
    // are the two upper rows.
    for (int i = 0; i < 16; ++i) px[size_t(i)] = i < 8 ? 0xffff0000u : 0xff0000ffu;
    return px;
}

TEST_F(ParticleSystemTest, texturesInTiffOrPngEmbeddedOrNamedDrawUprightUnlessTheFileSaysTheyAreFlipped) {
    // Orientation is judged here by the colours that end up on a canvas, which needs a renderer
    // that really rasterises.
    SoftwareRenderer pixels(1);
    Director::getInstance().setRenderer(&pixels);
    const Bytes tiff = makeTiff(4, 4, redOverBlue(), {TiffLayout::Alpha::Straight, COMPRESSION_LZW});
    assets.write("texture.tif", tiff);
    struct Case {
        const char* file;
        PlistKeys keys;
        bool upsideDown;
    };
    // The last two cases both carry a yCoordFlipped of -1. It turns the embedded picture over but
    // has no effect on a texture loaded by name.
    const Case cases[] = {
        {"named-tiff.plist", {{"textureFileName", str("texture.tif")}}, false},
        {"embedded-tiff-gzip.plist",
         {{"textureFileName", str("gone.png")},
          {"textureImageData", str(base64(compress(tiff, Wrapper::Gzip)))}},
         false},
        {"embedded-tiff-zlib.plist",
         {{"textureFileName", str("")}, {"textureImageData", str(base64(compress(tiff, Wrapper::Zlib)))}},
         false},
        {"embedded-tiff-flipped.plist",
         {{"textureFileName", str("")},
          {"textureImageData", str(base64(compress(tiff, Wrapper::Gzip)))},
          {"yCoordFlipped", integer(-1)}},
         true},
        {"named-tiff-flag-ignored.plist",
         {{"textureFileName", str("texture.tif")}, {"yCoordFlipped", real(-1)}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // One still particle 40 points wide, normal blending, at (50, 50).
        ParticleSystem* ps =
            add(c.file,
                with(with(burst(), {{"maxParticles", integer(1)},
                                    {"emissionRate", real(60)},
                                    {"startParticleSize", integer(40)},
                                    {"blendFuncSource", integer(gl::SRC_ALPHA)},
                                    {"blendFuncDestination", integer(gl::ONE_MINUS_SRC_ALPHA)}}),
                     c.keys),
                {50, 50});
        frames(2);
        Canvas canvas(100, 100, Canvas::argb(255, 0, 0, 0));
        pixels.draw(drawn(ps), canvas);
        // The particle is centred at row 50 and spans rows 30 to 70, so row 40 samples its upper
        // half and row 60 its lower. Opaque pixels with normal blending replace the background,
        // which allows an exact comparison.
        const uint32_t top = canvas.at(50, 40), bottom = canvas.at(50, 60);  // rows from the top
        EXPECT_EQ(top, c.upsideDown ? 0xff0000ffu : 0xffff0000u);
        EXPECT_EQ(bottom, c.upsideDown ? 0xffff0000u : 0xff0000ffu);
        ps->removeFromParent();
    }
    EXPECT_TRUE(eventsOf("missing-asset").empty());
    EXPECT_TRUE(eventsOf("log").empty());
    // The local renderer is destroyed when the test returns, so the Director gets the fixture's
    // renderer back first.
    Director::getInstance().setRenderer(&renderer);
}

TEST_F(ParticleSystemTest, aDamagedEmbeddedTiffIsRefusedWithLibtiffsReason) {
    SoftwareRenderer pixels(1);
    Director::getInstance().setRenderer(&pixels);
    Bytes tiff = makeTiff(4, 4, redOverBlue());
    // Twenty bytes keep the 8-byte TIFF header, so the data is still recognised as TIFF, but the
    // image itself is cut off and decoding has to fail.
    tiff.resize(20);
    ParticleSystem* ps =
        add("damaged-tiff.plist",
            with(burst(), {{"textureFileName", str("")},
                           {"textureImageData", str(base64(compress(tiff, Wrapper::Gzip)))}}));
    EXPECT_FALSE(ps->isActive());
    ASSERT_EQ(eventsOf("log").size(), 1u);
    const std::string text = eventsOf("log")[0]["text"];
    EXPECT_NE(text.find("\"damaged-tiff.plist\": the embedded texture is TIFF and could not be decoded: "),
              std::string::npos)
        << text;
    // "decoded: " is nine characters long, so this asks for at least two more characters after it
    // without fixing the library's wording.
    EXPECT_GT(text.size(), text.find("decoded: ") + 10) << "libtiff's reason follows";
    Director::getInstance().setRenderer(&renderer);
}

TEST_F(ParticleSystemTest,
       particlesCarryTheFilesBlendPairOnTheirStraightColourAndAnUndrawablePairIsNamedOnce) {
    using namespace gl;
    // The file's two values as written (an integer, a real or anything else), the pair drawn
    // and whether a line says it cannot be.
    struct Case {
        const char* file;
        std::string src, dst;
        BlendFunc expected;
        bool logged = false;
        PlistKeys more = {};
    };
    // A pair that cannot be drawn falls back to additive if the file sets blendAdditive and to
    // normal blending if not, and both are logged. The empty string elements of unset.plist count
    // as written factors without a usable number, unlike the absent keys of flag.plist.
    const Case cases[] = {
        {"normal.plist", integer(SRC_ALPHA), real(ONE_MINUS_SRC_ALPHA), {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}},
        {"premultiplied.plist", integer(ONE), integer(ONE_MINUS_SRC_ALPHA), {ONE, ONE_MINUS_SRC_ALPHA}},
        {"additive.plist", integer(SRC_ALPHA), integer(ONE), {SRC_ALPHA, ONE}},
        {"oneone.plist", real(ONE), integer(ONE), {ONE, ONE}},
        {"dstalpha.plist", integer(ONE_MINUS_DST_ALPHA), integer(ONE), {ONE_MINUS_DST_ALPHA, ONE}},
        {"multiply.plist", integer(DST_COLOR), integer(ZERO), {DST_COLOR, ZERO}},
        // blendAdditive stands for (SRC_ALPHA, ONE) only where the file writes no factor.
        {"flag.plist", "", "", {SRC_ALPHA, ONE}, false, {{"blendAdditive", "<true/>"}}},
        {"flag-and-pair.plist",
         integer(ONE),
         integer(ONE_MINUS_SRC_ALPHA),
         {ONE, ONE_MINUS_SRC_ALPHA},
         false,
         {{"blendAdditive", integer(1)}}},
        {"flag-and-bad-pair.plist",
         integer(0x8001),
         integer(ONE),
         {SRC_ALPHA, ONE},
         true,
         {{"blendAdditive", integer(1)}}},
        {"unset.plist", "<string/>", "<string/>", {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}, true},
        {"constant.plist", integer(0x8001), integer(ONE), {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PlistKeys keys =
            with(with(burst(), {{"blendFuncSource", c.src}, {"blendFuncDestination", c.dst}}), c.more);
        // burst() supplies both factors, so leaving one out means erasing its key here. An empty
        // entry in the table marks that; "<string/>" is not empty and stays in the file.
        std::erase_if(keys, [](const auto& kv) { return kv.second.empty(); });  // a factor not written
        assets.write(c.file, plist(keys));
        ParticleSystem* ps = addFile(c.file);
        addFile(c.file);  // a second burst from the same file logs nothing more
        frames(3);
        DrawList items = drawn(ps);
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items[0].blend, c.expected);
        EXPECT_TRUE(items[0].straightBlend);
        EXPECT_EQ(logLinesNaming(c.file), c.logged ? 1 : 0);
    }
    // 32769 is the decimal form of 0x8001. Only constant.plist can produce this wording, since the
    // other file with that pair falls back to additive.
    bool named = false;
    for (const auto& e : eventsOf("log"))
        named |= e["text"].get<std::string>().find("(32769, 1) cannot be drawn; drawn as normal blending") !=
                 std::string::npos;
    EXPECT_TRUE(named) << "the line names the pair";
}

TEST_F(ParticleSystemTest, aDamagedFileIsClampedToHardLimitsAndAFrameDrawsOnlyABudgetOfItsParticles) {
    const Size win = Director::getInstance().getWinSize();
    const double windowArea = double(win.width) * win.height;
    // The expected limit on a particle's drawn size: twice the longer side of the window.
    const float longSide = 2 * std::max(win.width, win.height);
    PlistKeys huge = with(burst(), {{"maxParticles", integer(1000000)},
                                    {"emissionRate", real(1e9)},
                                    {"duration", real(-1)},
                                    {"particleLifespan", real(1e12)},
                                    {"startParticleSize", real(1e7)},
                                    {"finishParticleSize", real(5e6)}});
    ParticleSystem* ps = add("huge.plist", huge);
    addFile("huge.plist");
    // Drawn items and the window areas they cover (each at most one window).
    auto coverage = [&](const DrawList& items) {
        // The determinant of the transform times the texture's area gives the drawn area even for
        // rotated items. An item larger than the window counts as one window, so 16 huge particles
        // add up to 16 however large they are.
        double windows = 0;
        for (const DrawItem& item : items) {
            EXPECT_LE(widthOf(item), longSide + 0.01);
            const Affine& t = item.transform;
            const double area =
                std::fabs(t.a * t.d - t.b * t.c) * item.source.size.width * item.source.size.height;
            windows += std::min(area, windowArea) / windowArea;
        }
        return windows;
    };
    frames(3);
    // At the written rate the emitter reaches the cap within these three frames, so the live count
    // equals the limit exactly.
    EXPECT_EQ(ps->getParticleCount(), particles::kMaxParticles);
    DrawList items = drawn(ps);
    ASSERT_FALSE(items.empty());
    EXPECT_LE(coverage(items), particles::kScreensOfPixelsPerFrame + 1e-6);
    EXPECT_LE(items.size(), size_t(particles::kScreensOfPixelsPerFrame)) << "each covers the window";
    // This is 61 seconds, one more than the 60 s to which lifespans are clamped, so the particles
    // of the first frames have died and a full count means they were replaced.
    frames(60 * 61);
    EXPECT_EQ(ps->getParticleCount(), particles::kMaxParticles) << "the emitter replaces what dies";
    EXPECT_LE(coverage(drawn(ps)), particles::kScreensOfPixelsPerFrame + 1e-6);
    // One line for the limits, one for the frame's budget, however many frames and bursts.
    ASSERT_EQ(logLinesNaming("huge.plist"), 2);
    // The clamping line comes first because limits are applied when the file is loaded, while the
    // budget can be exceeded only once a frame is drawn.
    const std::string clamped = eventsOf("log")[0]["text"], budget = eventsOf("log")[1]["text"];
    EXPECT_NE(clamped.find("clamped"), std::string::npos) << clamped;
    EXPECT_NE(clamped.find("maxParticles 1000000 to 10000"), std::string::npos) << clamped;
    EXPECT_NE(clamped.find("lifespans to 60 s"), std::string::npos) << clamped;
    EXPECT_NE(budget.find("would cover more than 16 windows in a frame"), std::string::npos) << budget;

    // Small particles: only the count is limited, and all of them are drawn.
    ParticleSystem* many = add("many.plist", with(burst(), {{"maxParticles", integer(50000)},
                                                            {"emissionRate", real(1e9)},
                                                            {"startParticleSize", real(4)}}));
    frames(1);
    EXPECT_EQ(many->getParticleCount(), particles::kMaxParticles);
    // At 4 by 2 points each, 10000 particles cover at most 80000 square points, which stays within
    // the frame's budget, so none is left out.
    EXPECT_EQ(drawn(many).size(), size_t(particles::kMaxParticles));
    EXPECT_EQ(logLinesNaming("many.plist"), 1) << "the count's limit alone";
}

// The sum of the colour channels of every pixel.
double brightness(const Canvas& canvas) {
    double sum = 0;
    // Alpha is ignored, and black adds nothing, so on a black canvas the sum measures the light
    // the particles contributed.
    for (uint32_t p : canvas.pixels) sum += Canvas::redOf(p) + Canvas::greenOf(p) + Canvas::blueOf(p);
    return sum;
}

TEST_F(ParticleSystemTest, anEditorsLargeAdditiveExplosionDrawsEveryParticleItEmits) {
    // 600 particles of about 163 points, additive, 0.3 s lives: about 100 alive at its peak, faint
    // enough that their light adds up without saturating.
    // The old load-time limit cut it to 52.
    SoftwareRenderer pixels(1);
    Director::getInstance().setRenderer(&pixels);
    assets.write("puff.png", makePng(64, 64, 1, 0.6, 0.2));
    // Emission lasts 0.05 s at 2000 per second, about 100 particles. A maxParticles of 600 is
    // therefore not reached, whereas 52 cuts the burst roughly in half.
    auto explosion = [&](int maxParticles) {
        return with(burst(), {{"maxParticles", integer(maxParticles)},
                              {"emissionRate", real(2000)},
                              {"duration", real(0.05)},
                              {"particleLifespan", real(0.3)},
                              {"particleLifespanVariance", real(0.05)},
                              {"angleVariance", real(180)},
                              {"speed", real(600)},
                              {"speedVariance", real(200)},
                              {"startParticleSize", real(163)},
                              {"startParticleSizeVariance", real(11)},
                              {"startColorAlpha", real(0.01)},
                              {"finishColorAlpha", real(0.01)},
                              {"textureFileName", str("puff.png")}});
    };
    const Vec2 middle{win().width / 2, win().height / 2};
    ParticleSystem* full = add("explosion.plist", explosion(600), middle);
    ParticleSystem* cut = add("explosion52.plist", explosion(52), middle);
    // Eight frames are about 0.13 s: emission ended at 0.05 s, and the shortest life is 0.3 - 0.05
    // = 0.25 s. Everything emitted is therefore still alive when it is counted.
    frames(8);
    EXPECT_GT(full->getParticleCount(), 90);
    EXPECT_EQ(cut->getParticleCount(), 52);
    const DrawList items = drawn(full);
    EXPECT_EQ(items.size(), size_t(full->getParticleCount())) << "every live particle is drawn";
    EXPECT_EQ(items[0].blend, BlendFunc::additive());
    EXPECT_EQ(logLinesNaming("explosion.plist"), 0) << "nothing clamped, nothing left out";

    auto picture = [&](ParticleSystem* ps) {
        Canvas canvas(int(win().width), int(win().height), Canvas::argb(255, 0, 0, 0));
        pixels.draw(drawn(ps), canvas);
        return canvas;
    };
    // About 100 particles against 52 should give nearly 1.9 times the light. The factor 1.5 leaves
    // room for overlap, rounding and light that falls outside the canvas.
    EXPECT_GT(brightness(picture(full)), 1.5 * brightness(picture(cut)));
    Director::getInstance().setRenderer(&renderer);
}

TEST_F(ParticleSystemTest, aFileWithBothBlendSettingsDrawsItsExplicitFactors) {
    // Clear particles of an orange colour: (ONE, ONE_MINUS_SRC_ALPHA) adds the colour, the
    // additive flag's (SRC_ALPHA, ONE) would add nothing.
    SoftwareRenderer pixels(1);
    Director::getInstance().setRenderer(&pixels);
    const PlistKeys glow = with(burst(), {{"maxParticles", integer(1)},
                                          {"emissionRate", real(60)},
                                          {"startParticleSize", real(40)},
                                          {"startColorRed", real(1)},
                                          {"startColorGreen", real(0.5)},
                                          {"startColorBlue", real(0)},
                                          {"startColorAlpha", real(0)},
                                          {"finishColorRed", real(1)},
                                          {"finishColorGreen", real(0.5)},
                                          {"finishColorBlue", real(0)},
                                          {"finishColorAlpha", real(0)},
                                          {"blendAdditive", integer(1)}});
    PlistKeys flagOnly = glow;
    // glow inherits both blendFunc keys from burst(); they are erased so that blendAdditive is the
    // only blend setting left in this file.
    std::erase_if(flagOnly, [](const auto& kv) { return kv.first.starts_with("blendFunc"); });
    struct Case {
        const char* file;
        PlistKeys keys;
        uint32_t centre;
    };
    // With alpha 0 and a source factor of ONE the colour arrives in full: 255, 0.5 * 255 rounded
    // to 128, and 0. A source factor of SRC_ALPHA multiplies it by 0 and the canvas stays black.
    const Case cases[] = {
        {"both.plist",
         with(glow, {{"blendFuncSource", integer(gl::ONE)},
                     {"blendFuncDestination", integer(gl::ONE_MINUS_SRC_ALPHA)}}),
         Canvas::argb(255, 255, 128, 0)},
        {"flag-only.plist", flagOnly, Canvas::argb(255, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ParticleSystem* ps = add(c.file, c.keys, {50, 50});
        frames(2);
        Canvas canvas(100, 100, Canvas::argb(255, 0, 0, 0));
        pixels.draw(drawn(ps), canvas);
        // The particle is 40 points wide and centred here, so this pixel lies well inside it and
        // is not affected by its edges.
        EXPECT_EQ(canvas.at(50, 50), c.centre);
        ps->removeFromParent();
    }
    Director::getInstance().setRenderer(&renderer);
}

}  // namespace
}  // namespace engine
