#pragma once
// Whether a person is playing: the game says when it is being played, a dialog asks for the
// pointer, and the back ends count what a person does. The desktop back end reads it to decide
// whether the mouse is captured for looking.
namespace engine {

class PlayState {
 public:
  // Whether the game is being played now (a player is in control), as the game says. On the
  // desktop the mouse is captured for looking, and the play-only keys are live, while this
  // holds, the window has focus and the clock runs. Off until the game says otherwise.
  void SetPlaying(bool playing) { playing_ = playing; }
  bool playing() const { return playing_; }

  // A dialog on screen while the game runs wants the pointer for clicking, not for looking:
  // asked during a frame, the next input step leaves the desktop's mouse free (not captured
  // for play). Ask again every frame for as long as it is wanted.
  void KeepPointerFree() { pointerFreeAsked_ = true; }
  // Whether it was asked since the last input step (the back end reads it during the step).
  bool pointerFreeWanted() const { return pointerFreeAsked_; }
  // The input step has read the request.
  void EndInputStep() { pointerFreeAsked_ = false; }

  // How many device events a person made so far (keys, mouse buttons and motion, touches,
  // controller buttons and axes): a screen that waits for any input compares it. The back ends
  // count them.
  long personActivity() const { return personActivity_; }
  void NotePersonActivity() { ++personActivity_; }

 private:
  bool playing_ = false;
  bool pointerFreeAsked_ = false;
  long personActivity_ = 0;
};

}  // namespace engine
