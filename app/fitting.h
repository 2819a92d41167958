#pragma once

// The largest size from `from` down to `floor` at which `fits(size)` holds;
// `floor` itself when no larger size fits. The problem text, the page's
// captions and its scale list all take the size they fit at this way.
template <typename Fits> int LargestFitting(int from, int floor, Fits fits)
{
    int size = from;
    while (size > floor && !fits(size))
        --size;
    return size;
}
