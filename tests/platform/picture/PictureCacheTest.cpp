/*
 * Exercises the picture cache on a real folder: which names it takes, what a save leaves on disk
 * and how it treats files it did not write. Each fixture test gets its own folder tree, with data
 * one level below root so that a file written outside the cache folder shows up in the parent.
 * Results are checked through the cache and, in places, by listing the folder or reading raw
 * bytes, so that save and load cannot merely agree with each other.
 */
#include "platform/picture/PictureCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "platform/picture/TestPictures.h"
#include "runtime/AtomicFile.h"

namespace ct {
namespace {

namespace fs = std::filesystem;

struct NameCase {
  std::string name;
  bool safe;
};

TEST(CacheNameTest, OnlyPlainEntriesOfTheFolderAreSafe) {
  // The limits sit in pairs: 128 bytes pass and 129 do not, and "..." is an ordinary name while
  // "." and ".." refer to folders. Bytes from 0x80 up are accepted, as UTF-8 names need, but
  // control bytes and 0x7F are not. The nul case passes its length, 8, because a plain literal
  // would end at the nul and test "nul" instead.
  const std::vector<NameCase> cases = {
      {"promo1.png", true},
      {"icon.jpg?v=3&size=big", true},
      {"no-extension", true},
      {".hidden.png", true},
      {"...", true},
      {"caf\xc3\xa9.png", true},
      {std::string(128, 'n'), true},
      {"", false},
      {".", false},
      {"..", false},
      {std::string(129, 'n'), false},
      {"a/b.png", false},
      {"/etc/passwd", false},
      {"..\\up.png", false},
      {std::string("nul\0.png", 8), false},
      {"tab\t.png", false},
      {"line\n.png", false},
      {"escape\x1b.png", false},
      {"delete\x7f.png", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isSafeCacheName(c.name), c.safe) << "\"" << c.name << "\"";
}

class PictureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and a random number keep runs that share the temporary directory apart.
    root = fs::temp_directory_path() / ("ct-cache-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(std::random_device{}()));
    data = root / "data";
    fs::create_directories(data);
  }
  void TearDown() override { fs::remove_all(root); }

  // Directory iteration has no fixed order, so the names are sorted before they are compared with
  // a literal list.
  std::vector<std::string> entries(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root;
  fs::path data;
};

// The name ends in .jpg, yet the bytes must start with the PNG signature: the cache writes PNG and
// keeps the caller's name as it is.
TEST_F(PictureCacheTest, SavedPictureIsAPngFileThatLoadsBack) {
  PictureCache cache(data);
  const Picture picture = test::patternPicture(37, 21);
  EXPECT_FALSE(cache.exists("promo.jpg"));
  ASSERT_EQ(cache.save("promo.jpg", picture), std::nullopt);
  EXPECT_TRUE(cache.exists("promo.jpg"));
  EXPECT_EQ(entries(data), std::vector<std::string>{"promo.jpg"});  // no temporary file left behind
  const auto bytes = readFileBounded(data / "promo.jpg", 1 << 20);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const auto loaded = cache.load("promo.jpg");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  EXPECT_EQ(loaded.picture.rgba, picture.rgba);
}

TEST_F(PictureCacheTest, PicturesNamedLikeTheGamesOwnFilesLeaveThemAlone) {
  for (const char* own : {"settings.db", "Cofee_Free.dat"}) writeFileAtomic(data / own, "the game's own");
  // This cache works in the pictures folder below data, so a picture and a game file can share a
  // name without meeting.
  PictureCache cache(PictureCache::folderIn(data));
  for (const char* own : {"settings.db", "Cofee_Free.dat"}) {
    ASSERT_EQ(cache.save(own, test::patternPicture(4, 4)), std::nullopt);
    EXPECT_EQ(readFileBounded(data / own, 1 << 20), std::optional<std::string>("the game's own")) << own;
    EXPECT_TRUE(cache.exists(own));
  }
  EXPECT_EQ(entries(data / "pictures"), (std::vector<std::string>{"Cofee_Free.dat", "settings.db"}));
}

TEST_F(PictureCacheTest, SavingAgainReplacesTheFile) {
  PictureCache cache(data);
  ASSERT_EQ(cache.save("p.png", test::solidPicture(2, 2, 1, 1, 1)), std::nullopt);
  // The second picture has another width, so a loaded width of 3 shows that the first one is gone.
  ASSERT_EQ(cache.save("p.png", test::solidPicture(3, 1, 9, 9, 9)), std::nullopt);
  const auto loaded = cache.load("p.png");
  ASSERT_TRUE(loaded.ok());
  EXPECT_EQ(loaded.picture.width, 3);
  EXPECT_EQ(entries(data), std::vector<std::string>{"p.png"});
}

TEST_F(PictureCacheTest, JpegBytesUnderAPngNameStillLoad) {
  test::JpegSpec spec;
  ASSERT_EQ(writeFileAtomic(data / "old.png", test::writeJpeg(spec)), std::nullopt);
  // Loading has to go by the content, since the extension here names the wrong format.
  const auto loaded = PictureCache(data).load("old.png");
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  EXPECT_EQ(loaded.picture.width, spec.width);
}

TEST_F(PictureCacheTest, UnsafeNamesAreRefusedAndNothingIsWritten) {
  PictureCache cache(data);
  const Picture picture = test::solidPicture(2, 2, 5, 6, 7);
  // "../escaped.png" would land in root, which is why root is listed at the end as well as data.
  for (const std::string name : {"", ".", "..", "../escaped.png", "sub/dir.png", "back\\slash.png"}) {
    EXPECT_NE(cache.save(name, picture), std::nullopt) << name;
    EXPECT_FALSE(cache.load(name).ok()) << name;
    EXPECT_FALSE(cache.exists(name)) << name;
  }
  EXPECT_TRUE(entries(data).empty());
  EXPECT_EQ(entries(root), std::vector<std::string>{"data"});
}

TEST_F(PictureCacheTest, MissingOrDamagedFilesLoadAsErrors) {
  PictureCache cache(data);
  EXPECT_FALSE(cache.load("never-saved.png").ok());
  // The signature is valid, so the error has to come from parsing what follows it.
  ASSERT_EQ(writeFileAtomic(data / "broken.png", "\x89PNG\r\n\x1a\n and nothing more"), std::nullopt);
  const auto loaded = cache.load("broken.png");
  EXPECT_FALSE(loaded.ok());
  EXPECT_TRUE(loaded.picture.rgba.empty());
}

TEST_F(PictureCacheTest, SymbolicLinkIsNeitherReadNorWrittenThrough) {
  const fs::path outside = root / "outside.png";
  const Picture secret = test::solidPicture(1, 1, 1, 2, 3);
  ASSERT_EQ(writeFileAtomic(outside, encodePng(secret).bytes), std::nullopt);
  fs::create_symlink(outside, data / "linked.png");
  PictureCache cache(data);

  EXPECT_FALSE(cache.exists("linked.png"));
  const auto loaded = cache.load("linked.png");
  EXPECT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error, "cached picture is a symbolic link");

  // The save has to swap the link itself for a regular file; writing through it would change the
  // picture in root.
  ASSERT_EQ(cache.save("linked.png", test::solidPicture(2, 2, 9, 9, 9)), std::nullopt);
  EXPECT_FALSE(fs::is_symlink(data / "linked.png"));
  EXPECT_TRUE(cache.exists("linked.png"));
  // Seen from root the target is a regular file, so a second cache there can load it and compare
  // its pixels.
  const auto outsideNow = PictureCache(root).load("outside.png");
  ASSERT_TRUE(outsideNow.ok());
  EXPECT_EQ(outsideNow.picture.rgba, secret.rgba);
}

TEST_F(PictureCacheTest, SpecialFilesAreNotPictures) {
  // A blocking open of a FIFO for reading waits for a writer, so a load that opened it before
  // checking its type would hang here instead of failing.
  ASSERT_EQ(::mkfifo((data / "pipe.png").c_str(), 0600), 0);
  fs::create_directory(data / "folder.png");
  PictureCache cache(data);
  for (const char* name : {"pipe.png", "folder.png"}) {
    EXPECT_FALSE(cache.exists(name)) << name;
    EXPECT_FALSE(cache.load(name).ok()) << name;
  }
}

}  // namespace
}  // namespace ct
