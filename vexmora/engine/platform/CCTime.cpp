/*
 * Reads the system clock into cc_timeval and subtracts two such values as milliseconds.
 */
#include "CCTime.h"

#include <sys/time.h>

namespace engine {

int CCTime::getTimeOfDay(cc_timeval* tp) {
    if (!tp)
        return 0;
    timeval now;
    gettimeofday(&now, nullptr);
    tp->tv_sec = now.tv_sec;
    tp->tv_usec = now.tv_usec;
    return 0;
}

double CCTime::millisecondsBetween(cc_timeval* start, cc_timeval* end) {
    if (!start || !end)
        return 0.0;
    // For example, 1 s 500000 µs to 2 s 250000 µs gives 2250 − 1500 = 750.
    return (end->tv_sec * 1000.0 + end->tv_usec / 1000.0) - (start->tv_sec * 1000.0 + start->tv_usec / 1000.0);
}

}  // namespace engine
