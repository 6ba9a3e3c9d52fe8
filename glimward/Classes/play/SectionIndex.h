#pragma once
// One crowded section list seen by one collision pass: the objects' rectangles as they were when
// the pass first looked at the section, kept in a grid, so that a mover is offered the few objects
// it may meet instead of the whole list. Objects that moved since (moved()) and objects whose
// rectangle is not theirs alone to tell (addUntracked()) are offered to every query; the caller
// tests each offer against the live rectangle, so the offers only ever leave out objects that
// cannot meet the query.
//
// Positions are the objects' places in the list at build time; a list that changes afterwards
// makes the index invalid (invalidate()), and the caller walks the rest of the list itself.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/CGGeometry.h"

namespace glimward {

class SectionIndex {
public:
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
    // How many objects moved() so far: a caller that sees it change asks for offers again.
    uint32_t changes() const { return changes_; }
    uint32_t size() const { return static_cast<uint32_t>(entries_.size()); }

    // The list positions from `from` on whose rectangle may meet `rect`, ascending, into *out
    // (replaced).
    void offers(CGRect rect, uint32_t from, std::vector<uint32_t>* out);

private:
    // Rectangles with no width cannot meet others without width, likewise for height: each of the
    // four kinds has its own grid, and a query skips the grids it cannot meet.
    enum Kind { kArea = 0, kNoWidth = 1, kNoHeight = 2, kNoArea = 3 };
    struct Entry {
        const void* key;
        float minX, minY, maxX, maxY;
        bool tracked;
        bool moved;
        bool never;  // a rectangle that meets nothing (not a number)
        uint8_t kind;
    };
    // Entries of one kind by the cells of `cell` units their rectangles touch (compressed rows).
    struct Grid {
        float originX = 0, originY = 0, cell = 1;
        int cols = 0, rows = 0;
        std::vector<uint32_t> start;  // cols x rows + 1
        std::vector<uint32_t> items;  // list positions
        std::vector<uint32_t> cursor;  // filling
        std::vector<uint32_t> all;    // every position filed here
    };

    void buildGrid(int kind);
    bool cellRange(const Grid& grid, float lo, float hi, bool horizontal, int* first, int* last) const;
    void offerFromGrid(const Grid& grid, const Entry& query, uint32_t from, std::vector<uint32_t>* out);
    static bool meets(const Entry& a, const Entry& b);
    static Entry bounds(CGRect rect);

    std::vector<Entry> entries_;
    std::vector<std::pair<const void*, uint32_t>> byKey_;  // sorted by key
    Grid grids_[4];
    std::vector<uint32_t> wide_;       // tracked objects too large for the grid: tested one by one
    std::vector<uint32_t> always_;     // untracked and moved objects
    std::vector<uint32_t> seen_;       // per entry: the query that offered it last
    uint32_t query_ = 0;
    uint32_t changes_ = 0;
    bool valid_ = true;
};

}  // namespace glimward
