/*
 * Removes a splash panel after a delay. For loadingPnl the removal also brings up the menu,
 * because OnDisable switches the three objects on, whatever caused the disabling.
 */
#include "game/frontend/loadingPnl.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

void loadingPnl::Start() {
  Invoke(loadingtime, [this] { engine().Destroy(gameObject()); });
}

void loadingPnl::OnDisable() {
  for (GameObject* object : {menupanel, menuscript, Inapscript})
    if (object) object->SetActive(true);
}

void loadingPnl::Remap(const CloneMap& map) {
  map(menupanel);
  map(menuscript);
  map(Inapscript);
}

void loadingPanel::Start() {
  engine().time().timeScale = 1;
  Invoke(kShownFor, [this] { engine().Destroy(gameObject()); });
}

}  // namespace ct
