/*
 * Moves a model round MovePos by alternating two states held in isWalking. Start puts the model on
 * the first point and enters the initial state; Update then either steps towards FinalPoint or
 * runs down c_time, and calls controlMovement to change over. That method sets the index, target,
 * heading, timer and animator flag together, so a state change should go through it.
 */
#include "game/gameplay/characterwalk.h"

#include "game/gameplay/Facing.h"
#include "runtime/animation/Animator.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"

namespace ct {

void characterwalk::Start() {
  if (!MainModel) MainModel = &gameObject();
  if (!MovePos.empty() && MovePos[0]) {
    MainModel->transform().setPosition(MovePos[0]->position());
    MainModel->transform().setRotation(MovePos[0]->rotation());
  }
  characteranimator = gameObject().GetComponent<Animator>();
  controlMovement(!isWalking);
}

void characterwalk::controlMovement(bool goIdle) {
  if (goIdle) {
    isWalking = false;
    c_time = IdleTime;
    if (characteranimator) characteranimator->SetBool("walk", false);
    return;
  }
  isWalking = true;
  if (characteranimator) characteranimator->SetBool("walk", true);
  if (MovePos.empty()) return;
  // The index advances before use: from 0 with three points the walker heads for 1, then 2, then
  // wraps to 0.
  C_Pos += 1;
  if (C_Pos >= static_cast<int>(MovePos.size())) C_Pos = 0;
  FinalPoint = MovePos[static_cast<std::size_t>(C_Pos)];
  if (!FinalPoint || !MainModel) return;
  // Only the heading changes; any tilt about the other axes stays.
  Transform& model = MainModel->transform();
  const Vec3 to = FinalPoint->position() - model.position();
  const Vec3 forward = model.rotation().rotate({0, 0, 1});
  const Quat currentYaw = yawTowards({forward.x, 0, forward.z});
  // Rotation equals yaw times tilt, so undoing the current yaw leaves the tilt to put back under
  // the new one.
  const Quat tilt = currentYaw.inverse() * model.rotation();
  if (Vec3{to.x, 0, to.z}.length() > 1e-5f) model.setRotation(yawTowards({to.x, 0, to.z}) * tilt);
}

void characterwalk::Update() {
  if (isWalking) {
    if (!FinalPoint || !MainModel) return;
    Transform& model = MainModel->transform();
    const Vec3 here = model.position();
    const Vec3 to = FinalPoint->position() - here;
    const float distance = to.length();
    // walkspeed x 0.01 a sixtieth of a second of the game's clock: still while it stands.
    const float step = walkspeed * 0.01f * engine().time().deltaTime * 60.0f;
    if (step <= 0) return;
    // With walkspeed 2 the step is 1.2 units a second. Landing exactly on the point when it is
    // within one step prevents overshoot and a division by zero.
    model.setPosition(distance <= step ? FinalPoint->position() : here + to * (step / distance));
    if ((FinalPoint->position() - model.position()).length() < 2) controlMovement(true);
  } else if (c_time > 0) {
    c_time -= engine().time().deltaTime;
    if (c_time <= 0) controlMovement(false);
  }
}

void characterwalk::Remap(const CloneMap& map) {
  MainModel = map.map(MainModel);
  characteranimator = map.map(characteranimator);
}

}  // namespace ct
