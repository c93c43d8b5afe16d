#pragma once
#include "app/cli/ScriptRunner.h"

namespace ct::desktop {

// The script command "screenshot FILE.png": the current frame at 1280x720, exactly as the
// window would show it, drawn off screen (see OffscreenRenderer) and written as a PNG.
// A relative FILE is taken from the script's folder. The renderer starts on first use.
cli::ScriptRunner::Handler screenshotCommand();

}  // namespace ct::desktop
