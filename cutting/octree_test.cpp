/*
 * Checks the box rule and the tree built on it, mostly with capacity 1 so that the second point
 * already forces a split. Points on faces and corners get the most attention, because there a
 * wrong comparison would lose a point or refuse it.
 */
#include "cutting/octree.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace {

TEST(OctreeTest, CubeHoldsItsMinFacesButNotItsMaxFaces) {
  const Cube cube(0, 0, 0, 1, 2, 3);
  struct Case {
    const char* why;
    Point p;
    bool inside;
  };
  const Case cases[] = {
      {"centre", {0, 0, 0}, true},      {"min x face", {-1, 0, 0}, true},
      {"max x face", {1, 0, 0}, false}, {"max y face", {0, 2, 0}, false},
      {"min z face", {0, 0, -3}, true}, {"outside z", {0, 0, 3.5f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(cube.Contains(c.p), c.inside) << c.why;
}

// The first point stays in the root after the split. The second lands in child 0, whose box is
// centred on 2 with half 2, and the third, negative on all axes, in child 7.
TEST(OctreeTest, SplitsOnceFullAndOffersChildrenInOrder) {
  Octree tree(Cube(0, 0, 0, 4, 4, 4), 1);
  ASSERT_TRUE(tree.Insert(Point(0.5f, 0.5f, 0.5f)));
  EXPECT_FALSE(tree.Divided());
  ASSERT_TRUE(tree.Insert(Point(1, 1, 1)));  // north-east-back
  ASSERT_TRUE(tree.Divided());
  const auto children = tree.Children();
  ASSERT_EQ(children.size(), 8u);
  EXPECT_EQ(children[0]->Points().size(), 1u);
  EXPECT_FLOAT_EQ(children[0]->Boundary().centerX, 2.0f);
  EXPECT_FLOAT_EQ(children[0]->Boundary().width, 2.0f);
  ASSERT_TRUE(tree.Insert(Point(-1, -1, -1)));  // south-west-front
  EXPECT_EQ(children[7]->Points().size(), 1u);
}

TEST(OctreeTest, PointsOnChildBordersAreInserted) {
  // With closed-open boxes the shared faces of the children belong to exactly one of them.
  Octree tree(Cube(0, 0, 0, 2, 2, 2), 1);
  ASSERT_TRUE(tree.Insert(Point(1, 1, 1)));
  // The root is full, so the origin, where all eight children meet, must find a place in child 0.
  EXPECT_TRUE(tree.Insert(Point(0, 0, 0)));
  EXPECT_TRUE(tree.Insert(Point(0, 1.5f, -1)));
  EXPECT_TRUE(tree.Insert(Point(-2, -2, -2)));  // the root's min corner
}

TEST(OctreeTest, PointOutsideIsRefused) {
  Octree tree(Cube(0, 0, 0, 1, 1, 1), 2);
  // x = 1 is the max face of a box with half 1, so it is already outside.
  EXPECT_FALSE(tree.Insert(Point(1, 0, 0)));
  EXPECT_TRUE(tree.Points().empty());
  EXPECT_EQ(Point(1, 2.5f, -3).ToString(), "1,2.5,-3");
}

}  // namespace
