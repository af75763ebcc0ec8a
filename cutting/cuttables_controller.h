// CuttablesController: the class-wide registry of every live cuttable ingredient, which the
// knife, the stages and the utensils walk.
//
// Cuttables register at creation and unregister at removal; the registry holds weak handles,
// so an entry destroyed this frame never shows in Cuttables(). The level empties it when it is
// created and when it is removed (through the kitchen's LiveCuttables view, installed here).
#pragma once

#include <vector>

class Cuttable;

class CuttablesController {
 public:
  CuttablesController() = delete;

  // The live cuttables in registration order.
  static std::vector<Cuttable*> Cuttables();
  static std::size_t Count();
  static bool Contains(const Cuttable* cuttable);
  // Adds when not present.
  static void Register(Cuttable* cuttable);
  // Removes when present.
  static void Unregister(Cuttable* cuttable);
  static void Initialize();
  static void Clear();
  // Points the kitchen's LiveCuttables view at this registry (done on first registration).
  static void InstallBackend();
};
