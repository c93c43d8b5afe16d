#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/cli/ScriptRunner.h"

namespace ct::cli {

// The advert and platform commands: ad-fill, expect-ad, expect-no-ad, ad-finish, ad-skip,
// ad-close, expect-log, await-log, await-network, focus-lost, focus-gained; and `click`
// refusing the game below a full-screen advert.
// The debug-log line an expect-log or await-log line looks for; nothing for other commands.
std::optional<std::string> loggedLineOf(std::string_view command, std::string_view argument);

std::vector<std::pair<std::string, ScriptRunner::Handler>> adCommands(ScriptRunner& runner);

}  // namespace ct::cli
