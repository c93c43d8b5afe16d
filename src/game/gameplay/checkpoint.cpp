/*
 * Moves a chain on by one link at a trigger entry; a null link is skipped, so the last needs no
 * successor.
 */
#include "game/gameplay/checkpoint.h"

#include "runtime/GameObject.h"

namespace ct {

void checkpoint::OnTriggerEnter(GameObject&) {
  if (Current_Checkpoint) Current_Checkpoint->SetActive(false);
  if (Next_Checkpoint) Next_Checkpoint->SetActive(true);
}

void checkpoint::Remap(const CloneMap& map) {
  Current_Checkpoint = map.map(Current_Checkpoint);
  Next_Checkpoint = map.map(Next_Checkpoint);
}

}  // namespace ct
