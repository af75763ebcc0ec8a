// Octree: a small spatial subdivision of points, with its box (Cube) and point (Point) types.
//
// A cube is given by its centre and half-extents and holds the half-open box
// [centre - half, centre + half) on every axis, so the eight children of a split tile their
// parent without gaps or overlaps: every point inside the root can be inserted. A node stores up
// to `capacity` points, then splits once and hands later points to the first child that holds
// them (north = +y, east = +x, back = +z). Nothing in the game uses it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/vector3.h"

struct Point {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Point() = default;
  Point(float px, float py, float pz) : x(px), y(py), z(pz) {}
  explicit Point(const platform::Vector3& v) : x(v.x), y(v.y), z(v.z) {}

  platform::Vector3 Position() const { return {x, y, z}; }
  // "x,y,z".
  std::string ToString() const;
};

struct Cube {
  float centerX = 0.0f;
  float centerY = 0.0f;
  float centerZ = 0.0f;
  float width = 0.0f;  // half-extents
  float height = 0.0f;
  float depth = 0.0f;

  Cube() = default;
  Cube(float x, float y, float z, float w, float h, float d)
      : centerX(x), centerY(y), centerZ(z), width(w), height(h), depth(d) {}

  bool Contains(const Point& point) const;
};

class Octree {
 public:
  Octree(const Cube& boundary, int capacity);

  // False (logged) when no node holds the point.
  bool Insert(const Point& point);

  const Cube& Boundary() const { return boundary; }
  const std::vector<Point>& Points() const { return points; }
  bool Divided() const { return divided; }
  // The children in insertion order (empty before the split).
  std::vector<const Octree*> Children() const;
  // Debug outline: every cube (green) and every point (white), recursively.
  void DrawDebug() const;

 private:
  void Subdivide();

  Cube boundary;
  int capacity = 1;
  std::vector<Point> points;
  bool divided = false;
  std::unique_ptr<Octree> northEastBack, northWestBack, southEastBack, southWestBack;
  std::unique_ptr<Octree> northEastFront, northWestFront, southEastFront, southWestFront;
};
