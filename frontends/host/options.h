// Command-line options of the `salon` program, shared by the window and headless modes; the
// browser page takes its arguments in the same form.
#pragma once

#include <optional>
#include <string>

struct Options {
    bool headless = false;
    std::string script;  // file name, "-" for standard input, empty: the built-in demo
    std::string assets;  // asset directory
    std::string data;    // writable directory
    int frameWidth = 768;
    int frameHeight = 1024;
    unsigned seed = 1;
    std::string events;  // trace file; empty: standard output (headless) or none (window)
    bool drawEveryFrame = false;
    int renderThreads = 0;  // threads composing a frame; 0: one per core, up to four
    bool ads = true;
    std::string record;  // window: write the player's input as a driver script
    bool help = false;
};

// Parses argv; on error returns nullopt and sets `error` to a message naming the option.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);

std::string usageText();

// The asset pack where the installed program keeps it (share/salon beside its bin/ folder),
// else the one of the build tree the program sits in; neither found: the installed place.
std::string defaultAssetDirectory(const char* argv0);
std::string defaultDataDirectory();

// Checks the asset directory before the game starts. Returns false with `error` set when it
// is not a directory at all; sets `warning` (one line) when it lacks files the game opens at
// start, in which case the game still runs with blanks in their place.
bool checkAssetDirectory(const std::string& dir, std::string& error, std::string& warning);
