/*
 * Keeps one menu music object, the first to wake, and closes the rate-us window on either answer.
 */
#include "game/frontend/musicmanager.h"

#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

void musicmanager::Awake() {
  // The reference is weak, so after the holder is gone the next one to wake can take over.
  if (ins.get()) {
    engine().Destroy(gameObject());
    return;
  }
  ins = Weak<musicmanager>(this);
  audio = gameObject().GetComponent<AudioSource>();
}

void RateUs::Start() {
  if (RateUsWindow) RateUsWindow->SetActive(false);
}

void RateUs::Remap(const CloneMap& map) { map(RateUsWindow); }

void RateUs::now() {
  if (RateUsWindow) RateUsWindow->SetActive(false);
  engine().time().timeScale = 1;
}

void RateUs::Later() { now(); }

}  // namespace ct
