#include "app/desktop/AudioSync.h"

#include <unordered_set>
#include <vector>

#include "app/desktop/AudioMixer.h"
#include "runtime/Audio.h"
#include "runtime/Engine.h"
#include "runtime/GameObject.h"
#include "runtime/render/RenderIndex.h"

namespace ct::desktop {

void AudioSync::sync(Engine& engine) {
  mixer_.setListenerVolume(engine.audio().volume);
  music_ = engine.audio().musicVolume;
  effects_ = engine.audio().effectsVolume;
  mixer_.setPaused(engine.time().paused);
  // A copy: a source's end may not come while it is visited, but the list is the index's.
  std::vector<AudioSource*> sources;
  for (AudioSource* source : RenderIndex::of(engine).sounds())
    if (!source->destroyed() && !source->gameObject().destroyed()) sources.push_back(source);
  for (AudioSource* source : sources) visit(*source);
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!it->second.source) {
      mixer_.stop(it->second.voice);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  const std::unordered_set<const AudioSource*> present(sources.begin(), sources.end());
  std::erase_if(seen_, [&](const auto& entry) { return !present.count(entry.first); });
}

void AudioSync::visit(AudioSource& source) {
  const float group = source.music ? music_ : effects_;
  const bool active = source.isActiveAndEnabled();
  const unsigned long long serial = source.playSerial();
  auto shots = source.takeOneShots();
  const unsigned long long last = seen_.count(&source) ? seen_[&source] : 0;
  seen_[&source] = serial;
  if (active)
    for (auto& shot : shots) mixer_.start(shot.clip, group * source.volume * shot.volume, false);

  auto it = voices_.find(&source);
  const bool wanted = active && source.mainVoicePlaying() && source.clip;
  if (!wanted) {
    if (it != voices_.end()) {
      mixer_.stop(it->second.voice);
      voices_.erase(it);
    }
    return;
  }
  // Play() bumps the serial as each one-shot does; bumps beyond the one-shots are plays.
  const bool replayed = serial - last > shots.size();
  if (it != voices_.end() && (replayed || !mixer_.playing(it->second.voice))) {
    // Only the clip's own end is an ending; a voice gone for any other reason starts again.
    const bool ranOut = !replayed && mixer_.ranOut(it->second.voice);
    mixer_.stop(it->second.voice);
    voices_.erase(it);
    it = voices_.end();
    if (ranOut) {
      source.finishedMainVoice();
      return;
    }
  }
  if (it == voices_.end()) {
    Voice v{&source, mixer_.start(source.clip, group * source.volume, source.loop, AudioMixer::Kind::Main), serial};
    if (v.voice) {
      mixer_.setPitch(v.voice, source.pitch);
      voices_.emplace(&source, v);
    }
    return;
  }
  mixer_.setVolume(it->second.voice, group * source.volume);
  mixer_.setPitch(it->second.voice, source.pitch);
  mixer_.setLoop(it->second.voice, source.loop);
}

}  // namespace ct::desktop
