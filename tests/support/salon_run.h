// Runs the real `salon --headless` program on a script and reads its trace: the way
// scenario tests drive the game (each run is a fresh process with fresh game state).
#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct SalonRun {
    int status = -1;
    std::string stderrText;
    std::vector<nlohmann::json> events;
    long peakKilobytes = 0;  // the program's peak resident memory (getrusage's ru_maxrss)

    // Events of `type`, optionally only those whose `field` equals `value`.
    std::vector<nlohmann::json> of(const std::string& type) const;
    std::vector<nlohmann::json> of(const std::string& type, const std::string& field,
                                   const nlohmann::json& value) const;
    // The last `state` event (fails the test when there is none).
    nlohmann::json lastState() const;
    // Every event's text of type `log`.
    std::vector<std::string> logLines() const;
};

struct SalonOptions {
    std::string data;                // writable directory; empty: a fresh temporary one
    std::vector<std::string> extra;  // more command-line arguments
    bool demo = false;               // run the built-in demo (no --script), in a fresh directory
    bool scriptOnStdin = false;      // give the script on standard input (--script -), not as a file
};

// The working directory of the last run (where a demo writes its screenshots).
std::string lastRunDirectory();

// A fresh, empty directory under the test temp dir.
std::string freshDirectory(const std::string& name);

// A fresh directory that holds the built asset pack (linked, not copied) with `file` replaced by
// `content`; pass it as `--assets DIR` in SalonOptions::extra (the last --assets counts).
std::string assetPackWith(const std::string& file, const std::string& content);

SalonRun runSalon(const std::string& script, const SalonOptions& options = {});
// The same with another salon program (an installed one) and no --assets: it finds its own.
SalonRun runInstalledSalon(const std::string& program, const std::string& script,
                           const SalonOptions& options = {});

// Runs `args` (the program first, by path) in `dir` with its standard output and error
// written to the files given (empty: this process's own), and returns its exit status (128 +
// the signal when killed; -1 when it cannot start, with a test failure). `peakKilobytes`, when
// given, receives the program's peak resident memory; `in`, when not empty, is the file read
// as its standard input.
int runProgram(const std::vector<std::string>& args, const std::string& dir, const std::string& out,
               const std::string& err, long* peakKilobytes = nullptr, const std::string& in = "");

// The two halves of runProgram: starts `args` as above and returns its process id (-1 when it
// cannot start, with a test failure), and waits for it to end, returning its status as above.
pid_t startProgram(const std::vector<std::string>& args, const std::string& dir, const std::string& out,
                   const std::string& err, const std::string& in = "");
int waitProgram(pid_t pid);

// A whole file as text (empty when it cannot be read), and a JSON Lines trace file's events.
std::string readText(const std::string& path);
std::vector<nlohmann::json> readEvents(const std::string& path);
