#pragma once

namespace ct {

class Engine;
class GameObject;

// The showroom around the turntables: floor plate (turning), back wall and lights.
GameObject& buildShowroomRoom(Engine& engine);

}  // namespace ct
