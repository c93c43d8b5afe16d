#include <gtest/gtest.h>

#include <poll.h>

#include <string>

#include "runtime/Engine.h"
#include "runtime/FolderLock.h"
#include "support/KillStorm.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

// Two games on one folder would each keep balances of their own in memory: the second start
// is refused, names the process that holds the folder, and the folder is free again once
// that process is gone, however it ended.
TEST(FolderLockTest, ASecondGameOnTheFolderIsRefusedAndNamesTheHolder) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    workUntilKilled([&] {
      Engine holder(EngineOptions{dir.path()});
      (void)!::write(ready[1], "r", 1);
      for (;;) ::pause();
    });
  }
  ::close(ready[1]);
  pollfd wait{ready[0], POLLIN, 0};
  ASSERT_EQ(::poll(&wait, 1, 60000), 1) << "the first game never started";
  try {
    Engine second(EngineOptions{dir.path()});
    ADD_FAILURE() << "a second game started on the same folder";
  } catch (const FolderInUse& e) {
    EXPECT_EQ(e.holder(), child);
    EXPECT_NE(std::string(e.what()).find("process " + std::to_string(child)), std::string::npos) << e.what();
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(ready[0]);
  EXPECT_NO_THROW(Engine after(EngineOptions{dir.path()}));
}

}  // namespace
}  // namespace ct::test
