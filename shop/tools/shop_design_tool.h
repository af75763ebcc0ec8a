// The shop's design-time tool: collects item and price assets, gives new ones
// ids, and writes the layout and prices into their serialised strings.
//
// Commands run in order on one manager file, which is written back (atomically)
// only when every command succeeded. Exit status: 0 done, 1 a data or file
// error (nothing written), 2 a usage error.
#pragma once

#include <ostream>
#include <string>
#include <vector>

int RunShopDesignTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
