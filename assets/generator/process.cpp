/*
 * Starts external programs and waits for them, and spreads numbered jobs over threads. A command's
 * output goes to a log file whose end is quoted in the exception when the command fails. A job
 * that throws a std::exception is noted under its number while the others go on, so a failed run()
 * inside a job comes back as a message. Jobs that run at the same time need separate logs, since
 * each run empties its own first.
 */
#include "assets/generator/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace gen {

namespace {

std::string tail(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr size_t kKeep = 600;
    if (text.size() > kKeep) text = "..." + text.substr(text.size() - kKeep);
    return text;
}

}  // namespace

void run(const std::vector<std::string>& argv, const std::filesystem::path& log) {
    if (argv.empty()) throw std::runtime_error("run: empty command");
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Must follow the stdout action: it copies that descriptor, so both streams share the log.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        std::string msg = "cannot start " + argv[0] + ": " + std::strerror(err);
        if (err == ENOENT) msg += " (scripts/deps.sh installs the tools the asset pack needs)";
        throw std::runtime_error(msg);
    }
    int status = 0;
    // A signal can interrupt the wait with EINTR, and only then is it tried again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("waiting for " + argv[0] + ": " + std::strerror(errno));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ostringstream msg;
        msg << argv[0];
        if (WIFEXITED(status))
            msg << " exited with status " << WEXITSTATUS(status);
        else
            msg << " was killed by signal " << WTERMSIG(status);
        msg << " (";
        for (size_t i = 1; i < argv.size(); ++i) msg << (i > 1 ? " " : "") << '\'' << argv[i] << '\'';
        msg << ")";
        if (std::string t = tail(log); !t.empty()) msg << ":\n" << t;
        throw std::runtime_error(msg.str());
    }
}

std::vector<std::string> runAll(size_t count, unsigned threads, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::map<size_t, std::string> failures;
    auto worker = [&] {
        // The atomic next++ hands each index to one thread only.
        for (size_t i = next++; i < count; i = next++) {
            try {
                job(i);
            } catch (const std::exception& e) {
                std::lock_guard lock(mutex);
                failures.emplace(i, e.what());
            }
        }
    };
    // Keeps to one thread at least and one per job at most: 8 threads for 3 jobs become 3, and 0
    // becomes 1.
    threads = std::max(1u, std::min<unsigned>(threads, unsigned(std::max<size_t>(count, 1))));
    {
        // The caller works too, so the pool holds one thread fewer. Leaving this block joins them,
        // which is why failures can be read below without the lock.
        std::vector<std::jthread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
        worker();
    }
    std::vector<std::string> messages;
    // The map is sorted by job number, so the order of messages doesn't depend on timing.
    for (auto& [index, text] : failures) messages.push_back(std::move(text));
    return messages;
}

}  // namespace gen
