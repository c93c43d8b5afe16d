#pragma once
#include <string>
#include <vector>

#include "runtime/Component.h"

namespace ct {

class GameObject;
class Image;
class Text;

// The loading screen: a bar that fills in 3 seconds, then the next scene loads in the
// background, once.
class Loading : public Behaviour<Loading> {
 public:
  std::string Next_Loaded_scene = "MainScene";
  Image* img = nullptr;
  Text* display_text = nullptr;
  std::vector<std::string> instructions;
  GameObject* singlemodepanel = nullptr;
  GameObject* multimodepanel = nullptr;
  Text* player1text = nullptr;
  Text* player2text = nullptr;
  std::vector<std::string> Other_players_names;
  bool isload = false;
  int insindex = 0;

  void Start() override;
  void Update() override;
  void Remap(const CloneMap& map) override;
  void Loading_scene();
};

// Loads "MainScene" `Loading_time` seconds after it starts.
class LoadingScript : public Behaviour<LoadingScript> {
 public:
  float Loading_time = 3.0f;
  int level = 0;

  void Awake() override;
  void Start() override;
};

}  // namespace ct
