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
  // A text typed out letter by letter: while `text` is the start of `layoutText`, it stands
  // where it will stand once whole (its lines broken and lined up as the whole text's), so it
  // never moves as it grows.
  std::string layoutText;
};

}  // namespace ct
