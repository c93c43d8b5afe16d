/*
 * Sets the starting visibility of four optional objects: parkingof is switched on, the other three
 * off, nulls skipped.
 */
#include "game/gameplay/player.h"

#include "runtime/GameObject.h"

namespace ct {

void player::Start() {
  if (parkingof) parkingof->SetActive(true);
  for (GameObject* o : {parkingImgObj, pizzaman, boystop})
    if (o) o->SetActive(false);
}

void player::Remap(const CloneMap& map) {
  for (GameObject** o : {&parkingof, &parkingImgObj, &pizzaman, &boystop}) *o = map.map(*o);
}

}  // namespace ct
