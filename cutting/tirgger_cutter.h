// TirggerCutter: the component on the knife's blade that turns a cut request into cuts.
//
// Cut() arms the blade's trigger box; cuttables entering it are collected (at most maxTargets,
// each once); at the first contact-stay report the box switches off and, in the next frame, a
// routine cuts the targets one per frame along the blade plane (tilted a little at random),
// pushes the pieces apart with alternating impulses and pushes uncut targets aside. A request
// while a pass runs only re-arms the box; the finish callback stored last is the one called.
// Disarm() drops a pending request and its targets (pointer up, knife mode changes).
#pragma once

#include <functional>
#include <vector>

#include "platform/events/event.h"
#include "platform/math/plane.h"
#include "platform/physics/collider.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/routine.h"

class Cuttable;
class Level;

class TirggerCutter : public platform::Component {
  PLATFORM_COMPONENT(TirggerCutter)

 public:
  using CutFinishCallback = std::function<void(bool anyCut, const std::vector<Cuttable*>& pieces)>;

  // Class-wide: a pass that cut at least one object ended.
  static platform::Event<TirggerCutter*>& OnCut();

  TirggerCutter() = default;
  // Design data only.
  TirggerCutter(const TirggerCutter& other);

  // Design data.
  platform::Event<> onCutObject;                  // raised with OnCut
  platform::Handle<platform::Collider> collider;  // the blade's trigger box
  int maxTargets = 10;

  platform::Event<>& OnCutObject() { return onCutObject; }

  // Arms the box; maxDistance is not used.
  void Cut(float force, float maxDistance, CutFinishCallback onCutFinishCallback);
  // Box off, the collected targets and a pending pass request dropped; a running pass goes on.
  void Disarm();
  bool IsArmed() const;
  bool IsCutting() const { return !_canCut; }
  const std::vector<platform::Handle<Cuttable>>& Targets() const { return _cuttableList; }
  const platform::Plane& CutPlane() const { return _cutPlane; }

  // One object: TryCut, then the pieces pushed apart and re-parented under the level.
  bool CutObject(const platform::Plane& plane, Cuttable* cuttable, std::vector<Cuttable*>& pieces);

  void OnCreate() override;
  void OnRemove() override;
  void OnContactEnter(platform::Collider* other) override;
  void OnContactStay(platform::Collider* other) override;
  void Tick() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::Routine CutObjects(platform::Plane plane,
                               std::vector<platform::Handle<Cuttable>> targets);
  void FinishPass(const std::vector<Cuttable*>& pieces, int count);
  void SetBoxActive(bool active);
  Level* FindLevel();

  int _targetCounter = 0;
  platform::Handle<Level> _cachedLevel;
  platform::Plane _cutPlane;
  float _cutForce = 0.0f;
  bool _isCut = false;
  CutFinishCallback _onCutFinishCallback;
  std::vector<platform::Handle<Cuttable>> _cuttableList;
  bool _canCut = true;
  bool cut = false;
};
