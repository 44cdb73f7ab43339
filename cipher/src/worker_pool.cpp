#include "worker_pool.h"

#include <algorithm>
#include <atomic>

namespace ruvo::cipher::detail {

struct WorkerPool::Job {
    PartFunction function = nullptr;
    const void* context = nullptr;
    std::size_t parts = 0;
    std::atomic<std::size_t> next{0};
    // Workers that have taken the job from the queue and may still touch it; guarded by
    // `mutex`. The caller keeps the job alive until this is back to zero.
    std::mutex mutex;
    std::condition_variable idle;
    int helpers = 0;

    // Runs unclaimed parts until none is left.
    void Work() {
        for (std::size_t i = next.fetch_add(1); i < parts; i = next.fetch_add(1)) {
            function(context, i);
        }
    }
};

WorkerPool::WorkerPool(unsigned concurrency) {
    for (unsigned i = 1; i < concurrency; ++i) {
        workers_.emplace_back([this] { WorkerLoop(); });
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

void WorkerPool::Run(std::size_t parts, PartFunction function, const void* context) {
    if (parts == 0) {
        return;
    }
    Job job;
    job.function = function;
    job.context = context;
    job.parts = parts;
    if (parts > 1 && !workers_.empty()) {
        {
            const std::lock_guard lock(mutex_);
            queue_.push_back(&job);
        }
        wake_.notify_all();
    }
    job.Work();
    {
        const std::lock_guard lock(mutex_);
        if (const auto it = std::find(queue_.begin(), queue_.end(), &job); it != queue_.end()) {
            queue_.erase(it);
        }
    }
    std::unique_lock lock(job.mutex);
    job.idle.wait(lock, [&job] { return job.helpers == 0; });
}

void WorkerPool::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            return;
        }
        Job* job = queue_.front();
        if (job->next.load() >= job->parts) {
            // Every part is claimed; the threads running them hold on to the job themselves.
            queue_.pop_front();
            continue;
        }
        {
            const std::lock_guard jobLock(job->mutex);
            ++job->helpers;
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
