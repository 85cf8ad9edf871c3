// The asset pack as a list of recipes: each file name with the code that writes it. The
// makers of each part of the game add their files; main() runs them all and checks the list
// against the manifest. Filled on one thread, then only read.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "assets/generator/canvas.h"

namespace gen {

// The external tools and folders a recipe may use.
struct Toolbox {
    std::string sox = "sox";
    std::string lame = "lame";
    std::string espeak = "espeak-ng";
    std::filesystem::path font;     // the TrueType file copied as the game's font
    std::filesystem::path workDir;  // scratch space; each recipe uses its own subfolder
};

// Writes one file at `out`. Throws std::runtime_error on failure.
using Recipe = std::function<void(const Toolbox& tools, const std::filesystem::path& out)>;

class Pack {
public:
    // Throws std::logic_error when the name already has a recipe.
    void add(const std::string& name, Recipe recipe);
    void image(const std::string& name, Picture picture);

    const std::map<std::string, Recipe>& recipes() const { return recipes_; }

private:
    std::map<std::string, Recipe> recipes_;
};

// The parts of the pack, each in its own source file.
void addMenuAssets(Pack& pack);
void addSpaAssets(Pack& pack);
void addMakeupAssets(Pack& pack);
void addDressupAssets(Pack& pack);
void addParticleAssets(Pack& pack);
void addSoundAssets(Pack& pack);

inline void addAllAssets(Pack& pack) {
    addMenuAssets(pack);
    addSpaAssets(pack);
    addMakeupAssets(pack);
    addDressupAssets(pack);
    addParticleAssets(pack);
    addSoundAssets(pack);
}

}  // namespace gen
