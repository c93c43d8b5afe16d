#include "runtime/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace ct::test {
namespace {

namespace fs = std::filesystem;

TEST(ReadFileBounded, GivesWholeRegularFilesWithinTheBoundAndNothingElse) {
  TempDir dir;
  ASSERT_EQ(writeFileAtomic(dir / "ten", "0123456789"), std::nullopt);
  ASSERT_EQ(writeFileAtomic(dir / "empty", ""), std::nullopt);
  fs::create_directory(dir / "folder");
  // A pipe is not a file: it must be refused, not waited on for a writer that never comes.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::size_t bound;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases{
      {"ten", 10, "0123456789"}, {"ten", 9, std::nullopt},  {"empty", 0, ""},
      {"missing", 10, std::nullopt}, {"folder", 1 << 20, std::nullopt}, {"pipe", 1 << 20, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.bound));
    EXPECT_EQ(readFileBounded(dir / c.name, c.bound), c.expected);
  }
}

}  // namespace
}  // namespace ct::test
