#include "worker_pool.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace ruvo::cipher::detail {

struct WorkerPool::Job {
    PartFunction function = nullptr;
    const void* context = nullptr;
    std::size_t parts = 0;
    unsigned maxHelpers = 0;
    std::atomic<std::size_t> next{0};
    // Workers that have joined the job and may still touch it. Joining happens under the
    // pool's mutex, leaving under `mutex`; the caller keeps the job alive until none is left.
    std::atomic<unsigned> helpers{0};
    Mutex mutex;
    ConditionVariable idle;

    bool Exhausted() const { return next.load() >= parts; }

    // Runs unclaimed parts until none is left.
    void Work() {
        for (std::size_t i = next.fetch_add(1); i < parts; i = next.fetch_add(1)) {
            function(context, i);
        }
    }
};

WorkerPool::WorkerPool(unsigned concurrency) {
    for (unsigned i = 1; i < concurrency; ++i) {
        try {
            workers_.emplace_back([this] { WorkerLoop(); });
        } catch (const std::system_error&) {
            // No more threads to be had: the callers do the work themselves.
            break;
        }
    }
}

WorkerPool::~WorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& worker : workers_) {
        worker.join();
    }
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(SharedConcurrency());
    return pool;
}

unsigned WorkerPool::SharedConcurrency() {
    static const unsigned concurrency = std::max(1u, std::thread::hardware_concurrency());
    return concurrency;
}

void WorkerPool::Run(std::size_t parts, unsigned threads, PartFunction function,
                     const void* context) {
    Job job;
    job.function = function;
    job.context = context;
    job.parts = parts;
    job.maxHelpers = threads > 0 ? threads - 1 : 0;
    const bool shared = parts > 1 && job.maxHelpers > 0 && !workers_.empty();
    if (shared) {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(&job);
        }
        wake_.notify_all();
    }
    job.Work();
    if (!shared) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        if (const auto it = std::find(queue_.begin(), queue_.end(), &job); it != queue_.end()) {
            queue_.erase(it);
        }
    }
    std::unique_lock lock(job.mutex);
    job.idle.wait(lock, [&job] { return job.helpers.load() == 0; });
}

WorkerPool::Job* WorkerPool::JoinableJob() {
    for (auto it = queue_.begin(); it != queue_.end();) {
        Job* job = *it;
        if (job->Exhausted()) {
            // Every part is claimed; the threads running them hold on to the job themselves.
            it = queue_.erase(it);
        } else if (job->helpers.load() < job->maxHelpers) {
            ++job->helpers;
            return job;
        } else {
            ++it;
        }
    }
    return nullptr;
}

void WorkerPool::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        Job* job = nullptr;
        wake_.wait(lock, [this, &job] { return stopping_ || (job = JoinableJob()) != nullptr; });
        if (stopping_) {
            return;
        }
        lock.unlock();
        job->Work();
        {
            // Notified under the lock: once it is released, the caller may destroy the job.
            const std::lock_guard jobLock(job->mutex);
            --job->helpers;
            job->idle.notify_all();
        }
        lock.lock();
    }
}

}  // namespace ruvo::cipher::detail
