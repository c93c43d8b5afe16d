#include "app/cli/Cli.h"

int main(int argc, char** argv) { return ct::cli::main(argc, argv, {}); }
