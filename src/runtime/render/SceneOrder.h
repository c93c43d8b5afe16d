#pragma once
#include <cstddef>
#include <vector>

namespace ct {

class Component;
class Engine;
class GameObject;

// Where an object comes in scene order, as the place of its root among the roots and then
// of each object on the way down among its siblings: keys compare as the order does.
std::vector<std::size_t> sceneOrderKey(const Engine& engine, const GameObject& object);

// Of the given components, the one whose object comes first in scene order (depth first,
// roots and children in order); nothing when none of them is in the scene.
Component* firstInSceneOrder(const Engine& engine, const std::vector<Component*>& candidates);

}  // namespace ct
