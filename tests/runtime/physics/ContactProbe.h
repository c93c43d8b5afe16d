/*
 * Supplies the physics tests with a component that turns contact hooks into journal lines, and
 * with helpers that build a box or a ball in one call. A hook is noted first and handed to the
 * test's callback afterwards, so the line stands even if the callback destroys or disables
 * something.
 */
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/Probe.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/Collision.h"
#include "runtime/physics/Rigidbody.h"

namespace ct::test {

// Notes contact hooks as "label.Hook(other)"; `then` runs after each note.
class ContactProbe : public Behaviour<ContactProbe> {
 public:
  ContactProbe(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}
  void OnTriggerEnter(GameObject& other) override { note("OnTriggerEnter", other.name); }
  void OnTriggerStay(GameObject& other) override { note("OnTriggerStay", other.name); }
  void OnTriggerExit(GameObject& other) override { note("OnTriggerExit", other.name); }
  void OnCollisionEnter(const Collision& c) override { note("OnCollisionEnter", c.gameObject->tag); }

  std::function<void(std::string_view hook)> then;

 private:
  void note(std::string_view hook, const std::string& other) {
    journal_->note(label_ + "." + std::string(hook) + "(" + other + ")");
    if (then) then(hook);
  }
  // Not owned; probes on several objects can share one journal, which keeps their lines in the
  // order the hooks ran.
  Journal* journal_;
  std::string label_;
};

// Adds no Rigidbody, so the result is static scenery or a trigger until a caller adds one.
inline GameObject& box(Engine& e, std::string name, Vec3 at, Vec3 size, bool trigger = false) {
  GameObject& o = e.CreateObject(std::move(name));
  o.transform().localPosition = at;
  auto& c = o.AddComponent<BoxCollider>();
  c.size = size;
  c.isTrigger = trigger;
  return o;
}

inline Rigidbody& ball(Engine& e, std::string name, Vec3 at, float radius = 0.25f) {
  GameObject& o = e.CreateObject(std::move(name));
  o.transform().localPosition = at;
  o.AddComponent<SphereCollider>().radius = radius;
  return o.AddComponent<Rigidbody>();
}

}  // namespace ct::test
