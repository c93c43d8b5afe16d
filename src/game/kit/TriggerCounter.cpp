/*
 * Counts each entry, so an object that comes back counts again, whether or not a text is set.
 */
#include "game/kit/TriggerCounter.h"

#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/ui/Text.h"

namespace ct {

void TriggerCounter::OnTriggerEnter(GameObject& other) {
  ++count_;
  Log::info(gameObject().name + " entered by " + other.name);
  if (text) text->text = label + " " + std::to_string(count_);
}

}  // namespace ct
