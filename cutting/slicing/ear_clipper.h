// The ear-clipping steps shared by Triangulator and its pooled twin TriangulatorTest.
//
// The host owns the lists (points, edges, triangles, triangle edges, duplicate edges, loops
// and their concavity flags) and decides how the overlap test runs; this template walks them.
// Loop references are fetched again after every step that can add or remove a loop.
#pragma once

#include <cstddef>

#include "cutting/slicing/slice_math.h"
#include "platform/log/log.h"

namespace Kerfwright::detail {

// Host must provide: Points(), Edges(), Triangles(), TriangleEdges(), DuplicateEdges(),
// Normal(), LoopCount(), Loop(i), Flags(i), NewLoop() -> index, RemoveLoop(i), and
// Overlaps(a, b, c, A, B, C, loopIndex) for the corners a, b, c at positions A, B, C.
template <class Host>
class EarClipper {
 public:
  // Only a reference is kept, so the host must outlive the clipper.
  explicit EarClipper(Host& host) : _h(host) {}

  // EarPass reads the flags of all loops, holes included, and its merges append to the duplicate
  // list, so both are prepared before it. Duplicates go last because erasing edges shifts slots
  // that the loops still use.
  void Run() {
    FindLoops();
    FindConcavities();
    _h.DuplicateEdges().clear();
    EarPass();
    FanFill();
    RemoveDuplicateEdges();
  }

  // With the normal along +z, l0 = (1,0,0) and l1 = (0,1,0) give -1, a convex turn; l1 = (0,-1,0)
  // gives 1, concave. A straight corner gives 0 and counts as convex.
  bool Concave(const Vector3& l0, const Vector3& l1) const {
    return Dot(l1, Cross(l0, _h.Normal())) > 0.0f;
  }

  // Recomputes the flag of every corner; used by FindConcavities and the diagnostic.
  template <class Loop, class Flags>
  void ComputeFlags(const Loop& loop, Flags& flags) const {
    const int n = static_cast<int>(loop.size());
    flags.resize(n);
    for (int k = 0; k < n; ++k) flags[k] = ComputeFlag(loop, k);
  }

  // Flag k describes the corner where edge k ends, not where it starts; the modulo joins the last
  // edge to the first.
  template <class Loop>
  bool ComputeFlag(const Loop& loop, int k) const {
    const int n = static_cast<int>(loop.size());
    const Vector3& p0 = P(Start(loop[k]));
    const Vector3& p1 = P(Start(loop[(k + 1) % n]));
    const Vector3& p2 = P(Start(loop[(k + 2) % n]));
    return Concave(Sub(p1, p0), Sub(p2, p1));
  }

 private:
  // A slot is the position of an edge's start in the flat list, with its end right after it: in
  // 0,1,1,2,2,0 slot 2 is the edge from 1 to 2.
  int Start(int slot) const { return _h.Edges()[slot]; }
  int End(int slot) const { return _h.Edges()[slot + 1]; }
  const Vector3& P(int index) const { return _h.Points()[index]; }
  int Size(int loopIndex) const { return static_cast<int>(_h.Loop(loopIndex).size()); }

  // Chains edges in list order and closes a loop when an edge ends at the loop's first point:
  // 0,1,1,2,2,0 becomes {0, 2, 4}.
  void FindLoops() {
    auto& edges = _h.Edges();
    const int count = static_cast<int>(edges.size());
    int current = _h.NewLoop();
    for (int slot = 0; slot + 1 < count; slot += 2) {
      auto& loop = _h.Loop(current);
      if (!loop.empty() && edges[slot] != edges[slot - 1]) {
        // Logged at every break; the open run is left out, the loops after it still count.
        platform::LogError("The edges do not form an edge loop!");
        loop.clear();
      }
      loop.push_back(slot);
      if (edges[slot + 1] == edges[loop[0]]) current = _h.NewLoop();
    }
    _h.RemoveLoop(current);  // unfinished or empty
  }

  void FindConcavities() {
    for (int li = 0; li < _h.LoopCount(); ++li) ComputeFlags(_h.Loop(li), _h.Flags(li));
  }

  // Clips the corner after edge i if it is convex, overlaps nothing and holds no corner of another
  // loop. If it does hold one, that loop is merged in and the same i is tried again.
  void EarPass() {
    for (int li = 0; li < _h.LoopCount(); ++li) {
      int n = Size(li);
      if (n >= 3) {
        int i = 0, skipped = 0;
        do {
          if (_h.Flags(li)[i]) {
            ++skipped;
            ++i;
          } else {
            const int second = (i + 1) % n, third = (i + 2) % n;
            if (IsTriangleOverlappingLoop(i, second, third, li)) {
              ++skipped;
              ++i;
            } else {
              int swallowed = -1;
              if (MergeLoops(i, second, third, li, swallowed)) {
                skipped = 0;
                // Removing an earlier loop moves this one down: loop 2 that swallows loop 0
                // becomes loop 1.
                if (swallowed < li) --li;
              } else {
                // Index i is not advanced: it now holds the new edge, or lies past the end and
                // wraps below.
                FillTriangle(i == 0 ? n - 1 : i - 1, i, second, third, li);
                skipped = 0;
              }
            }
          }
          n = Size(li);
          // Must stand before the wrap, which zeroes skipped. A full pass without a clip gives
          // skipped == n and stops here; in the other order it would circle forever.
          if (skipped >= n) break;
          if (i >= n) {
            i = 0;
            skipped = 0;
          }
        } while (n > 2);
      }
      // Stepping back visits the loop that moves into the freed place. A loop that still has three
      // or more edges stays for FanFill.
      if (Size(li) <= 2) {
        _h.RemoveLoop(li);
        --li;
      }
    }
  }

  // Fills what EarPass gave up on, with no test of shape or overlap. The triangles all share the
  // start of entry 1; the modulo makes the last index 0 when three edges remain.
  void FanFill() {
    for (int li = 0; li < _h.LoopCount(); ++li) {
      while (Size(li) >= 3) FillTriangle(0, 1, 2, 3 % Size(li), li);
    }
  }

  bool IsTriangleOverlappingLoop(int first, int second, int third, int li) {
    const auto& loop = _h.Loop(li);
    const int a = Start(loop[first]), b = Start(loop[second]), c = Start(loop[third]);
    return _h.Overlaps(a, b, c, P(a), P(b), P(c), li);
  }

  bool MergeLoops(int first, int second, int third, int li, int& swallowed) {
    int other = -1, anchor = -1;
    if (!FindClosestPointInTriangle(first, second, third, li, other, anchor)) {
      swallowed = -1;
      return false;
    }
    InsertLoop(first, li, anchor, other);
    // Only now may the hole go, since InsertLoop copies its slots and flags.
    _h.RemoveLoop(other);
    swallowed = other;
    return true;
  }

  bool FindClosestPointInTriangle(int first, int second, int third, int li, int& other,
                                  int& anchor) const {
    const auto& loop = _h.Loop(li);
    const Vector3& A = P(Start(loop[first]));
    const Vector3& B = P(Start(loop[second]));
    const Vector3& C = P(Start(loop[third]));
    // Points from edge AB into the ear, so the smallest dot product marks the corner nearest AB;
    // on a tie the first one found stays.
    const Vector3 dir = Cross(_h.Normal(), Sub(B, A));
    bool found = false;
    float best = 0.0f;
    for (int m = 0; m < _h.LoopCount(); ++m) {
      if (m == li) continue;
      const auto& hole = _h.Loop(m);
      const auto& flags = _h.Flags(m);
      const int size = static_cast<int>(hole.size());
      for (int k = 0; k < size; ++k) {
        // The flag belongs to the end of edge k, so q is that end and the anchor is the next edge,
        // which starts at q.
        if (!flags[k]) continue;
        const Vector3& q = P(End(hole[k]));
        if (!InsideEar(q, A, B, C)) continue;
        const float d = Dot(Sub(q, A), dir);
        if (!found || d < best) {
          found = true;
          best = d;
          other = m;
          anchor = (k + 1) % size;
        }
      }
    }
    return found;
  }

  // A zero cross product counts as inside, so a corner exactly on the ear's border still causes a
  // merge.
  bool InsideEar(const Vector3& p, const Vector3& t0, const Vector3& t1, const Vector3& t2) const {
    const Vector3& n = _h.Normal();
    const Vector3 a = Sub(t0, p), b = Sub(t1, p), c = Sub(t2, p);
    return !(Dot(Cross(a, b), n) < 0.0f || Dot(Cross(b, c), n) < 0.0f ||
             Dot(Cross(c, a), n) < 0.0f);
  }

  // Leads the outline from a to p, round the hole and back to a. For a hole of 4 edges put in at
  // 0, entry 0 is s2, entries 1 to 4 are the hole, entry 5 is s1 and the old entry 0 becomes 6. s2
  // must directly follow s1 in the edge list, as RemoveDuplicateEdges relies on it.
  void InsertLoop(int at, int li, int anchor, int m) {
    auto& edges = _h.Edges();
    auto& loop = _h.Loop(li);
    auto& flags = _h.Flags(li);
    const auto& hole = _h.Loop(m);
    const auto& holeFlags = _h.Flags(m);
    const int a = Start(loop[at]);
    const int p = Start(hole[anchor]);
    const int s1 = static_cast<int>(edges.size());
    edges.push_back(p);
    edges.push_back(a);
    const int s2 = static_cast<int>(edges.size());
    edges.push_back(a);
    edges.push_back(p);
    _h.DuplicateEdges().push_back(s2);

    const int size = static_cast<int>(hole.size());
    loop.insert(loop.begin() + at, static_cast<std::size_t>(size + 2), 0);
    flags.insert(flags.begin() + at, static_cast<std::size_t>(size + 2), false);
    loop[at] = s2;
    for (int j = 0; j < size; ++j) {
      loop[at + 1 + j] = hole[(anchor + j) % size];
      flags[at + 1 + j] = holeFlags[(anchor + j) % size];
    }
    loop[at + size + 1] = s1;

    const int length = static_cast<int>(loop.size());
    // Only these four corners have a new neighbour; the other hole corners keep their copied
    // flags.
    UpdateConcavity((at == 0 ? length : at) - 1, li);
    UpdateConcavity(at, li);
    UpdateConcavity(at + size, li);
    UpdateConcavity(at + size + 1, li);
  }

  void UpdateConcavity(int k, int li) {
    const auto& loop = _h.Loop(li);
    const int e = loop[k];
    const int f = loop[(k + 1) % static_cast<int>(loop.size())];
    _h.Flags(li)[k] = Concave(Sub(P(End(e)), P(Start(e))), Sub(P(End(f)), P(Start(f))));
  }

  // Cuts off corner b and puts the edge from a to c in place of the two edges around it. In a loop
  // of three, e3 already joins c and a, so no edge is added.
  void FillTriangle(int zero, int first, int second, int third, int li) {
    auto& edges = _h.Edges();
    auto& loop = _h.Loop(li);
    auto& flags = _h.Flags(li);
    const int e0 = loop[zero], e1 = loop[first], e2 = loop[second], e3 = loop[third];
    const int a = Start(e1), b = Start(e2), c = Start(e3);
    int slot = e3;
    if (loop.size() != 3) {
      slot = static_cast<int>(edges.size());
      edges.push_back(a);
      edges.push_back(c);
    }
    auto& triangles = _h.Triangles();
    triangles.push_back(a);
    triangles.push_back(b);
    triangles.push_back(c);
    auto& triangleEdges = _h.TriangleEdges();
    triangleEdges.push_back(e1);
    triangleEdges.push_back(e2);
    triangleEdges.push_back(slot);

    loop[second] = slot;
    loop.erase(loop.begin() + first);
    const Vector3& pa = P(a);
    const Vector3& pc = P(c);
    // Both flags are written before the erase, because zero and second are positions from before
    // it.
    flags[zero] = Concave(Sub(pa, P(Start(e0))), Sub(pc, pa));
    flags[second] = Concave(Sub(pc, pa), Sub(P(End(e3)), pc));
    flags.erase(flags.begin() + first);
  }

  // Drops the second copy of each bridge. With d = 12, slot 12 becomes 10, its reversed twin, 14
  // becomes 12, and lower slots stay. The remaining duplicates are positions in the same list and
  // shift as well.
  void RemoveDuplicateEdges() {
    auto& edges = _h.Edges();
    auto& duplicates = _h.DuplicateEdges();
    auto& triangleEdges = _h.TriangleEdges();
    const int count = static_cast<int>(duplicates.size());
    for (int i = 0; i < count; ++i) {
      const int d = duplicates[i];
      if (d < 0 || d + 1 >= static_cast<int>(edges.size())) continue;
      edges.erase(edges.begin() + d, edges.begin() + d + 2);
      for (auto& slot : triangleEdges) {
        if (slot >= d) slot -= 2;
      }
      for (int j = i + 1; j < count; ++j) {
        if (duplicates[j] >= d) duplicates[j] -= 2;
      }
    }
  }

  Host& _h;
};

}  // namespace Kerfwright::detail
