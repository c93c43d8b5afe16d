/*
 * Checks that the log history keeps a bounded number of recent lines and writes them to a file
 * descriptor. The history is shared by the whole process, so it is cleared before each check.
 */
#include <fcntl.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <fstream>

#include "runtime/Log.h"
#include "runtime/LogHistory.h"
#include "support/TempDir.h"

namespace ct::test {
namespace {

std::string written(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  LogHistory::writeTo(fd);
  ::close(fd);
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LogHistoryTest, KeepsTheLastHundredLinesOldestFirstAndCutsLongOnes) {
  TempDir folder;
  LogCapture quiet;
  LogHistory::clear();
  for (int i = 0; i < 150; ++i) Log::info("line " + std::to_string(i));
  std::string expected;
  for (int i = 50; i < 150; ++i) expected += "line " + std::to_string(i) + "\n";
  EXPECT_EQ(written(folder / "a.txt"), expected);

  LogHistory::clear();
  Log::warning(std::string(2000, 'x'));
  EXPECT_EQ(written(folder / "b.txt"), std::string(LogHistory::kLineBytes, 'x') + "\n");
}

}  // namespace
}  // namespace ct::test
