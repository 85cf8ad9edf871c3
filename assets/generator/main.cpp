// asset_generator: writes the placeholder asset pack, exactly the files the manifest lists.
//
//   asset_generator --manifest FILE --out DIR [--work DIR] [--sox PATH] [--lame PATH]
//                   [--espeak PATH] [--font FILE] [--jobs N]
//   asset_generator --contact-sheet OUT [--out DIR] [--scale K] [--scene N]
//   asset_generator --icon OUT [--icon-size N] [--icon-shape rounded|maskable]
//
// Exit status 0 when every listed file was written, 1 when any recipe failed or the manifest
// and the recipes disagree, 2 for bad arguments.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "assets/generator/contact_sheet.h"
#include "assets/generator/icon.h"
#include "assets/generator/pack.h"
#include "assets/generator/process.h"
#include "assets/manifest.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    fs::path manifest, out, work, contactSheet, icon;
    gen::Toolbox tools;
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1; 16
    // cores give 8 jobs.
    unsigned jobs = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    double scale = 0.5;
    int scene = 0;
    int iconSize = 256;
    gen::IconShape iconShape = gen::IconShape::Rounded;
};

// Never returns, so callers can use it as the last step of a failed check without a return of
// their own.
[[noreturn]] void usage(const std::string& problem) {
    std::cerr << "asset_generator: " << problem << "\n"
              << "usage: asset_generator --manifest FILE --out DIR [--work DIR] [--sox PATH] [--lame PATH]\n"
              << "                       [--espeak PATH] [--font FILE] [--jobs N]\n"
              << "       asset_generator --contact-sheet OUT [--out DIR] [--scale K] [--scene N]\n"
              << "       asset_generator --icon OUT [--icon-size N] [--icon-shape rounded|maskable]\n";
    std::exit(2);
}

// stoi throws both for text without a number and for a value outside int; either ends in usage.
int wholeNumber(const std::string& flag, const std::string& text) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        usage(flag + " needs a number, not '" + text + "'");
    }
}

// Gathers the values as text first and converts them after the loop, so an empty string means the
// flag was not given and the default in Options stays. A repeated flag keeps its last value.
Options parse(int argc, char** argv) {
    Options o;
    std::string manifest, out, work, sheet, font, jobs, scale, scene, icon, iconSize, iconShape;
    // The tool paths point straight into o.tools, so their defaults there survive unless a flag
    // overwrites them.
    const std::map<std::string, std::string*> flags{{"--manifest", &manifest},
                                                    {"--out", &out},
                                                    {"--work", &work},
                                                    {"--contact-sheet", &sheet},
                                                    {"--sox", &o.tools.sox},
                                                    {"--lame", &o.tools.lame},
                                                    {"--espeak", &o.tools.espeak},
                                                    {"--font", &font},
                                                    {"--jobs", &jobs},
                                                    {"--scale", &scale},
                                                    {"--scene", &scene},
                                                    {"--icon", &icon},
                                                    {"--icon-size", &iconSize},
                                                    {"--icon-shape", &iconShape}};
    for (int i = 1; i < argc; ++i) {
        const auto it = flags.find(argv[i]);
        if (it == flags.end()) usage(std::string("unknown argument '") + argv[i] + "'");
        if (i + 1 >= argc) usage(std::string(argv[i]) + " needs a value");
        *it->second = argv[++i];
    }
    o.manifest = manifest;
    o.out = out;
    // The default work folder sits beside the output, not in it: --out build/pack gives
    // build/assets_work.
    o.work = work.empty() ? fs::path(out).parent_path() / "assets_work" : fs::path(work);
    o.contactSheet = sheet;
    o.tools.font = font;
    o.tools.workDir = o.work;
    // Zero and negative counts become 1; clamping before the cast matters, as -1 would turn into a
    // huge unsigned number.
    if (!jobs.empty()) o.jobs = unsigned(std::max(1, wholeNumber("--jobs", jobs)));
    if (!scale.empty()) {
        try {
            o.scale = std::stod(scale);
        } catch (const std::exception&) {
            usage("--scale needs a number, not '" + scale + "'");
        }
        if (o.scale <= 0 || o.scale > 2) usage("--scale must be in (0, 2]");
    }
    if (!scene.empty()) o.scene = wholeNumber("--scene", scene);
    o.icon = icon;
    if (!iconSize.empty()) {
        o.iconSize = wholeNumber("--icon-size", iconSize);
        if (o.iconSize < 16 || o.iconSize > 1024) usage("--icon-size must be from 16 to 1024");
    }
    if (iconShape == "maskable") {
        o.iconShape = gen::IconShape::Maskable;
    } else if (!iconShape.empty() && iconShape != "rounded") {
        usage("--icon-shape must be rounded or maskable, not '" + iconShape + "'");
    }
    // An icon needs neither a pack nor a manifest, so it leaves before those checks. A contact
    // sheet still needs --out, the pack it reads.
    if (!icon.empty()) return o;
    if (out.empty()) usage("--out is required");
    if (sheet.empty() && manifest.empty()) usage("--manifest is required");
    return o;
}

// Sounds call out to other programs and take longest: start them first.
int order(const std::string& name) {
    return name.ends_with(".mp3") ? 0 : 1;
}

// Works in three stages: compare manifest and recipes, run the recipes, then check the files on
// disk. Problems are collected within a stage so that one run reports them together, and the next
// stage starts only if there are none, except that the disk check also runs after failed recipes.
int generate(const Options& o) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<assets::ManifestEntry> manifest = assets::readManifest(o.manifest);
    gen::Pack pack;
    gen::addAllAssets(pack);

    std::vector<std::string> problems;
    std::map<std::string, int> listed;
    for (const auto& e : manifest) listed.emplace(e.name, e.line);
    for (const auto& e : manifest) {
        if (!pack.recipes().contains(e.name)) {
            problems.push_back(o.manifest.string() + ":" + std::to_string(e.line) + ": no recipe makes \"" +
                               e.name + "\"");
        }
    }
    for (const auto& [name, recipe] : pack.recipes()) {
        if (!listed.contains(name))
            problems.push_back("\"" + name + "\" has a recipe but is not in " + o.manifest.string());
    }
    // Stops before any folder or file is created when the two lists disagree.
    if (!problems.empty()) {
        for (const auto& p : problems) std::cerr << "asset_generator: " << p << "\n";
        return 1;
    }

    fs::create_directories(o.out);
    fs::create_directories(o.work);
    // These pointers refer into manifest, which must not change until the recipes have run.
    std::vector<const assets::ManifestEntry*> jobs;
    for (const auto& e : manifest) jobs.push_back(&e);
    // The stable sort keeps manifest order within each group: b.png, a.mp3, c.png becomes a.mp3,
    // b.png, c.png.
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](auto* a, auto* b) { return order(a->name) < order(b->name); });

    // Jobs may run at the same time, so this body only reads the shared data and writes files
    // named after its own entry.
    problems = gen::runAll(jobs.size(), o.jobs, [&](size_t i) {
        const std::string& name = jobs[i]->name;
        // Written under a temporary name and renamed, so a failed recipe leaves no file behind.
        const fs::path target = o.out / name;
        // The marker goes in front so that the extension stays last, for tools that choose a
        // format by it. Staying in the output folder lets the rename replace the target without
        // copying.
        const fs::path partial = o.out / (".partial." + name);
        try {
            pack.recipes().at(name)(o.tools, partial);
            // A recipe can return normally and still leave no file or an empty one; throwing here
            // sends that case through the same cleanup.
            if (!fs::is_regular_file(partial) || fs::file_size(partial) == 0) {
                throw std::runtime_error("the recipe wrote nothing");
            }
            fs::rename(partial, target);
        } catch (const std::exception& e) {
            // The error_code overloads keep a failed removal from throwing and hiding the recipe's
            // own error.
            std::error_code ignored;
            fs::remove(partial, ignored);
            // Also drops a file left by an earlier run, which the check below would otherwise take
            // for a fresh one.
            fs::remove(target, ignored);
            throw std::runtime_error(name + ": " + e.what());
        }
    });
    // Adds to the problems from the run instead of replacing them, so a failed recipe's file is
    // listed here too, with its manifest line.
    for (const auto& e : manifest) {
        std::error_code err;
        if (!fs::is_regular_file(o.out / e.name, err) || fs::file_size(o.out / e.name, err) == 0) {
            problems.push_back(o.manifest.string() + ":" + std::to_string(e.line) + ": \"" + e.name +
                               "\" was not produced");
        }
    }
    if (!problems.empty()) {
        for (const auto& p : problems) std::cerr << "asset_generator: " << p << "\n";
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("asset_generator: %zu files in %s (%.1f s, %u threads)\n", manifest.size(), o.out.c_str(),
                seconds, o.jobs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Stays outside the try block because bad arguments end the program inside parse with status
    // 2, while exceptions from the work below give 1.
    const Options o = parse(argc, argv);
    try {
        // The first mode that applies wins: icon, then contact sheet, then the full pack.
        if (!o.icon.empty()) {
            gen::writeIcon(o.icon, o.iconSize, o.iconShape);
            return 0;
        }
        if (!o.contactSheet.empty()) {
            gen::writeContactSheet(o.out, o.contactSheet, o.scale, o.scene);
            return 0;
        }
        return generate(o);
    } catch (const std::exception& e) {
        std::cerr << "asset_generator: " << e.what() << "\n";
        return 1;
    }
}
