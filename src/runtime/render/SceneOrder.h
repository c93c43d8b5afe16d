#pragma once
#include <vector>

namespace ct {

class Component;
class Engine;

// Of the given components, the one whose object comes first in scene order (depth first,
// roots and children in order); nothing when none of them is in the scene.
Component* firstInSceneOrder(const Engine& engine, const std::vector<Component*>& candidates);

}  // namespace ct
