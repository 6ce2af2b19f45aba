/*
 * Keeps the futures of work started on threads of their own in one list under a mutex, so that
 * WaitForDisposals can block on whatever is still running.
 */
#include "backgroundDisposal.h"

#include <future>
#include <list>
#include <mutex>
#include <utility>

namespace {

std::mutex disposalsMutex;
std::list<std::future<void>> disposals;

} // namespace

void DisposeInBackground(std::function<void()> work) {
    const std::lock_guard lock(disposalsMutex);
    // A future from std::async blocks in its destructor, so only finished ones are removed here
    // and the caller never waits.
    disposals.remove_if([](const std::future<void>& disposal) {
        return disposal.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    disposals.push_back(std::async(std::launch::async, std::move(work)));
}

void WaitForDisposals() {
    std::list<std::future<void>> waiting;
    {
        const std::lock_guard lock(disposalsMutex);
        // Taking the list out under the lock lets the waiting run without it, so
        // DisposeInBackground is not blocked meanwhile.
        waiting.swap(disposals);
    }
    for (std::future<void>& disposal : waiting)
        disposal.wait();
}
