#pragma once

namespace qs::qt {

// Hands back to the system, once the event loop is next idle, the heap pages
// freed since: the C library keeps freed memory in the middle of its heap
// resident for good. For the few moments that free much at once and happen
// once a start (the pictures' decoding, with the PNG reader's buffers and the
// first frames painted); calls before the loop gets to it come to one.
void ReleaseFreedMemorySoon();

}  // namespace qs::qt
