// Running the command-line tools the sounds are made with, and running independent jobs on a
// few threads. run() blocks the calling thread until the child exits; it may be called from
// several threads at once.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace gen {

// Runs argv (argv[0] a path, or a name looked up on PATH) with stdout and stderr sent to
// `log`. Throws std::runtime_error naming the program, its exit status and the end of the log
// when it cannot start or exits unsuccessfully.
void run(const std::vector<std::string>& argv, const std::filesystem::path& log);

// Calls job(i) for i in [0, count) on up to `threads` threads. Every job runs even when some
// fail; the messages of all failures are returned, in the order of their indexes.
std::vector<std::string> runAll(size_t count, unsigned threads, const std::function<void(size_t)>& job);

}  // namespace gen
