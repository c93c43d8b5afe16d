#include "app/cli/Options.h"
#include "platform/url/DesktopUrlOpener.h"
#include "runtime/Engine.h"

namespace ct::cli {

// The real services of a desktop run; tests install their own instead.
void installServices(Engine& engine, const Options& options) {
  engine.application().setUrlOpener(std::make_shared<DesktopUrlOpener>(
      options.urlOpener.empty() ? std::string(DesktopUrlOpener::kDefaultProgram) : options.urlOpener));
}

}  // namespace ct::cli
