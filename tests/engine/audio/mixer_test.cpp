// The mixer on the dummy driver: what the sources play, the samples it produces, voices, and
// attenuation with the distance to the listener (the main camera).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/presentation/camera_listener.h"
#include "engine/render/camera.h"
#include "support/world_fixture.h"

namespace {

using namespace engine;

// The largest distance from silence in either direction; 0 for an empty list.
float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

class MixerTest : public yftest::WorldFixture {
 protected:
  // Builds a world with a mixer on the dummy driver and a camera as the ear. The camera object
  // stays at its starting place, from which the distances in the tests are counted.
  MixerTest() {
    RegisterAudioTypes();
    world.AddService(std::make_unique<CameraListener>());
    mixer = &world.AddService(std::make_unique<AudioMixer>());
    mixer->UseDummyDriver();
    listener = Create("Listener");
    listener->AddComponent<Camera>();
  }
  // Adds a source that does not play yet. It is spatial until a test switches that off, so its
  // gain depends on where it is put.
  AudioSource* Source(const std::string& clip, Vec3 at = Vec3(0)) {
    GameObject* o = Create("Source");
    o->transform().SetPosition(at);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = clip;
    return s;
  }
  // Only borrowed: the world owns the mixer and the listener object.
  AudioMixer* mixer;
  GameObject* listener;
};

TEST_F(MixerTest, EveryClipTheGameNamesIsSynthesisedAndAudible) {
  const char* names[] = {"footstep1", "footstep2", "footstep3", "footstep4", "jump", "land",
                         "ornamentGun", "icicleRifle", "burstGun", "hitscanGun", "freezeGun", "iceRocket",
                         "enemyShot", "enemyAttack", "laserBeam", "freezeBeam", "pushBeam", "cutBeam",
                         "explosion", "smallExplosion", "freeze", "hit", "pickup", "healthPickup",
                         "rocketLaunch", "spinner", "fountain", "fireworkBang", "fuseHiss", "whistle", "crackle",
                         "menuClick"};
  for (const char* n : names) {
    const AudioClip* c = FindClipByName(n);
    ASSERT_NE(c, nullptr) << n;
    EXPECT_GT(c->duration(), 0.03f) << n;
    EXPECT_GT(Peak(c->samples), 0.05f) << n;
    // A clip that stays within 1 is not clamped when it plays alone at full volume.
    EXPECT_LE(Peak(c->samples), 1.0f) << n;
  }
  EXPECT_EQ(FindClipByName("no such clip"), nullptr);
}

TEST_F(MixerTest, TheDummyDriverPullsOneFramesSamplesOfWhatPlays) {
  Step();
  EXPECT_EQ(mixer->lastFrameSamples().size(), 735u * 2);  // 44100 / 60 stereo frames
  EXPECT_EQ(Peak(mixer->lastFrameSamples()), 0.0f);       // silence
  auto* s = Source("laserBeam");
  // Takes distance out of the sum, so the gain is the volume alone and samples can be compared
  // with the clip directly.
  s->spatial = false;
  s->volume = 0.5f;
  s->Play();
  Step();
  ASSERT_TRUE(s->isPlaying());
  // The mix is the clip scaled by the volume, the same on both channels.
  const auto& out = mixer->lastFrameSamples();
  const AudioClip* clip = FindClipByName("laserBeam");
  // Spot checks: steps of 97 look at eight of the 735 stereo frames. Frame i has its left sample
  // at 2i and its right one at 2i + 1, while the clip has one sample per frame.
  for (size_t i = 0; i < 735; i += 97) {
    EXPECT_NEAR(out[2 * i], clip->samples[i] * 0.5f, 1e-5f) << i;
    EXPECT_EQ(out[2 * i], out[2 * i + 1]);
  }
  s->Stop();
  Step();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Peak(mixer->lastFrameSamples()), 0.0f);
}

// The dummy driver moves the voices on every frame whether or not anything reads the mix; a
// read gives the last frame's samples as they were when that frame ended.
TEST_F(MixerTest, FramesNobodyReadsStillMoveTheVoicesOn) {
  const AudioClip* clip = FindClipByName("explosion");
  const size_t frames = 735, length = clip->samples.size();
  // The clip must outlast the frames stepped below, or there would be nothing left to compare.
  ASSERT_GT(length, 4 * frames);
  auto* s = Source("explosion");
  s->spatial = false;
  s->volume = 0.5f;
  s->Play();
  for (int i = 0; i < 3; ++i) Step();  // nothing read
  mixer->SetMuted(true);               // after the frame: its samples were heard already
  const auto& out = mixer->lastFrameSamples();
  ASSERT_EQ(out.size(), frames * 2);
  // Three frames have passed, so the last one covers clip samples 1470 to 2204, hence the offset
  // of two frames.
  for (size_t i = 0; i < frames; i += 89) EXPECT_NEAR(out[2 * i], clip->samples[2 * frames + i] * 0.5f, 1e-5f) << i;
  // The second read must return the same buffer and not mix again, which would move the voices on.
  EXPECT_EQ(&mixer->lastFrameSamples(), &out);
  EXPECT_NEAR(mixer->lastFrameSamples()[0], clip->samples[2 * frames] * 0.5f, 1e-5f) << "read twice, the same";
  mixer->SetMuted(false);
  // The one-shot ends in the frame its clip runs out in, unread as when read.
  int frame = 3;
  while (s->isPlaying() && frame < 1000) {
    Step();
    ++frame;
  }
  // A clip of 3000 samples, for example, fills 4 frames of 735 and ends in the 5th: 3000 / 735 + 1
  // = 5.
  EXPECT_EQ(frame, int(length / frames) + 1);
}

TEST_F(MixerTest, TwoVoicesAddUpAndTheSumIsClamped) {
  auto* a = Source("explosion");
  auto* b = Source("explosion");
  a->Play();
  Step();
  // A copy, because the reference would show the next frame's samples after the next Step.
  const std::vector<float> one = mixer->lastFrameSamples();
  Log::Clear();
  // Restart both together: every sample is twice the single one, clamped to -1..1.
  a->Play();
  b->Play();
  Step();
  const auto& two = mixer->lastFrameSamples();
  const AudioClip* clip = FindClipByName("explosion");
  for (size_t i = 0; i < 735; i += 53) {
    // A sample of 0.6 doubles to 1.2 and is cut to 1.
    const float expected = std::clamp(2 * clip->samples[i], -1.0f, 1.0f);
    EXPECT_NEAR(two[2 * i], expected, 1e-5f) << i;
  }
  EXPECT_GT(Peak(one), 0.0f);
}

TEST_F(MixerTest, OneShotsDoNotStopOrReplaceTheSourcesClip) {
  auto* s = Source("laserBeam");
  s->loop = true;
  s->Play();
  s->PlayOneShot("freeze");
  s->PlayOneShot("unknownClip");  // nothing plays, nothing breaks
  Step();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->clip, "laserBeam");
  // The loop and the one-shot each hold a voice of their own; the unknown clip takes none and
  // leaves no trace in the history either.
  EXPECT_EQ(mixer->Playing().size(), 2u);
  EXPECT_EQ(mixer->history(), (std::vector<std::string>{"laserBeam", "freeze"}));
  // A loop keeps going past its clip's end; a one-shot ends.
  StepSeconds(1.5);
  EXPECT_TRUE(s->isPlaying());
  ASSERT_EQ(mixer->Playing().size(), 1u);
  EXPECT_EQ(mixer->Playing()[0].clip, "laserBeam");
}

TEST_F(MixerTest, ItHasAtLeastSixteenVoicesAndStealsTheOldestOneShot) {
  static_assert(AudioMixer::kVoiceCount >= 16);
  auto* beam = Source("laserBeam");
  beam->loop = true;
  beam->Play();
  auto* guns = Source("explosion");
  // The loop holds one voice, so three more shots than there are voices means four have to steal.
  // With 16 voices, 15 of the 19 shots find a free one.
  for (int i = 0; i < AudioMixer::kVoiceCount + 3; ++i) guns->PlayOneShot("explosion");
  EXPECT_EQ(int(mixer->Playing().size()), AudioMixer::kVoiceCount);
  EXPECT_TRUE(beam->isPlaying());  // the loop was not stolen
}

TEST_F(MixerTest, ASourcePlayingAgainLeavesTheLoopThatTookItsEndedVoice) {
  auto* a = Source("hit");
  a->spatial = false;
  a->Play();  // a one-shot on a's own voice
  StepSeconds(3);
  ASSERT_FALSE(a->isPlaying()) << "the clip has ended";
  auto* b = Source("laserBeam");
  b->spatial = false;
  b->loop = true;
  b->Play();  // the loop takes the voice a's sound left
  // One voice in use shows that the ended sound of a no longer holds one.
  ASSERT_EQ(mixer->Playing().size(), 1u);
  // Playing again stops the source's previous sound first. If the source remembered only the voice
  // and not which sound was on it, this would silence b's loop.
  a->Play();
  Step();
  EXPECT_TRUE(b->isPlaying()) << "a stopped only its own, ended, sound";
  EXPECT_TRUE(a->isPlaying());
  EXPECT_EQ(mixer->Playing().size(), 2u);
}

// A VoiceId carries more than its slot: two sounds on the same voice have different ids, so a
// caller may keep an old id and use it without harm to the sound that came after.
TEST_F(MixerTest, AnIdOfAnEndedSoundReachesNothingOnItsVoiceLater) {
  const VoiceId first = mixer->Play("hit", 1, false, nullptr);
  ASSERT_TRUE(first);
  mixer->Stop(first);
  const VoiceId next = mixer->Play("laserBeam", 0.5f, true, nullptr);
  // The rest proves something only if the voice really is reused, hence the assert.
  ASSERT_EQ(next.slot(), first.slot()) << "the freed voice is taken again";
  EXPECT_NE(next, first);
  EXPECT_FALSE(mixer->IsPlaying(first));
  // Both calls use the outdated id and must leave the new sound playing at its gain of 0.5.
  mixer->SetGain(first, 0.1f);
  mixer->Stop(first);
  EXPECT_TRUE(mixer->IsPlaying(next));
  ASSERT_EQ(mixer->Playing().size(), 1u);
  EXPECT_EQ(mixer->Playing()[0].voice, next);
  EXPECT_FLOAT_EQ(mixer->Playing()[0].gain, 0.5f);
  EXPECT_FALSE(mixer->Play("no such clip", 1, false, nullptr)) << "an unknown clip plays nothing and names nothing";
}

TEST_F(MixerTest, SpatialSourcesFadeWithDistanceToTheListener) {
  struct Case {
    float distance;
    // Full gain up to a distance of 2, silence from 60 on. At 31 the gain is (60 - 31) / (60 - 2)
    // = 0.5, which fits a straight line between the two.
    float gain;
  } cases[] = {{0, 1}, {2, 1}, {31, 0.5f}, {60, 0}, {500, 0}};
  for (const auto& c : cases) {
    auto* s = Source("laserBeam", {c.distance, 0, 0});
    s->loop = true;
    s->Play();
    Step();
    ASSERT_EQ(mixer->Playing().size(), 1u);
    EXPECT_NEAR(mixer->Playing()[0].gain, c.gain, 1e-5f) << c.distance;
    // Leaves the mixer empty, so that the next case finds its own sound at index 0.
    s->Stop();
  }
  // Moving the listener changes the gain of what already plays.
  auto* s = Source("laserBeam", {31, 0, 0});
  s->loop = true;
  s->Play();
  // Leaves a distance of 31 - 29 = 2, just inside the range of full gain.
  listener->transform().SetPosition({29, 0, 0});
  Step();
  EXPECT_NEAR(mixer->Playing()[0].gain, 1, 1e-5f);
}

TEST_F(MixerTest, DestroyedOrDeactivatedSourcesFallSilent) {
  auto* a = Source("laserBeam");
  a->loop = true;
  a->Play();
  auto* b = Source("spinner");
  b->loop = true;
  b->Play();
  // Two ways for a looping source to vanish without a call to Stop; the mixer has to drop both
  // voices within the next frame.
  a->gameObject().SetActive(false);
  world.Destroy(&b->gameObject());
  Step();
  EXPECT_TRUE(mixer->Playing().empty());
  EXPECT_EQ(Peak(mixer->lastFrameSamples()), 0.0f);
}

TEST_F(MixerTest, PlayOnStartAndNoMixerAreBothFine) {
  auto* s = Source("pickup");
  // Set before the first Step, in which the source starts.
  s->playOnStart = true;
  Step();
  EXPECT_EQ(mixer->history(), std::vector<std::string>{"pickup"});
  // A world without audio: the calls do nothing.
  World quiet;
  quiet.SetScene(std::make_unique<Scene>("Quiet"));
  auto* q = quiet.scene().CreateObject("Q")->AddComponent<AudioSource>();
  q->clip = "jump";
  q->Play();
  EXPECT_FALSE(q->isPlaying());
  q->Stop();
}

TEST_F(MixerTest, TheMasterVolumeScalesTheMixAndStaysInRange) {
  auto* s = Source("laserBeam");
  s->spatial = false;
  s->Play();
  mixer->SetMasterVolume(0.25f);
  Step();
  const AudioClip* clip = FindClipByName("laserBeam");
  // Index 200 is the left sample of stereo frame 100, hence clip sample 100.
  EXPECT_NEAR(mixer->lastFrameSamples()[200], clip->samples[100] * 0.25f, 1e-5f);
  // Values above 1 are cut to 1.
  mixer->SetMasterVolume(7);
  EXPECT_EQ(mixer->masterVolume(), 1.0f);
  // NaN compares false with everything, so a plain clamp would let it through and spoil the whole
  // mix. The volume has to remain 1.
  mixer->SetMasterVolume(std::nanf(""));
  EXPECT_EQ(mixer->masterVolume(), 1.0f);
}

TEST_F(MixerTest, ThePlayHistoryKeepsOnlyTheLatestSounds) {
  auto* s = Source("hit");
  s->spatial = false;
  // Even numbers play "pickup" and odd ones "hit". With "freeze" that makes 41 sounds more than
  // the limit, so numbers 0 to 40 drop out and number 41, a "hit", becomes the oldest.
  for (size_t i = 0; i < AudioMixer::kHistoryLimit + 40; ++i) s->PlayOneShot(i % 2 ? "hit" : "pickup");
  s->PlayOneShot("freeze");
  const auto h = mixer->history();
  ASSERT_EQ(h.size(), AudioMixer::kHistoryLimit);
  EXPECT_EQ(h.front(), "hit");  // the 42nd sound, the oldest one kept
  EXPECT_EQ(h[1], "pickup");
  EXPECT_EQ(h.back(), "freeze");
  mixer->ClearHistory();
  s->PlayOneShot("pickup");
  EXPECT_EQ(mixer->history(), std::vector<std::string>{"pickup"});
}

TEST_F(MixerTest, WithoutAListenerSpatialSourcesPlayAtTheirOwnVolume) {
  listener->SetActive(false);  // no main camera: nobody to hear from
  // With a listener a source this far away would be silent, so hearing it at 0.8 shows that
  // distance is left out altogether.
  auto* s = Source("hit", {500, 0, 0});
  s->volume = 0.8f;
  s->Play();
  Step();
  ASSERT_EQ(mixer->Playing().size(), 1u);
  EXPECT_NEAR(mixer->Playing()[0].gain, 0.8f, 1e-6f);
  EXPECT_EQ(mixer->listener(), nullptr);
}

}  // namespace
