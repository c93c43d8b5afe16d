/*
 * Runs the wait between choosing a level and playing it. Loading picks a random hint, sets up the
 * panel for the saved mode, then fills its bar frame by frame and asks for the next scene when it
 * is full. In multiplayer it also chooses the opponent from the saved level and stores the name
 * for later scenes. LoadingScript is a plainer timer that loads the main scene after a delay.
 */
#include "game/frontend/Loading.h"
#include "game/common/SceneNames.h"

#include <algorithm>
#include <random>

#include "game/progress/SavedKeys.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/SavedSettings.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace ct {

void Loading::Start() {
  auto& settings = engine().settings();
  if (!instructions.empty()) {
    // Both ends are included, so five hints give 0 to 4. An empty list must be skipped, as its
    // range would be 0 to -1.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(instructions.size()) - 1);
    insindex = pick(engine().random());
    if (display_text) display_text->text = instructions[static_cast<std::size_t>(insindex)];
  }
  const std::string mode = settings.GetString(keys::Mode);
  if (mode == keys::mode::TimeTrial) {
    if (singlemodepanel) singlemodepanel->SetActive(true);
    if (multimodepanel) multimodepanel->SetActive(false);
  } else if (mode == keys::mode::MultiPlayer) {
    if (singlemodepanel) singlemodepanel->SetActive(false);
    if (multimodepanel) multimodepanel->SetActive(true);
    if (player1text) player1text->text = settings.GetString(keys::Name);
    // Level 3 meets the name at entry 2. A level outside the list leaves the opponent's text and
    // the saved name as they were.
    const int entry = settings.GetInt(keys::CurrentLevel) - 1;
    if (entry >= 0 && static_cast<std::size_t>(entry) < Other_players_names.size()) {
      const std::string& opponent = Other_players_names[static_cast<std::size_t>(entry)];
      if (player2text) player2text->text = opponent;
      settings.SetString(keys::OpponentName, opponent);
    }
  }
  if (img) img->fillAmount = 0.0f;
}

void Loading::Update() {
  if (!img) return;
  // Each frame adds its share of 3 seconds: 0.03 s adds 0.01, so about 100 such frames fill the
  // bar.
  img->fillAmount = std::min(1.0f, img->fillAmount + engine().time().deltaTime / 3.0f);
  if (img->fillAmount >= 1.0f && !isload) {
    // Update keeps running during the background load with the bar still full; the flag stops it
    // from asking for the scene again.
    isload = true;
    Loading_scene();
  }
}

void Loading::Loading_scene() { engine().scenes().LoadSceneAsync(Next_Loaded_scene); }

void Loading::Remap(const CloneMap& map) {
  map(img);
  map(display_text);
  map(singlemodepanel);
  map(multimodepanel);
  map(player1text);
  map(player2text);
}

void LoadingScript::Awake() { level = engine().settings().GetInt(keys::CurrentLevel); }

void LoadingScript::Start() {
  Invoke(Loading_time, [this] { engine().scenes().LoadScene(scene::MainScene); });
}

}  // namespace ct
