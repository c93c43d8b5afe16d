/*
 * Makes a script handler that resolves the argument to a file and has an off-screen renderer draw
 * the engine's picture into it, passing failures back.
 */
#include "app/desktop/ScreenshotCommand.h"

#include <memory>
#include <string>

#include "app/desktop/OffscreenRenderer.h"

namespace ct::desktop {

cli::ScriptRunner::Handler screenshotCommand() {
  // The lambda shares ownership, so a copy of it draws with the same renderer.
  auto renderer = std::make_shared<OffscreenRenderer>();
  return [renderer](cli::ScriptRunner::Context& c) -> std::optional<cli::ScriptRunner::Failure> {
    if (c.argument.empty()) return cli::ScriptRunner::Failure{"screenshot FILE.png", "a malformed line"};
    std::filesystem::path file(c.argument);
    if (file.is_relative()) file = c.scriptFolder / file;
    std::string error;
    if (!renderer->screenshot(c.engine, file, error))
      return cli::ScriptRunner::Failure{"a screenshot written to " + file.string(), error};
    return std::nullopt;
  };
}

}  // namespace ct::desktop
