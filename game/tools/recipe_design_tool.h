// The recipe table's design-time tool: collects recipes and gives new ones ids, rebuilds the
// key-form days from the designed days, and writes the days into (or reads them from) the
// serialised string that the remote settings carry.
//
// Commands run in order on one recipe-manager file, which is written back (atomically) only
// when every command succeeded. Exit status: 0 done, 1 a data or file error (nothing written),
// 2 a usage error.
#pragma once

#include <ostream>
#include <string>
#include <vector>

int RunRecipeDesignTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
