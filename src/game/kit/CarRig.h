#pragma once
#include "runtime/Component.h"

namespace ct {

// The car's drive train. The car controller drives the wheels only while this is on;
// switched off, the car takes no input and does not drive itself.
class CarRig : public Behaviour<CarRig> {};

}  // namespace ct
