#pragma once
#include <memory>
#include <vector>

#include "runtime/Math.h"

namespace ct {

class Engine;
class GameObject;
struct Material;

// Every shape of a kit vehicle painted in its factory colour comes to share one material,
// which is returned: painting it repaints the vehicle.
std::shared_ptr<Material> sharePaint(GameObject& vehicle, Color factory);

// A kit vehicle standing still as a showroom piece: its body kinematic, its controllers,
// driver and engine sound off; its collider stays for the pointer's ray.
void makeShowroomPiece(GameObject& vehicle);

// The level's vehicles as the garage and the wardrobe left them: each in its bought colour
// (its factory paint until one is bought) and each bike's rider in the bought outfit.
void dressLevelVehicles(Engine& engine, const std::vector<GameObject*>& vehicles, const std::vector<GameObject*>& riders);

}  // namespace ct
