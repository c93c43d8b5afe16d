#pragma once
#include <string>
#include <vector>

#include "runtime/Weak.h"

namespace ct {

class Component;
class GameObject;

// One delivery level as the level scene holds it: texts, the level's own objects, and per
// delivery a stop, a customer spot and the seconds on the clock.
struct LevelsInfo {
  std::string Level_desc = "Level";
  std::string Level_instructions;
  std::string Customer_Pizza_info;
  std::string Owner_reply;
  std::string delivery_instruction = "Great Job Buddy! Now deliver pizza to next Customer.";
  GameObject* Level_Object = nullptr;
  GameObject* player_vehicle_startpoint = nullptr;
  std::vector<GameObject*> player_drop_point;
  std::vector<GameObject*> pizza_droppoint;
  std::vector<float> Level_timeinSeconds;
  // Reached checkpoints are destroyed; the entries then read as none.
  std::vector<Weak<GameObject>> Cheeckpoints;
  // Kept with the record; the level does not use them.
  GameObject* Level_finish_particles = nullptr;
  std::vector<bool> ismale;
};

// One selectable vehicle of the level scene, in the order of the vehicle list.
struct Players {
  GameObject* player_vehicle = nullptr;
  GameObject* player_vehicle_character = nullptr;
  GameObject* Arrow = nullptr;
  bool isbike = false;
  float camera_distance = 0;
  float camera_height = 0;
  float camera_angle = 0;
  // The kit's components on the vehicle, switched on and off by their enabled flag.
  Component* bikeController = nullptr;
  Component* carRig = nullptr;
  Component* aiDriver = nullptr;
};

}  // namespace ct
