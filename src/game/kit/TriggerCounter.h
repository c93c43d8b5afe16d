#pragma once
#include <string>

#include "runtime/Component.h"

namespace ct {

class Text;

// Counts what enters this trigger and says so on a text and in the debug log:
// "CheckPoint entered by Bike".
class TriggerCounter : public Behaviour<TriggerCounter> {
 public:
  Text* text = nullptr;
  std::string label = "Checkpoints";
  int count() const { return count_; }

  void OnTriggerEnter(GameObject& other) override;

 private:
  int count_ = 0;
};

}  // namespace ct
