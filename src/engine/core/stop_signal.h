#pragma once
// Ending a run from outside (SIGTERM, SIGINT: a kill, Ctrl+C) as a run ends by itself: the run
// stops at the next frame, writes its dump and closes its trace, instead of dying with a line
// half written. A second signal ends the process at once, as it would have without this.
namespace engine {

// Catches SIGTERM and SIGINT from now on (the headless command line calls it).
void CatchStopSignals();
// True once either was caught.
bool StopSignalled();

}  // namespace engine
