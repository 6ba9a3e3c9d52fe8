#pragma once
// Wall-clock time in seconds and microseconds, for code that measures intervals itself.

namespace engine {

struct cc_timeval {
    long tv_sec;
    long tv_usec;
};

class CCTime {
public:
    // Fills `tp` from the system clock when it is not null; returns 0.
    static int getTimeOfDay(cc_timeval* tp);
    // end - start in milliseconds; 0 when either is null.
    static double millisecondsBetween(cc_timeval* start, cc_timeval* end);
};

}  // namespace engine
