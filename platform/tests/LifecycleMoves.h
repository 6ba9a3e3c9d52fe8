#pragma once
// A game's moves to and from the background as its log gives them ("lifecycle: entered the
// background after N frames drawn", "lifecycle: returning to the foreground after N frames drawn"),
// for the tests and benchmarks that minimise a game and check that it drew nothing meanwhile.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace desktoptest {

struct LifecycleMove {
    bool away;         // to the background; false for the return
    long long frames;  // frames drawn so far
};

inline std::vector<LifecycleMove> lifecycleMoves(const std::string& log) {
    static const std::string kMark = "lifecycle: ", kAway = "lifecycle: entered the background", kCount = " after ";
    std::vector<LifecycleMove> moves;
    for (std::size_t at = log.find(kMark); at != std::string::npos; at = log.find(kMark, at + 1)) {
        const std::size_t count = log.find(kCount, at);
        if (count == std::string::npos) break;
        moves.push_back({log.compare(at, kAway.size(), kAway) == 0,
                         std::strtoll(log.c_str() + count + kCount.size(), nullptr, 10)});
    }
    return moves;
}

// The moves in the log file at `path`; none while it cannot be read.
inline std::vector<LifecycleMove> lifecycleMovesIn(const std::string& path) {
    std::ifstream in(path);
    return lifecycleMoves(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// The frames drawn in the background: at each return, those drawn since the move away before it.
inline long long framesDrawnAway(const std::vector<LifecycleMove>& moves) {
    long long drawn = 0;
    for (std::size_t i = 1; i < moves.size(); ++i)
        if (moves[i - 1].away && !moves[i].away) drawn += moves[i].frames - moves[i - 1].frames;
    return drawn;
}

}  // namespace desktoptest
