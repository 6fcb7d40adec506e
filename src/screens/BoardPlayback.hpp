#pragma once
// How far the board has played the match out, for the screens that wait for it (the result
// screen shows once the winning move has been played out). The game layer, which owns the board,
// fills it in (engine::Service<BoardPlayback>()); where nothing is set the board counts as done.
//
//   auto& playback = engine::Service<yut::BoardPlayback>();
//   if (!playback.settled || playback.settled()) ...   // every move played out
//   if (playback.finish) playback.finish();            // the rest at once; the pieces are no longer the game's
#include <functional>

namespace yut {

struct BoardPlayback {
    std::function<bool()> settled;
    std::function<void()> finish;
};

}  // namespace yut
