#pragma once
// Sound clips, synthesised at start from short recipes: the game ships no sound files.
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  std::vector<float> samples;  // mono, AudioMixer::kSampleRate
  float duration() const;
};

// Every clip the game knows, made on first use (a few hundred milliseconds of work).
const std::vector<AudioClip>& ClipLibrary();
const AudioClip* FindClipByName(const std::string& name);

}  // namespace engine
