#pragma once

// The floor of a step change: what the repaint of the area a step marks must at least do, drawn
// with GDI in the plainest way from the committed pictures, without the program's classes. The
// scan's rows under the inner disk go in by SetDIBitsToDevice and the inner disk by MaskBlt through
// its one-bit mask, into a DIB section of the window's size. Gives the median time of one drawing
// over `repetitions`, stepping through the 24 pictures.
double DrawingFloorSeconds(int repetitions);
