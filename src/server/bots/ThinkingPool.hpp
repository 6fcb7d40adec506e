#pragma once
// The threads the searching bots think on, apart from the threads that run the rooms and the
// connections: a room hands a search here and applies its result on its own strand when it
// comes back, so a room of thinking bots never holds up the other rooms. The threads run at a
// lower scheduling priority than the game's, so that on a busy machine the connections' work
// goes first and a search waits instead.
//
//   ThinkingPool pool(2);
//   pool.Post([game = game.Blind()] { ... });
//   pool.Stop();   // searches not yet begun are skipped; waits for those under way
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace yut::server {

class ThinkingPool {
public:
    explicit ThinkingPool(int threads);
    ~ThinkingPool() { Stop(); }
    ThinkingPool(const ThinkingPool&) = delete;
    ThinkingPool& operator=(const ThinkingPool&) = delete;

    void Post(std::function<void()> job);
    bool Stopping() const;
    void Stop();

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace yut::server
