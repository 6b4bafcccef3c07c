// Group commit for both stores: request threads queue their writes, and writer threads each take every
// write waiting for them (up to a limit) as one batch, so that one commit, and one flush to disk, serves
// them all.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace tessarion::backend {

template <typename Job>
class WriteQueue {
public:
    // Runs on the thread of writer `writer` (0 .. writers - 1) and settles every job of the batch; a job
    // is answered when it returns.
    using RunBatch = std::function<void(std::size_t writer, std::span<Job* const> batch)>;

    WriteQueue(std::size_t writers, std::size_t maxBatch, RunBatch runBatch)
        : maxBatch_(maxBatch),
          runBatch_(std::move(runBatch))
    {
        for (std::size_t writer = 0; writer < writers; ++writer) writers_.push_back(std::make_unique<Writer>());
        for (std::size_t writer = 0; writer < writers; ++writer) {
            writers_[writer]->thread = std::jthread([this, writer](std::stop_token stop) { writerLoop(stop, writer); });
        }
    }

    // The writers finish what is queued, then stop.
    ~WriteQueue()
    {
        for (auto& writer : writers_) {
            writer->thread.request_stop();
            writer->wake.notify_all();
        }
        for (auto& writer : writers_) writer->thread.join();
    }

    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Queues job for the writer that key chooses (the same key, the same writer, in arrival order) and
    // waits until the batch holding it has run.
    void run(Job& job, std::size_t key = 0)
    {
        Writer& writer = *writers_[key % writers_.size()];
        Waiting waiting(job);
        std::unique_lock lock(writer.mutex);
        writer.queue.push_back(&waiting);
        writer.wake.notify_one();
        waiting.answered.wait(lock, [&] { return waiting.done; });
    }

private:
    struct Waiting {
        explicit Waiting(Job& waiting) : job(&waiting) {}
        Job* job;
        bool done = false;
        std::condition_variable answered;  // on its writer's mutex, which outlives every waiter
    };

    struct Writer {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::deque<Waiting*> queue;
        std::jthread thread;
    };

    void writerLoop(std::stop_token stop, std::size_t index)
    {
        Writer& writer = *writers_[index];
        std::vector<Waiting*> taken;
        std::vector<Job*> batch;
        while (true) {
            {
                std::unique_lock lock(writer.mutex);
                writer.wake.wait(lock, stop, [&] { return !writer.queue.empty(); });
                if (writer.queue.empty()) return;  // asked to stop, and nothing is left to write
                const auto take = static_cast<std::ptrdiff_t>(std::min(writer.queue.size(), maxBatch_));
                taken.assign(writer.queue.begin(), writer.queue.begin() + take);
                writer.queue.erase(writer.queue.begin(), writer.queue.begin() + take);
            }
            batch.clear();
            for (Waiting* waiting : taken) batch.push_back(waiting->job);
            runBatch_(index, batch);
            // Notified under the lock: a waiter that wakes and returns has its Waiting gone.
            const std::lock_guard lock(writer.mutex);
            for (Waiting* waiting : taken) {
                waiting->done = true;
                waiting->answered.notify_one();
            }
        }
    }

    const std::size_t maxBatch_;
    RunBatch runBatch_;
    std::vector<std::unique_ptr<Writer>> writers_;
};

}  // namespace tessarion::backend
