/*
 * Turns the rigidbody's speed into km/h each frame and shows it rounded: 10 m/s reads "36 km/h".
 */
#include "game/kit/Speedometer.h"

#include <cmath>
#include <string>

#include "runtime/GameObject.h"
#include "runtime/physics/Rigidbody.h"
#include "runtime/ui/Text.h"

namespace ct {

float Speedometer::kmh(const GameObject& vehicle) {
  auto* body = vehicle.GetComponent<Rigidbody>();
  return body ? body->speed() * 3.6f : 0.0f;
}

void Speedometer::Update() {
  Text* out = text ? text : gameObject().GetComponent<Text>();
  // With no vehicle, the text keeps its last reading.
  if (!out || !vehicle) return;
  out->text = std::to_string(static_cast<int>(std::lround(kmh(*vehicle.get())))) + " km/h";
}

}  // namespace ct
