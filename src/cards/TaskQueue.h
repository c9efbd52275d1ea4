#pragma once
// Steps queued from other threads and run later on the owning thread: the plain stand-in for the UI
// thread's queued calls. post never waits for the owner.

#include <deque>
#include <functional>
#include <mutex>

class TaskQueue {
public:
    void post(std::function<void()> task)
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }

    // Runs every step queued so far, in order; returns how many ran.
    int runPending()
    {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(tasks_);
        }
        for (auto& task : batch)
            task();
        return static_cast<int>(batch.size());
    }

    std::function<void(std::function<void()>)> poster()
    {
        return [this](std::function<void()> task) { post(std::move(task)); };
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};
