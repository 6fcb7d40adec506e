#pragma once
// The threads the searching bots think on, apart from the threads that run the rooms and the
// connections: a room hands a search here and applies its result on its own strand when it
// comes back, so a room of thinking bots never holds up the other rooms.
//
//   ThinkingPool pool(2);
//   pool.Post([game = game.Blind()] { ... });
//   pool.Stop();   // searches not yet begun are skipped; waits for those under way
#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include <atomic>
#include <memory>
#include <utility>

namespace yut::server {

class ThinkingPool {
public:
    explicit ThinkingPool(int threads) : pool_(static_cast<std::size_t>(threads < 1 ? 1 : threads)) {}
    ~ThinkingPool() { Stop(); }
    ThinkingPool(const ThinkingPool&) = delete;
    ThinkingPool& operator=(const ThinkingPool&) = delete;

    template <class Job>
    void Post(Job job) {
        asio::post(pool_, [stopping = stopping_, job = std::move(job)]() mutable {
            if (!stopping->load()) job();
        });
    }

    bool Stopping() const { return stopping_->load(); }

    void Stop() {
        stopping_->store(true);
        pool_.join();
    }

private:
    std::shared_ptr<std::atomic<bool>> stopping_ = std::make_shared<std::atomic<bool>>(false);
    asio::thread_pool pool_;
};

}  // namespace yut::server
