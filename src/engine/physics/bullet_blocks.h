#pragma once
// Bullet's own allocations come from blocks kept by size: bodies, shapes, broadphase nodes and
// contact records that come and go all the time (shots) reach the heap only while more of them
// exist at once than before. Installed once for the process, before main runs, so every block
// Bullet frees came from here. The engine uses Bullet on one thread.

namespace engine {

void UseKeptBulletBlocks();
// How many blocks Bullet has taken from the heap so far (benchmarks count a frame's).
long BulletHeapBlocks();

}  // namespace engine
