#pragma once
#include <string>

#include "runtime/Component.h"
#include "runtime/Math.h"

namespace ct {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Behaviour<Text> {
 public:
  std::string text;
  int fontSize = 24;
  Color color{0, 0, 0, 1};
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
};

}  // namespace ct
