// The local services' workers: tasks run in due order, off the poster's thread for the
// thread worker, as the clock moves for the manual one; a stopped worker drops what is left.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "services/Worker.h"

namespace {

TEST(ThreadWorker, RunsTasksInDueOrderOnItsOwnThread) {
    std::mutex m;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::atomic<int> done{0};
    {
        tg::ThreadWorker worker;
        auto task = [&](int id) {
            return [&, id] {
                std::lock_guard lock(m);
                order.push_back(id);
                threads.push_back(std::this_thread::get_id());
                ++done;
            };
        };
        worker.Post(0.06, task(3));
        worker.Post(0.02, task(1));
        worker.Post(0.02, task(2));  // same time: after the one posted first
        for (int i = 0; i < 500 && done < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    for (std::thread::id t : threads) EXPECT_NE(t, std::this_thread::get_id());
}

TEST(ThreadWorker, StoppingDropsTasksNotYetDue) {
    std::atomic<bool> ran{false};
    {
        tg::ThreadWorker worker;
        worker.Post(30, [&] { ran = true; });
        EXPECT_EQ(worker.Pending(), 1u);
    }
    EXPECT_FALSE(ran);
}

TEST(ManualWorker, RunsWhatFallsDueAsTheClockMoves) {
    tg::ManualWorker worker;
    std::vector<int> order;
    worker.Post(1.0, [&] { order.push_back(2); });
    worker.Post(0.5, [&] {
        order.push_back(1);
        worker.Post(0.25, [&] { order.push_back(3); });  // posted from a task: due at 0.75
    });
    worker.Advance(0.4);
    EXPECT_TRUE(order.empty());
    worker.Advance(0.4);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    worker.Advance(0.2);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(worker.Pending(), 0u);
}

}  // namespace
