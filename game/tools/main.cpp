/*
 * Hands the arguments after the program name to RunRecipeDesignTool and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "game/tools/recipe_design_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunRecipeDesignTool(args, std::cout, std::cerr);
}
