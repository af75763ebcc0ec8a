// Starts the restaurant loop on the first frame and moves the player between levels.
//
// The level number changes here: CreateNextLevel (the level after the restaurant's customer,
// forced garbage collection, stored settings saved so a crash cannot lose the level reached) and
// CreatePrevLevel (-1, never below 0); and in the restaurant's rating, which stores the next
// level number with the customer's coins. Both then show the next customer. The debug console's
// "NextLevel" and "PreviousLevel" options call them while the manager lives.
#pragma once

#include <functional>

#include "foundation/singleton/singleton_component.h"

class Restaurant;

class GameManager : public SingletonComponent<GameManager> {
  PLATFORM_COMPONENT(GameManager)

 public:
  static constexpr const char* NEXT_LEVEL_OPTION = "NextLevel";
  static constexpr const char* PREVIOUS_LEVEL_OPTION = "PreviousLevel";

  // Factor of every cuttable's maximum number of cuts; copied from cutCoeff at creation.
  static inline float coeff = 1.0f;
  float cutCoeff = 1.0f;

  GameManager() = default;
  // Design data only.
  GameManager(const GameManager& other);

  // The scene's restaurant (none until it registers itself).
  Restaurant* CurrentRestaurant() const { return _restaurant; }
  // The restaurant registers itself and the step that shows its next customer
  // (Restaurant::ShowNewCustomer).
  void SetRestaurant(Restaurant* restaurant, std::function<void()> showNewCustomer);

  void StartGameFlow();
  void CreateNextLevel();
  void CreatePrevLevel();
  void CreateCurrent();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnRemove() override;

 private:
  void ShowNewCustomer();

  Restaurant* _restaurant = nullptr;
  std::function<void()> _showNewCustomer;
  bool _ownsDebugOptions = false;
};
