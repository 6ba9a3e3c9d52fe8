#pragma once
// One crowded section list seen by one collision pass: the objects' rectangles kept in a grid, so
// that a mover is offered the few objects it may meet instead of the whole list. An object whose
// rectangle changes says so (moved()) and is filed again under its new rectangle before the next
// offer; objects whose rectangle is not theirs alone to tell (addUntracked()) are offered to every
// query. The caller tests each offer against the live rectangle, so the offers only ever leave out
// objects that cannot meet the query.
//
// Positions are the objects' places in the list at build time; a list that changes afterwards
// makes the index invalid (invalidate()), and the caller walks the rest of the list itself.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/CGGeometry.h"

namespace glimward {

class SectionIndex {
public:
    // An object's rectangle as it is now, read when a moved object is filed again.
    using RectOf = CGRect (*)(const void* key);
    explicit SectionIndex(RectOf rectOf) : rectOf_(rectOf) {}

    // Empty, valid, for a new list.
    void clear();
    // The next list position: an object whose rectangle changes only through moved().
    void add(const void* key, CGRect rect);
    // The next list position: an object offered to every query.
    void addUntracked(const void* key);
    // After the last add: files the objects in the grid.
    void finish();

    // The object's rectangle is no longer the one it was filed with; false when it is not here.
    bool moved(const void* key);
    // The list changed: positions no longer hold.
    void invalidate() { valid_ = false; }
    bool valid() const { return valid_; }
    uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }

    // Starts a walk over the list positions from `from` on whose rectangle may meet `rect`.
    void begin(CGRect rect, uint32_t from);
    // The walk's next position, ascending; false at its end. An object that moved during the walk
    // is offered when it may meet the rectangle now and its position is still ahead.
    bool next(uint32_t* at);
    // A whole walk at once, into *out (replaced).
    void offers(CGRect rect, uint32_t from, std::vector<uint32_t>* out);

private:
    // Rectangles with no width cannot meet others without width, likewise for height: each of the
    // four kinds has its own grid, and a query skips the grids it cannot meet.
    enum Kind : uint8_t { kArea = 0, kNoWidth = 1, kNoHeight = 2, kNoArea = 3 };
    // Where an entry is filed now: in the grid as built, in the grid again after a move, in the
    // list tested one by one, or nowhere (untracked, or a rectangle that meets nothing).
    enum Place : uint8_t { kBuilt, kRefiled, kWide, kNowhere };
    struct Box {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool never = true;  // not a number: meets nothing
        uint8_t kind = kNoArea;
    };
    struct Entry {
        const void* key = nullptr;
        Box box;
        uint32_t version = 0;  // a new filing leaves the older ones behind
        int c0 = 0, c1 = -1, r0 = 0, r1 = -1;  // the cells filed in
        uint8_t filedKind = kNoArea;           // the grid filed in
        Place place = kNowhere;
        bool tracked = false;
        bool pending = false;
    };
    struct Filing {
        uint32_t entry;
        uint32_t version;
    };
    // Entries of one kind by cell: those filed at build as compressed rows, later ones as lists.
    struct Grid {
        std::vector<uint32_t> start;  // cols x rows + 1
        std::vector<uint32_t> items;  // list positions
        std::vector<int32_t> head;    // per cell: the first refiled node, or -1
    };
    struct Node {
        Filing filing;
        int32_t next;
    };

    static Box boxOf(CGRect rect);
    static bool meets(const Box& a, const Box& b);
    void cellSpan(float lo, float hi, bool horizontal, int* first, int* last) const;
    void setGeometry();
    void file(uint32_t i);
    void rebuild();
    void refilePending();
    void collect(const Box& query, uint32_t from, std::vector<uint32_t>* out);
    void collectFromGrid(int kind, const Box& query, uint32_t from, std::vector<uint32_t>* out);
    bool filedHere(uint32_t i, uint32_t version, Place place) const;

    RectOf rectOf_;
    std::vector<Entry> entries_;
    std::vector<std::pair<const void*, uint32_t>> byKey_;  // sorted by key
    float originX_ = 0, originY_ = 0, cellW_ = 1, cellH_ = 1;
    int cols_ = 1, rows_ = 1;
    Grid grids_[4];
    std::vector<Node> nodes_;
    std::vector<Filing> wide_;      // tracked objects spanning too many cells: tested one by one
    std::vector<uint32_t> always_;  // untracked objects
    std::vector<uint32_t> pending_;  // moved, not yet filed again
    std::vector<uint32_t> seen_;     // per entry: the query that looked at it last
    std::vector<uint32_t> listed_;   // per entry: the query that offered it last
    std::vector<uint32_t> cursor_;   // filling the built grids
    uint32_t query_ = 0;
    // The walk under way.
    Box walkBox_;
    uint32_t walkFrom_ = 0;
    std::vector<uint32_t> walk_;
    size_t walkNext_ = 0;
    bool valid_ = true;
};

}  // namespace glimward
