/*
 * Starts programs as child processes and turns what they leave in files into values a test can
 * check. runSalon and runInstalledSalon differ in program and asset pack and meet in runProgramOn,
 * which writes the script into a fresh directory, runs the program there, then reads back its
 * error output and its JSON Lines events. Below that, runProgram joins startProgram and
 * waitProgram, with a launcher in front when peak memory is wanted. Directories come from one
 * folder per process, and the last run's directory is remembered in a global.
 */
#include "tests/support/salon_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace fs = std::filesystem;

std::vector<nlohmann::json> SalonRun::of(const std::string& type) const {
    std::vector<nlohmann::json> out;
    for (auto& e : events)
        if (e.value("type", "") == type) out.push_back(e);
    return out;
}

// The contains test comes first because operator[] on a missing key would insert null, and an
// event without the field would then equal a null value.
std::vector<nlohmann::json> SalonRun::of(const std::string& type, const std::string& field,
                                         const nlohmann::json& value) const {
    std::vector<nlohmann::json> out;
    for (auto& e : of(type))
        if (e.contains(field) && e[field] == value) out.push_back(e);
    return out;
}

// EXPECT does not stop the test, so an empty object is returned instead of calling back() on an
// empty vector.
nlohmann::json SalonRun::lastState() const {
    auto states = of("state");
    EXPECT_FALSE(states.empty()) << "the run emitted no state event";
    return states.empty() ? nlohmann::json::object() : states.back();
}

std::vector<std::string> SalonRun::logLines() const {
    std::vector<std::string> out;
    for (auto& e : of("log")) out.push_back(e["text"]);
    return out;
}

namespace {
// One folder per test process under the system temp dir, removed when the process ends.
struct RunFolders {
    fs::path base = fs::temp_directory_path() / ("salon-test-" + std::to_string(getpid()));
    // The error_code overload reports failure without throwing, which a destructor must not do at
    // process exit.
    ~RunFolders() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
};
}  // namespace

std::string freshDirectory(const std::string& name) {
    static RunFolders folders;
    // One counter serves all names, so directories run on as pack-0, run-1, run-2.
    static std::atomic<int> counter{0};
    fs::path dir = folders.base / (name + "-" + std::to_string(counter++));
    // Process ids are reused, so a process that ended without its destructors may have left a
    // folder of the same name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

namespace {
std::string g_lastDir;
}

std::string lastRunDirectory() {
    return g_lastDir;
}

std::string assetPackWith(const std::string& file, const std::string& content) {
    std::string dir = freshDirectory("pack");
    // The replaced file gets no link: writing through one would overwrite the file in the built
    // pack itself.
    for (const auto& entry : fs::directory_iterator(SALON_BINARY_DIR "/assets")) {
        if (entry.path().filename() != file)
            fs::create_symlink(entry.path(), fs::path(dir) / entry.path().filename());
    }
    std::ofstream(fs::path(dir) / file, std::ios::binary) << content;
    return dir;
}

namespace {
// `pack`: the asset directory to give with --assets; empty: none.
SalonRun runProgramOn(const std::string& program, const std::string& pack, const std::string& script,
                      const SalonOptions& options) {
    SalonRun run;
    std::string dir = freshDirectory("run");
    std::string scriptPath = dir + "/script.txt";
    std::string eventsPath = dir + "/events.jsonl";
    std::string errPath = dir + "/stderr.txt";
    std::ofstream(scriptPath) << script;
    // The default lies inside this run's own directory, so no saved data carries over; passing the
    // same options.data to two runs shares it.
    std::string data = options.data.empty() ? dir + "/data" : options.data;

    std::vector<std::string> args = {program, "--headless", "--events", eventsPath, "--data", data};
    if (!pack.empty()) {
        args.push_back("--assets");
        args.push_back(pack);
    }
    if (!options.demo) {
        args.push_back("--script");
        args.push_back(options.scriptOnStdin ? "-" : scriptPath);
    }
    // Added last, so that an --assets given here comes after the one above and counts.
    for (auto& a : options.extra) args.push_back(a);
    g_lastDir = dir;
    run.status = runProgram(args, dir, "/dev/null", errPath, &run.peakKilobytes,
                            options.scriptOnStdin ? scriptPath : "");
    // Negative means not started. A crashed program gives 128 or more, and its errors and events
    // are still read.
    if (run.status < 0) return run;
    run.stderrText = readText(errPath);
    run.events = readEvents(eventsPath);
    return run;
}
}  // namespace

SalonRun runSalon(const std::string& script, const SalonOptions& options) {
    return runProgramOn(SALON_BINARY_DIR "/frontends/salon/salon", SALON_BINARY_DIR "/assets", script,
                        options);
}

SalonRun runInstalledSalon(const std::string& program, const std::string& script,
                           const SalonOptions& options) {
    return runProgramOn(program, "", script, options);
}

int runProgram(const std::vector<std::string>& args, const std::string& dir, const std::string& out,
               const std::string& err, long* peakKilobytes, const std::string& in) {
    // Measured through the small launcher, so the figure is the program's alone.
    std::vector<std::string> command = args;
    std::string peakFile;
    if (peakKilobytes) {
        // Made absolute because the launcher already runs inside dir, where a relative path would
        // be resolved a second time.
        peakFile = (fs::absolute(dir) / "peak-memory.txt").string();
        command.insert(command.begin(), {SALON_PEAK_MEMORY, peakFile});
    }
    pid_t pid = startProgram(command, dir, out, err, in);
    if (pid < 0) return -1;
    int status = waitProgram(pid);
    if (peakKilobytes) *peakKilobytes = std::atol(readText(peakFile).c_str());
    return status;
}

pid_t startProgram(const std::vector<std::string>& args, const std::string& dir, const std::string& out,
                   const std::string& err, const std::string& in) {
    // argv needs writable char pointers; they point into this copy, which must stay unchanged
    // until the spawn.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int mode = O_WRONLY | O_CREAT | O_TRUNC;
    if (!in.empty()) posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    if (!out.empty()) posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), mode, 0644);
    if (!err.empty()) posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), mode, 0644);
    // File actions run in the order added. With the directory change last, relative in, out and
    // err paths resolve against this process's directory, but a relative program path against dir.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return -1;
    }
    return pid;
}

int waitProgram(pid_t pid) {
    int status = 0;
    // A signal caught by this process can interrupt the wait, which is then simply repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program killed by SIGSEGV, signal 11, gives 139; the memory launcher raises the same
    // signal on itself, so the result holds there too.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<nlohmann::json> readEvents(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}
