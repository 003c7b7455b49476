#pragma once

namespace kd {

// Sets up the C library's allocator for a run whose screens come and go:
// - every large block (a picture, a prepared copy, a sound) comes straight from the system and goes back
//   when it is freed. The library's default raises that bar to the largest block freed so far, after which
//   big blocks come from the heap, and the holes they leave stay resident for the rest of the run;
// - one heap serves every thread. The art worker paints what the screens' thread later frees, and a heap
//   of the worker's own kept the free space of both.
// Call once, first thing; does nothing where the C library is not glibc.
void tuneAllocator();

} // namespace kd
