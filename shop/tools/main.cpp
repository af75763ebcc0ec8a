/*
 * Passes the arguments after the program name to RunShopDesignTool and returns its exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "shop/tools/shop_design_tool.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunShopDesignTool(args, std::cout, std::cerr);
}
