#pragma once

#include <cstddef>
#include <deque>
#include <thread>
#include <vector>

#include "ruvo/thread_sync.h"

namespace ruvo::cipher::detail {

// A small set of persistent threads that share out the parts of a job with the thread that
// asks for it. The caller always works on its own job too, so a job finishes even when every
// worker is busy with another caller's; several threads may run jobs at once.
class WorkerPool {
public:
    // A pool whose jobs run on `concurrency` threads: the caller and concurrency - 1 workers.
    explicit WorkerPool(unsigned concurrency);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The pool shared by the whole process, one thread per processor core; its threads start
    // at the first call.
    static WorkerPool& Shared();

    // The concurrency of the shared pool, known without starting it.
    static unsigned SharedConcurrency();

    [[nodiscard]] unsigned Concurrency() const {
        return static_cast<unsigned>(workers_.size()) + 1;
    }

    // Runs part(i) once for every i below `parts` on at most `threads` threads (the caller
    // included) and returns when all have finished. `part` must not throw.
    template <typename Part>
    void Run(std::size_t parts, unsigned threads, const Part& part) {
        Run(
            parts, threads,
            [](const void* context, std::size_t i) { (*static_cast<const Part*>(context))(i); },
            &part);
    }

private:
    struct Job;
    using PartFunction = void (*)(const void* context, std::size_t part);

    void Run(std::size_t parts, unsigned threads, PartFunction function, const void* context);
    // A queued job that can take one more helper, now counted as joined; under `mutex_`.
    Job* JoinableJob();
    void WorkerLoop();

    Mutex mutex_;
    ConditionVariable wake_;
    std::deque<Job*> queue_;  // jobs that may still have unclaimed parts
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace ruvo::cipher::detail
