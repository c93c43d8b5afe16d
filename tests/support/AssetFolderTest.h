#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace ct::test {

// The game reads its asset files from a fresh folder of this test's own ($COURIER_ASSETS).
class AssetFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("COURIER_ASSETS", folder.path().c_str(), 1); }
  void TearDown() override { unsetenv("COURIER_ASSETS"); }
  void write(const std::string& file, const std::string& text) { std::ofstream(folder / file) << text; }

  TempDir folder;
};

}  // namespace ct::test
