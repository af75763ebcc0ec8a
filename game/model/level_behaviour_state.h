// The life of one kitchen stage: None, then Starting and Started, then Finishing and Finished.
#pragma once

enum class LevelBehaviourState : int {
  None = 0,
  Starting = 1,
  Started = 2,
  Finishing = 3,
  Finished = 4,
};
