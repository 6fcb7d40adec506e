#pragma once
// Who ends a match shown to a person: the result screen, whose confirm closes the game, when the
// game scene has one; otherwise the transcript closes it after the results, as it does unattended.
//
//   transcript->closeOnGameEnd = !personPlays || !yut::app::HasResultScreen(scene);
namespace engine {
class Scene;
}

namespace yut::app {

bool HasResultScreen(const engine::Scene& scene);

}  // namespace yut::app
