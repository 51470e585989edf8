#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// Ends the test process with a message when the code it guards has not returned in
// time, so that a call which blocks (an open of a FIFO, say) fails the test instead of
// hanging it. Arm it on the stack around the call:
//
//     {
//         HangGuard guard("thumbnail of a FIFO", std::chrono::seconds(10));
//         buffer = plugin.GetPNGThumbnail(id, size);
//     }
//
// The limit is no measure of speed: it only tells a blocked call from one that returns.
class HangGuard
{
public:
    HangGuard(const char* what, std::chrono::milliseconds limit)
        : watchdog([this, what, limit] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!returnedInTime.wait_for(lock, limit, [this] { return returned; })) {
                std::fprintf(stderr, "FAIL! %s did not return within %lld ms; the test is ended\n", what,
                             static_cast<long long>(limit.count()));
                std::fflush(stderr);
                std::abort();
            }
        })
    { }

    ~HangGuard()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            returned = true;
        }
        returnedInTime.notify_one();
        watchdog.join();
    }

    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex mutex;
    std::condition_variable returnedInTime;
    bool returned = false;
    std::thread watchdog; // last, so that it starts after the members it uses
};
