// The built asset pack holds every file the manifest lists, each a valid file of its type.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/assets/pack_files.h"

namespace {

using namespace asset_test;

// Gives what follows the last dot, so "a.b.png" is "png". A name without a dot gives an empty
// string. Case is kept, so "PNG" does not count as "png".
std::string extension(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(dot + 1);
}

// Filters the manifest, keeping its order. The result can be empty, and a loop over nothing
// passes, so the tests of decoding, sounds and particle files first assert that it is not.
std::vector<std::string> namesWithExtension(const std::string& ext) {
    std::vector<std::string> names;
    for (const auto& e : manifest()) {
        if (extension(e.name) == ext) names.push_back(e.name);
    }
    return names;
}

// Gives fewer than `count` bytes when the file is shorter, and zero when it cannot be opened,
// because gcount() tells how many the read delivered. Callers must check the size before they
// index.
std::vector<unsigned char> firstBytes(const std::string& name, size_t count) {
    std::ifstream in(packDir() / name, std::ios::binary);
    std::vector<unsigned char> bytes(count);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(count));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// The pictures held to 768 x 1024 with opaque corners. Any other png in the manifest must have
// transparent corners, so a new full-screen background has to be listed here too.
const std::set<std::string> kBackgrounds{"bg_main.png", "level_screen_bg.png", "Spa_BG_1.png",
                                         "makeup_bg.png", "dressup_bg.png"};

TEST(AssetPack, EveryManifestEntryIsANonEmptyFileOfAKindTheGameLoads) {
    ASSERT_FALSE(manifest().empty());
    for (const auto& e : manifest()) {
        const std::filesystem::path file = packDir() / e.name;
        EXPECT_TRUE(std::filesystem::is_regular_file(file))
            << e.name << " (manifest line " << e.line << ") is not in the pack";
        // file_size() throws for a missing file, so the size is asked for only once the file is
        // known to exist. The loop then goes on and reports the remaining entries as well.
        if (std::filesystem::is_regular_file(file)) {
            EXPECT_GT(std::filesystem::file_size(file), 0u) << e.name << " is empty";
        }
        const std::string ext = extension(e.name);
        EXPECT_TRUE(ext == "png" || ext == "mp3" || ext == "plist" || ext == "ttf")
            << e.name << " (manifest line " << e.line << ") is no picture, sound, particle file or font";
    }
}

TEST(AssetPack, EveryPictureDecodesAsAPng) {
    const auto pictures = namesWithExtension("png");
    ASSERT_FALSE(pictures.empty());
    for (const std::string& name : pictures) {
        const Surface s = loadPicture(name);
        // cairo returns an error surface rather than null for a file it cannot read, which lets
        // the message name the reason. The assertion stops here because such a surface has no size
        // worth checking.
        ASSERT_TRUE(ok(s)) << name << ": " << cairo_status_to_string(cairo_surface_status(s.get()));
        EXPECT_GT(width(s), 0) << name;
        EXPECT_GT(height(s), 0) << name;
    }
}

TEST(AssetPack, EverySoundStartsWithAnId3TagOrAnMpegFrame) {
    const auto sounds = namesWithExtension("mp3");
    ASSERT_FALSE(sounds.empty());
    for (const std::string& name : sounds) {
        const auto b = firstBytes(name, 3);
        ASSERT_EQ(b.size(), 3u) << name;
        const bool id3 = b[0] == 'I' && b[1] == 'D' && b[2] == '3';
        // An MPEG frame header opens with eleven set bits: the whole first byte and the top three
        // bits of the second. Bytes 0xff 0xfb pass, since 0xfb & 0xe0 is 0xe0.
        const bool frameSync = b[0] == 0xff && (b[1] & 0xe0) == 0xe0;
        EXPECT_TRUE(id3 || frameSync) << name << " does not start like an mp3 file";
    }
}

TEST(AssetPack, EveryParticleFileIsAParticleDefinitionWhoseTextureIsInThePack) {
    std::set<std::string> listed;
    for (const auto& e : manifest()) listed.insert(e.name);
    const auto files = namesWithExtension("plist");
    ASSERT_FALSE(files.empty());
    for (const std::string& name : files) {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_file((packDir() / name).c_str());
        ASSERT_TRUE(parsed) << name << ": " << parsed.description();
        const pugi::xml_node dict = doc.child("plist").child("dict");
        ASSERT_TRUE(dict) << name << " has no <plist><dict>";
        std::map<std::string, std::string> values;
        // A plist dict is a flat run of <key> elements, each followed by its value, so the value
        // is the very next sibling and next_sibling("key") steps over it. A repeated key keeps its
        // last value.
        for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
            values[key.text().get()] = key.next_sibling().text().get();
        }
        // Checked before the lookup below, because operator[] would insert an empty string for a
        // missing key and std::stoi throws on that.
        ASSERT_TRUE(values.contains("maxParticles")) << name;
        EXPECT_GT(std::stoi(values["maxParticles"]), 0) << name;
        const std::string texture = values["textureFileName"];
        EXPECT_TRUE(listed.contains(texture))
            << name << " names texture '" << texture << "', which is not in the manifest";
        // Being listed does not prove that the texture can be used, so it is also decoded from the
        // built pack.
        EXPECT_TRUE(ok(loadPicture(texture))) << name << ": texture '" << texture << "' does not load";
    }
}

TEST(AssetPack, TheFontIsATrueTypeFile) {
    const auto b = firstBytes("BD_Cartoon_Shout_0.ttf", 4);
    ASSERT_EQ(b.size(), 4u);
    // A TrueType file starts with version 1.0 (bytes 0, 1, 0, 0) or with the tag "true", of which
    // the first two letters are compared. A font collection, "ttcf", fails at its second letter.
    const bool trueType = (b[0] == 0 && b[1] == 1 && b[2] == 0 && b[3] == 0) || (b[0] == 't' && b[1] == 'r');
    EXPECT_TRUE(trueType) << "BD_Cartoon_Shout_0.ttf is not a TrueType font";
}

TEST(AssetPack, BackgroundsAreOpaqueAndFillTheDesignEveryOtherPictureHasTransparentCorners) {
    for (const std::string& name : namesWithExtension("png")) {
        const Surface s = loadPicture(name);
        ASSERT_TRUE(ok(s)) << name;
        const int w = width(s), h = height(s);
        // pixel() reports alpha 255 for a picture without an alpha channel, so such a png can pass
        // as a background but not as any other picture.
        const uint32_t corners[4] = {pixel(s, 0, 0), pixel(s, w - 1, 0), pixel(s, 0, h - 1),
                                     pixel(s, w - 1, h - 1)};
        if (kBackgrounds.contains(name)) {
            EXPECT_EQ(w, 768) << name;
            EXPECT_EQ(h, 1024) << name;
            for (uint32_t c : corners) EXPECT_EQ(alpha(c), 255) << name << " lets what is behind it show";
        } else {
            for (uint32_t c : corners) EXPECT_EQ(alpha(c), 0) << name << " has an opaque corner";
        }
    }
}

// The game stacks a strip's thumbnails by their heights and sizes the strip from the first. A
// picture may be wider than the card it shows (to centre the card on its panel).
TEST(AssetPack, TheThumbnailsOfOneStripShareOneSizeAboutAFingerAcross) {
    // Thirteen strips of ten names each: eight for makeup and five for dressing up.
    std::vector<std::vector<std::string>> strips;
    for (int c = 1; c <= 8; ++c) {
        strips.emplace_back();
        for (int n = 1; n <= 10; ++n)
            strips.back().push_back("Makeup_Thumb_" + std::to_string(c) + "_" + std::to_string(n) + ".png");
    }
    for (const char* kind : {"dress", "shoes", "hair", "necklash", "earring"}) {
        strips.emplace_back();
        for (int n = 1; n <= 10; ++n)
            strips.back().push_back(std::string("dressup_panel_") + kind + "_" + std::to_string(n) + ".png");
    }
    for (const auto& strip : strips) {
        const Surface first = loadPicture(strip.front());
        ASSERT_TRUE(ok(first)) << strip.front();
        // Transparent margins do not count towards the card. Ink in columns 10 to 109 gives x0 =
        // 10 and x1 = 110, a card 100 across. A picture without ink gives a negative width and
        // fails the lower bound.
        const InkExtent card = inkExtent(first);
        EXPECT_GE(card.x1 - card.x0, 80) << strip.front();
        EXPECT_LE(card.x1 - card.x0, 130) << strip.front();
        EXPECT_GE(height(first), 80) << strip.front();
        EXPECT_LE(height(first), 130) << strip.front();
        // The whole picture's size is compared here, margins included, since the strip is laid out
        // by picture and not by ink.
        for (const std::string& name : strip) {
            const Surface s = loadPicture(name);
            ASSERT_TRUE(ok(s)) << name;
            EXPECT_EQ(width(s), width(first)) << name << " differs in size from " << strip.front();
            EXPECT_EQ(height(s), height(first)) << name << " differs in size from " << strip.front();
        }
    }
}

}  // namespace
