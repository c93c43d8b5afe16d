#include "app/cli/Cli.h"

#include <iostream>

namespace ct::cli {

int main(int, char**) {
  std::cout << "Courier Town\n";
  return 0;
}

}  // namespace ct::cli
