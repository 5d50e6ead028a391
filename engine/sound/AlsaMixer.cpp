/*
 * Controls the playback volume and mute switch of the default sound card through ALSA's simple
 * mixer. A successful open finds the element and its volume range, which the other methods use to
 * map to and from 0 to 65535. Until then the setters do nothing and the getters return 0 or false.
 */
#include "sound/AlsaMixer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>

namespace XN {
namespace {
// An element lacking either a volume or a switch counts as not found, so that open can try its
// next name.
snd_mixer_elem_t *AlsaPlaybackElement(snd_mixer_t *mixer, const char *name) {
  snd_mixer_selem_id_t *id;
  snd_mixer_selem_id_alloca(&id);
  snd_mixer_selem_id_set_index(id, 0);
  snd_mixer_selem_id_set_name(id, name);
  snd_mixer_elem_t *element = snd_mixer_find_selem(mixer, id);
  return element && snd_mixer_selem_has_playback_volume(element) && snd_mixer_selem_has_playback_switch(element) ? element
                                                                                                                : nullptr;
}
}  // namespace

Bool AlsaMixer::open() {
  close();
  snd_mixer_t *mixer = nullptr;
  if (snd_mixer_open(&mixer, 0) < 0) return false;
  // Stored before the remaining steps, so that close can release the handle if one of them fails.
  // The element stays null in that case.
  mixer_ = mixer;
  if (snd_mixer_attach(mixer, "default") < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
      snd_mixer_load(mixer) < 0)
    return false;
  snd_mixer_elem_t *element = AlsaPlaybackElement(mixer, "Master");
  if (!element) element = AlsaPlaybackElement(mixer, "PCM");
  // An empty range is refused because reading the volume divides by its width.
  if (!element || snd_mixer_selem_get_playback_volume_range(element, &min_, &max_) < 0 || max_ <= min_) return false;
  element_ = element;
  return true;
}

void AlsaMixer::close() {
  if (mixer_) snd_mixer_close(static_cast<snd_mixer_t *>(mixer_));
  // The element belongs to the mixer and dies with it, so both pointers are cleared together.
  mixer_ = element_ = nullptr;
}

void AlsaMixer::volume(UInt value) {
  if (!element_) return;
  // With a range of 0 to 87, 32768 gives 43.5007 and is set as 44, which reads back as 33144:
  // coarse hardware steps do not return the exact value.
  const long v = min_ + std::lround(Dbl(value) * Dbl(max_ - min_) / 65535);
  snd_mixer_selem_set_playback_volume_all(static_cast<snd_mixer_elem_t *>(element_), v);
}

UInt AlsaMixer::volume() {
  long v = 0;
  if (!element_) return 0;
  snd_mixer_handle_events(static_cast<snd_mixer_t *>(mixer_));  // another program may have changed it
  if (
      snd_mixer_selem_get_playback_volume(static_cast<snd_mixer_elem_t *>(element_), SND_MIXER_SCHN_FRONT_LEFT, &v) < 0)
    return 0;
  return UInt(std::clamp(std::lround(Dbl(v - min_) * 65535 / Dbl(max_ - min_)), 0L, 65535L));
}

void AlsaMixer::mute(Bool on) {
  // ALSA's switch is 1 when sound plays, the opposite of mute.
  if (element_) snd_mixer_selem_set_playback_switch_all(static_cast<snd_mixer_elem_t *>(element_), on ? 0 : 1);
}

Bool AlsaMixer::mute() {
  int on = 1;
  if (!element_) return false;
  snd_mixer_handle_events(static_cast<snd_mixer_t *>(mixer_));
  if (
      snd_mixer_selem_get_playback_switch(static_cast<snd_mixer_elem_t *>(element_), SND_MIXER_SCHN_FRONT_LEFT, &on) < 0)
    return false;
  return !on;
}
}  // namespace XN
