#pragma once

namespace kd {

// Has the C library hand every large block (a picture, a prepared copy, a sound) straight from the system
// and give it back when it is freed. Its default raises that bar to the largest block freed so far, after
// which big blocks come from the heap, and the holes they leave as screens come and go stay resident for
// the rest of the run. Call once, first thing; does nothing where the C library is not glibc.
void keepLargeBlocksReturnable();

} // namespace kd
