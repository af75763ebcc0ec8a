#include "game/tools/recipe_design_tool.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(RecipeDesignToolTest, HelpPrintsUsage) {
  std::ostringstream out, err;
  EXPECT_EQ(RunRecipeDesignTool({"--help"}, out, err), 0);
  EXPECT_NE(out.str().find("Usage"), std::string::npos);
}
