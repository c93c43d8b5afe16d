#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ct::test {

// The whole file as text; empty when it cannot be read.
inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace ct::test
