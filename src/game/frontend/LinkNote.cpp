/*
 * Compares the application's count of unopened links with the last one seen on each update; a
 * change fills and shows the panel and restarts its timer.
 */
#include "game/frontend/LinkNote.h"

#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Text.h"

namespace ct {

void LinkNote::Start() {
  // Links counted before this point are taken as seen, so they do not open the note.
  seen_ = engine().application().unopenedLinks();
  if (panel) panel->SetActive(false);
}

void LinkNote::Update() {
  const Application& app = engine().application();
  if (app.unopenedLinks() != seen_) {
    seen_ = app.unopenedLinks();
    if (address) address->text = app.lastUnopenedLink();
    if (panel) panel->SetActive(true);
    shownFor_ = 0;
    return;
  }
  if (!panel || !panel->activeSelf()) return;
  // Unscaled time lets the note run out even while timeScale is 0.
  shownFor_ += engine().time().unscaledDeltaTime;
  if (shownFor_ >= kShownSeconds) Close();
}

void LinkNote::Close() {
  if (panel) panel->SetActive(false);
}

}  // namespace ct
