#include "engine/core/stop_signal.h"

#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t g_stopSignalled = 0;

void OnStopSignal(int signal) {
  g_stopSignalled = 1;
  std::signal(signal, SIG_DFL);  // the next one is not caught
}

}  // namespace

void CatchStopSignals() {
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);
}

bool StopSignalled() { return g_stopSignalled != 0; }

}  // namespace engine
