// The Debian package as a user gets it: CPack builds it from this build tree, dpkg-deb
// extracts it into a fresh root, and from there the program plays the game headless with no
// --assets (it finds the pack beside itself); the desktop entry validates and the icons lie in
// the theme. One process runs every case, so the package is built and extracted once.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/manifest.h"
#include "engine/backends/software/png_io.h"
#include "tests/game/makeup/makeup_play.h"
#include "tests/support/salon_run.h"

namespace fs = std::filesystem;

namespace {

// What a program printed on its standard output, and its exit status.
struct Output {
    int status = -1;
    // Holds standard output first and standard error after it, so a failed build's messages reach
    // the test report.
    std::string text;
};

// The running count gives each call its own pair of files, output-0.txt and output-0.txt.err, then
// output-1.txt, so no call overwrites an earlier one's output.
Output capture(const std::vector<std::string>& args, const std::string& dir) {
    static int count = 0;
    const std::string file = dir + "/output-" + std::to_string(count++) + ".txt";
    Output o;
    o.status = runProgram(args, dir, file, file + ".err");
    o.text = readText(file) + readText(file + ".err");
    return o;
}

// The cast matters because isspace is undefined for negative values other than EOF, and a plain
// char may be negative.
std::string trimmed(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

class Package : public ::testing::Test {
protected:
    // A failure here returns early and leaves debs_ without its single entry or extracted_ false;
    // SetUp turns that into a failure of each test.
    static void SetUpTestSuite() {
        base_ = freshDirectory("package");
        Output built = capture(
            {SALON_CPACK, "--config", SALON_BINARY_DIR "/CPackConfig.cmake", "-B", base_ + "/out"}, base_);
        cpackLog_ = built.text;
        if (built.status != 0) return;
        for (const auto& entry : fs::directory_iterator(base_ + "/out"))
            if (entry.path().extension() == ".deb") debs_.push_back(entry.path());
        if (debs_.size() != 1) return;
        root_ = base_ + "/root";
        extracted_ = capture({SALON_DPKG_DEB, "-x", debs_[0].string(), root_}, base_).status == 0;
    }

    // A fatal assertion in SetUp keeps the test body from running, so the tests and field() may
    // index debs_[0] without a check.
    void SetUp() override {
        ASSERT_EQ(debs_.size(), 1u) << "cpack made no single .deb:\n" << cpackLog_;
        ASSERT_TRUE(extracted_) << "dpkg-deb -x failed on " << debs_[0];
    }

    // Asked for one field, dpkg-deb prints the bare value and a newline; untrimmed, it would not
    // match in the comparisons or in the file name built from it.
    static std::string field(const std::string& name) {
        return trimmed(capture({SALON_DPKG_DEB, "-f", debs_[0].string(), name}, base_).text);
    }

    // Static because googletest makes a new fixture object for each test, while these results must
    // outlast them all.
    static inline std::string base_, root_, cpackLog_;
    static inline std::vector<fs::path> debs_;
    static inline bool extracted_ = false;
};

TEST_F(Package, IsNamedForItsVersionAndArchitectureAndDependsOnTheRuntimeLibraries) {
    EXPECT_EQ(debs_[0].filename().string(), SALON_PACKAGE_PREFIX + field("Architecture") + ".deb");
    EXPECT_EQ(field("Package"), "salon");
    const std::string depends = field("Depends");
    // A substring search lets libtiff match a versioned name such as libtiff6, and ignores version
    // constraints after a name.
    for (const char* library : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libcairo2", "libpixman-1-0",
                                "libfreetype6", "libpng16", "libpugixml", "libtiff", "libstdc++6"})
        EXPECT_NE(depends.find(library), std::string::npos) << library << " missing from: " << depends;
}

TEST_F(Package, HoldsExactlyTheManifestsFilesAsItsAssetPack) {
    std::set<std::string> listed, installed;
    for (const auto& e : assets::readManifest(SALON_SOURCE_DIR "/assets/manifest.txt")) listed.insert(e.name);
    for (const auto& entry : fs::directory_iterator(root_ + "/usr/share/salon"))
        installed.insert(entry.path().filename().string());
    // Comparing whole sets works both ways: a file the manifest does not list fails the test just
    // as a missing one does.
    EXPECT_EQ(installed, listed);
}

TEST_F(Package, ItsProgramFindsThePackBesideItselfAndPlaysFromTheTitleIntoMakeup) {
    SalonRun run = runInstalledSalon(root_ + "/usr/bin/salon", makeup_test::toMakeupScript() + "state\n");
    ASSERT_EQ(run.status, 0) << run.stderrText;
    EXPECT_EQ(run.stderrText.find("asset directory"), std::string::npos) << run.stderrText;
    // front() is evaluated only when the expectation fails, that is, when the list has an element.
    EXPECT_TRUE(run.of("missing-asset").empty()) << run.of("missing-asset").front().dump();
    std::vector<std::string> scenes;
    for (const auto& e : run.of("scene")) scenes.push_back(e["class"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"main_screen", "loading_add", "level_screen", "makeupview"}));
    EXPECT_EQ(run.lastState()["scene"], "makeupview");
}

TEST_F(Package, ItsDesktopEntryValidatesAndItsIconLiesInTheThemeAtEverySize) {
    const std::string entry = root_ + "/usr/share/applications/salon.desktop";
    Output validated = capture({SALON_DESKTOP_FILE_VALIDATE, entry}, base_);
    EXPECT_EQ(validated.status, 0) << validated.text;
    // The validator can print warnings and still exit with 0, so empty output is demanded as well.
    EXPECT_EQ(validated.text, "") << "desktop-file-validate warns";
    const std::string text = readText(entry);
    // The newlines on both sides demand the whole line: TryExec=salon, or Exec=salon with
    // arguments, does not match.
    EXPECT_NE(text.find("\nExec=salon\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=salon\n"), std::string::npos) << text;
    EXPECT_TRUE(fs::is_regular_file(root_ + "/usr/bin/salon"));

    std::istringstream sizes(SALON_ICON_SIZES);
    for (int size; sizes >> size;) {
        SCOPED_TRACE(size);
        const std::string n = std::to_string(size);
        auto icon =
            engine::loadPngCanvas(root_ + "/usr/share/icons/hicolor/" + n + "x" + n + "/apps/salon.png");
        ASSERT_TRUE(icon.has_value());
        EXPECT_EQ(icon->width, size);
        EXPECT_EQ(icon->height, size);
        // The tile's middle is opaque, its corners are clear.
        EXPECT_EQ(icon->at(size / 2, size / 2) >> 24, 255u);
        // Alpha is the top byte of a pixel: 0xFF336699 >> 24 gives 255, opaque, and 0x00336699 >>
        // 24 gives 0, clear.
        EXPECT_EQ(icon->at(0, 0) >> 24, 0u);
    }
}

}  // namespace
