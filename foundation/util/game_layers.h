// The physics layer names of the game and one-bit masks built from the layer table.
//
// Masks are computed on first use, after the scene has named its layers. An unknown name
// gives mask 0 (and index -1) with an error, never a stray bit.
#pragma once

class GameLayers {
 public:
  static constexpr const char* GAME = "Game";
  static constexpr const char* UI = "UI";
  static constexpr const char* STATIC = "Static";
  static constexpr const char* TRIGGER = "Trigger";
  static constexpr const char* DYNAMIC = "Dynamic";
  static constexpr const char* BALL = "Ball";
  static constexpr const char* IGNORE_RAYCAST = "Ignore Raycast";
  static constexpr const char* VEHICLE = "Vehicle";
  static constexpr const char* GROUND = "Ground";
  static constexpr const char* OBSTACLE = "Obstacle";
  static constexpr const char* CUTTABLE_FORWEARD = "CuttableForward";
  static constexpr const char* CUTTABLE_BACKWARD = "CuttableBackward";
  static constexpr const char* FRYING_PLANE_OBJECTS = "FryingPlaneObjects";
  static constexpr const char* FRYING_PLANE = "FryingPlane";
  static constexpr const char* PLATE = "Plate";
  static constexpr const char* PLATE_OBJECTS = "PlateObjects";
  static constexpr const char* DEADLY = "Deadly";
  static constexpr const char* GATES = "Gates";
  static constexpr const char* HOLE_GROUND = "HoleGround";
  static constexpr const char* AVOID_GROUND = "AvoidGroundObstacle";
  static constexpr const char* VEHICLE_COLLIDER_ENVIRONMENTS = "VehicleColliderEnvironments";
  static constexpr const char* WALL = "Wall";
  static constexpr const char* CONTAINER = "Container";

  static int StaticLayer();
  static int DynamicLayer();
  static int IgnoreRaycast();
  static int VehicleLayer();
  static int GroundLayer();
  static int ObstacleLayer();
  static int DeadlyLayer();
  static int VehicleColliderEnvironmentsLayer();
  static int WallLayer();
  static int HoleGround();
  static int AvoidGround();
  static int BallLayer();
  static int GatesLayer();
  static int CuttableForwardLayer();
  static int CuttableBackwardLayer();
  static int FryingPlaneLayer();
  static int FryingPlaneObjectsRealLayer();
  static int FryingPlaneObjectsLayer();
  static int PlateLayer();
  static int PlateObjectsRealLayer();
  static int PlateObjectsLayer();
  static int ContainerLayer();

  // The one-bit mask of a layer name; 0 with an error for an unknown name.
  static int MaskOf(const char* layerName);
  // Whether bit (layer mod 32) of layerMask is set; false for a negative layer.
  static bool CheckLayer(int layer, int layerMask);
};
