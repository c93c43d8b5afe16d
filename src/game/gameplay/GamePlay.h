#pragma once
#include <memory>
#include <vector>

#include "runtime/Component.h"
#include "runtime/Weak.h"

namespace ct {

struct AudioClip;
class AudioSource;
class GameObject;
class VehicleCamera1;

// One per parking-delivery level: shows the chosen bike, keeps the bike follow camera on it
// and holds the two thank-you voices.
class GamePlay : public Behaviour<GamePlay> {
 public:
  static inline Weak<GamePlay> ins;

  std::vector<GameObject*> bikes;
  VehicleCamera1* camera = nullptr;
  AudioSource* SFXsource = nullptr;
  std::shared_ptr<const AudioClip> maleTU, fmTU;

  void Awake() override;
  void Start() override;
  void Update() override;
  void Remap(const CloneMap& map) override;

  GameObject* chosenBike() const;

 private:
  int index_ = 0;
};

}  // namespace ct
