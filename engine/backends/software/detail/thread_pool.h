// A small fixed pool of worker threads for splitting one job into independent parts (the
// renderer composes a frame in horizontal bands). The calling thread works too, so a pool of
// one thread starts no thread at all. run() is called from one thread at a time; the pool owns
// its threads and joins them when destroyed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::software {

class ThreadPool {
public:
    // `threads` counts the calling thread; values below 1 mean 1.
    explicit ThreadPool(int threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    int size() const { return int(workers_.size()) + 1; }

    // Calls task(i, worker) once for every i in [0, count), spread over the pool and the
    // caller; `worker` in [0, size()) names the thread making the call (0: the caller), so a
    // task may keep per-thread scratch. Returns when all calls have returned. Tasks must not
    // throw.
    using Task = std::function<void(int index, int worker)>;
    void run(int count, const Task& task);

private:
    void workerLoop(int worker);
    void drain(int worker);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const Task* task_ = nullptr;
    int count_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;             // workers inside the current job
    unsigned generation_ = 0;  // bumps once per run()
    bool stop_ = false;
};

}  // namespace engine::software
