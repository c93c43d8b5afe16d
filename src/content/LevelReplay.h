#pragma once

namespace ct {

class Engine;
class GameManager;
namespace replay {
class RunRecorder;
}

// What the level adds around its recorded runs: the ghost of the kept best run (when
// "Ghosts" is on) with its gap line, the controls while a best run is watched, and
// "WatchBest" on the completion window.
void buildRunExtras(Engine& engine, GameManager& gm, const replay::RunRecorder& recorder);

}  // namespace ct
