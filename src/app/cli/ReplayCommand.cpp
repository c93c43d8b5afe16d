/*
 * Plays a recorded run again and tells whether it ends the same way. The file is read and decoded
 * first, then an engine is built with the recorded seed, the run is armed for playback, and the
 * main scene is stepped until the recorder finishes, disappears or has used up the recorded
 * frames. Status 0 means a match, 1 a different outcome, and 2 that the replay could not be
 * started.
 */
#include "app/cli/ReplayCommand.h"

#include <stdlib.h>

#include <cstdio>
#include <ostream>
#include <system_error>

#include "content/Scenes.h"
#include "game/common/SceneNames.h"
#include "game/replay/RunFile.h"
#include "game/replay/RunRecorder.h"
#include "runtime/AtomicFile.h"
#include "runtime/Engine.h"
#include "runtime/Log.h"

namespace ct::cli {

void installServices(Engine& engine, const Options& options);

namespace {

// For reading only, as in "3 stars, 12.500 s left, 40 coins, 47.500 s ride". The match is decided
// on the results themselves, so two lines that look alike can still differ.
std::string describe(const replay::RunResult& r) {
  char line[128];
  std::snprintf(line, sizeof line, "%d stars, %.3f s left, %d coins, %.3f s ride", r.stars,
                static_cast<double>(r.timeLeft), r.coins, static_cast<double>(r.seconds));
  return line;
}

// A data folder of its own, gone when the replay ends.
class ScratchFolder {
 public:
  // mkdtemp writes the final name over the X's, hence the modifiable string. If it fails, path_
  // stays empty and replayRun gives up when it has no other folder.
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "courier-replay-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  // The error code overload keeps a failed removal from throwing out of the destructor.
  ~ScratchFolder() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  // A copy would remove the folder a second time, or while the other object still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

int replayRun(const Options& options, std::ostream& out, std::ostream& errors) {
  const auto bytes = readFileBounded(options.replayFile, replay::kMaxRunFileBytes);
  if (!bytes) {
    errors << options.replayFile.string() << ": not a readable file of at most " << replay::kMaxRunFileBytes
           << " bytes\n";
    return 2;
  }
  auto decoded = replay::decodeRun(*bytes);
  if (!decoded.run) {
    errors << options.replayFile.string() << ": refused: " << decoded.error << "\n";
    return 2;
  }
  auto run = std::make_shared<const replay::RunRecord>(std::move(*decoded.run));
  const replay::RunHeader& h = run->header;

  // Declared outside the engine's block so that the folder is removed only after the engine is
  // destroyed.
  ScratchFolder scratch;
  // A copy, so that forcing offline mode and choosing the folder leave the caller's options alone.
  Options session = options;
  session.offline = true;
  session.dataDir = options.dataDir.empty() ? scratch.path() : options.dataDir;
  if (session.dataDir.empty()) {
    errors << "courier-town: no folder to replay in\n";
    return 2;
  }
  // Only what went wrong reaches the terminal; the level's own lines would bury the result.
  auto previous = Log::setSink([&errors](LogLevel level, std::string_view line) {
    if (level != LogLevel::Info) errors << line << '\n';
  });
  int status = 1;
  {
    // The engine lives in this inner block so that it is gone before the log sink is put back;
    // lines it logs while shutting down are filtered too.
    EngineOptions engineOptions;
    engineOptions.dataFolder = session.dataDir;
    engineOptions.identifier = session.appId;
    // The seed comes from the recording, and a --seed on the command line has no effect here.
    engineOptions.seed = h.seed;
    Engine engine(engineOptions);
    installServices(engine, session);
    registerScenes(engine, std::string(scene::MainScene));
    // Armed before the scene is loaded, since the level is built from the run's start in the first
    // step.
    replay::RunRecorder::armPlayback(run, false);
    engine.scenes().LoadScene(scene::MainScene);
    engine.Step(0.0f);  // builds the level from the run's start
    replay::RunRecorder* recorder = replay::RunRecorder::Ins.get();
    while (recorder && !recorder->finished() && recorder->frames() < run->frames.size()) {
      engine.Step(0.0f);  // each frame's length comes from the run
      // Fetched again after every step, because the recorder may go away during a frame; a null
      // ends the loop.
      recorder = replay::RunRecorder::Ins.get();
    }
    // The run's last frame opened its completion window; its end is seen in that frame.
    const bool completed = recorder && recorder->result().has_value();
    const replay::RunResult reached = completed ? *recorder->result() : replay::RunResult{};
    const std::size_t played = recorder ? recorder->frames() : 0;
    out << "recorded: " << describe(h.result) << " in " << run->frames.size() << " frames\n";
    if (completed)
      out << "replayed: " << describe(reached) << " in " << played << " frames\n";
    else
      out << "replayed: no completion in " << played << " frames\n";
    // A different build is only noted and does not change the status.
    if (h.buildId != replay::thisBuildId())
      out << "note: recorded by build " << h.buildId << ", replayed by " << replay::thisBuildId() << "\n";
    // The frame count has to agree as well: the same result after 2990 of 3000 recorded frames
    // counts as "differ".
    const bool match = completed && reached == h.result && played == run->frames.size();
    out << (match ? "match" : "differ") << "\n";
    status = match ? 0 : 1;
  }
  // The temporary sink refers to the caller's error stream, so it must not stay installed after
  // this function returns.
  Log::setSink(std::move(previous));
  return status;
}

}  // namespace ct::cli
