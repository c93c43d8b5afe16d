/*
 * Hands the scene manager a builder function for each bike scene's name and builds nothing itself;
 * "BikePhoto" is spelled out here, while the other names come from shared constants.
 */
#include <string>

#include "content/Scenes.h"
#include "game/common/SceneNames.h"
#include "runtime/Engine.h"

namespace ct {

void registerBikeScenes(SceneManager& scenes) {
  scenes.Register(std::string(scene::BikeDeliveries), scenes::buildBikeDeliveries);
  scenes.Register(std::string(scene::BikeShowroom), scenes::buildBikeShowroom);
  scenes.Register(std::string(scene::InAppPurchase), scenes::buildInAppPurchase);
  scenes.Register(std::string(scene::InApp), scenes::buildInApp);
  scenes.Register(std::string(scene::BikeParking), scenes::buildBikeParking);
  scenes.Register(std::string(scene::MadLevel), scenes::buildMadLevel);
  scenes.Register("BikePhoto", scenes::buildBikePhoto);
}

}  // namespace ct
