/*
 * Builds a control canvas from four translucent pads, each an image with a HoldButton that names
 * its drive action and a text label on top. The vehicle kind changes only the size of the pads.
 */
#include "content/TouchControls.h"

#include "content/UiKit.h"
#include "game/kit/HoldButton.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"

namespace ct {
namespace {

void hold(Engine& e, GameObject& canvas, const char* name, DriveAction action, Vec2 anchor, Vec2 offset, Vec2 size,
          const char* label, Color color) {
  Image& pad = ui::image(e, canvas, name, {anchor, offset, size}, color);
  pad.gameObject().AddComponent<HoldButton>().action = action;
  // The label is a child of the pad, centred on it and of the same size, so it follows wherever
  // the pad goes.
  ui::text(e, pad.gameObject(), "Text", {{0.5f, 0.5f}, {0, 0}, size}, label, 30, {1, 1, 1, 0.9f});
}

}  // namespace

GameObject& buildTouchControls(Engine& engine, std::string canvasName, VehicleKind kind, int sortingOrder) {
  GameObject& canvas = ui::canvas(engine, std::move(canvasName), sortingOrder);
  const Color steer{0.1f, 0.1f, 0.12f, 0.45f}, go{0.15f, 0.6f, 0.25f, 0.55f}, stop{0.75f, 0.2f, 0.15f, 0.55f};
  // Neighbouring pads are 160 apart, so a car's pad of 150 leaves a gap of 10 and a bike's of 130
  // leaves 30. A wider pad needs new offsets.
  const Vec2 pad = kind == VehicleKind::Bike ? Vec2{130, 130} : Vec2{150, 140};
  hold(engine, canvas, "Left", DriveAction::Left, {0, 0}, {110, 110}, pad, "<", steer);
  hold(engine, canvas, "Right", DriveAction::Right, {0, 0}, {270, 110}, pad, ">", steer);
  // Anchored to the right edge, hence the negative x offset.
  hold(engine, canvas, "Accelerate", DriveAction::Accelerate, {1, 0}, {-110, 150}, {pad.x, pad.y * 1.3f}, "GO", go);
  hold(engine, canvas, "Reverse", DriveAction::Reverse, {1, 0}, {-270, 110}, pad, "STOP", stop);
  return canvas;
}

}  // namespace ct
