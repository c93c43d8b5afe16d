#pragma once
#include "runtime/Component.h"
#include "runtime/Weak.h"

namespace ct {

class GameObject;
class Text;

// Shows a vehicle's speed on a text as whole km/h ("42 km/h").
class Speedometer : public Behaviour<Speedometer> {
 public:
  Weak<GameObject> vehicle;
  Text* text = nullptr;  // none: the text on this object

  static float kmh(const GameObject& vehicle);
  void Update() override;
};

}  // namespace ct
