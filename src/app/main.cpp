/*
 * Starts the command line front end; a build with the desktop part also hands it the window player
 * and a "screenshot" script command.
 */
#include "app/cli/Cli.h"

#ifdef COURIER_HAVE_DESKTOP
#include "app/cli/ScriptRunner.h"
#include "app/desktop/DesktopApp.h"
#include "app/desktop/ScreenshotCommand.h"
#endif

int main(int argc, char** argv) {
  ct::cli::Frontend frontend;
#ifdef COURIER_HAVE_DESKTOP
  frontend.play = ct::desktop::playDesktop;
  frontend.extendScripts = [](ct::cli::ScriptRunner& runner) {
    runner.define("screenshot", ct::desktop::screenshotCommand());
  };
#endif
  return ct::cli::main(argc, argv, frontend);
}
