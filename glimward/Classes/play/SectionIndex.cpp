#include "SectionIndex.h"

#include <algorithm>
#include <cmath>

namespace glimward {

namespace {

// The grid spans the rectangles up to this size; larger ones may lie anywhere around it.
constexpr float kLargest = 64.0f;
// Cells as large as the objects are on average, within these bounds, and at most this many, or
// four per object in a larger index.
constexpr float kSmallestCell = 1.0f;
constexpr float kLargestCell = 64.0f;
constexpr double kMostCells = 16384;
// A rectangle over more cells than this is tested one by one instead.
constexpr int kMostCellsPerEntry = 64;
// Refiled nodes past this many per entry are folded back into the built grid.
constexpr size_t kNodesPerEntry = 16;

bool finite(float value) { return std::isfinite(value); }

}  // namespace

// The same edges CGRectIntersectsRect takes: a negative size runs from origin + size to origin.
SectionIndex::Box SectionIndex::boxOf(CGRect rect) {
    Box b;
    const float x2 = rect.origin.x + rect.size.width, y2 = rect.origin.y + rect.size.height;
    b.minX = rect.size.width < 0 ? x2 : rect.origin.x;
    b.maxX = rect.size.width < 0 ? rect.origin.x : x2;
    b.minY = rect.size.height < 0 ? y2 : rect.origin.y;
    b.maxY = rect.size.height < 0 ? rect.origin.y : y2;
    b.never = std::isnan(b.minX) || std::isnan(b.maxX) || std::isnan(b.minY) || std::isnan(b.maxY);
    b.kind = static_cast<uint8_t>((b.minX == b.maxX ? kNoWidth : 0) | (b.minY == b.maxY ? kNoHeight : 0));
    return b;
}

// CGRectIntersectsRect on the stored edges: touching edges do not count.
bool SectionIndex::meets(const Box& a, const Box& b) {
    return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

void SectionIndex::clear() {
    entries_.clear();
    byKey_.clear();
    always_.clear();
    pending_.clear();
    walk_.clear();
    walkNext_ = 0;
    valid_ = true;
}

void SectionIndex::add(const void* key, CGRect rect) {
    Entry e;
    e.key = key;
    e.box = boxOf(rect);
    e.tracked = true;
    byKey_.emplace_back(key, size());
    entries_.push_back(e);
}

void SectionIndex::addUntracked(const void* key) {
    Entry e;
    e.key = key;
    always_.push_back(size());
    byKey_.emplace_back(key, size());
    entries_.push_back(e);
}

void SectionIndex::finish() {
    std::sort(byKey_.begin(), byKey_.end());
    setGeometry();
    rebuild();
    seen_.assign(entries_.size(), 0);
    listed_.assign(entries_.size(), 0);
    query_ = 0;
}

// Cells as wide and as high as the objects are on average, over the box of those not large.
void SectionIndex::setGeometry() {
    float minX = 0, minY = 0, maxX = 0, maxY = 0, widths = 0, heights = 0;
    int counted = 0;
    for (const Entry& e : entries_) {
        const Box& b = e.box;
        if (!e.tracked || b.never || !finite(b.minX) || !finite(b.maxX) || !finite(b.minY) || !finite(b.maxY) ||
            b.maxX - b.minX > kLargest || b.maxY - b.minY > kLargest)
            continue;
        if (counted++ == 0) {
            minX = b.minX, minY = b.minY, maxX = b.maxX, maxY = b.maxY;
        } else {
            minX = std::min(minX, b.minX), minY = std::min(minY, b.minY);
            maxX = std::max(maxX, b.maxX), maxY = std::max(maxY, b.maxY);
        }
        widths += b.maxX - b.minX;
        heights += b.maxY - b.minY;
    }
    originX_ = minX;
    originY_ = minY;
    const double most = std::max(kMostCells, 4.0 * double(entries_.size()));
    const double width = double(maxX) - minX, height = double(maxY) - minY;
    auto average = [&](float sum) { return counted ? std::clamp(sum / float(counted), kSmallestCell, kLargestCell) : kLargestCell; };
    cellW_ = std::max(average(widths), float(width / most));
    cellH_ = std::max(average(heights), float(height / most));
    // The far edge's own cell too.
    auto across = [](double length, float cell) { return std::floor(length / cell) + 1; };
    while (across(width, cellW_) * across(height, cellH_) > most) {
        cellW_ *= 2;
        cellH_ *= 2;
    }
    cols_ = static_cast<int>(across(width, cellW_));
    rows_ = static_cast<int>(across(height, cellH_));
}

// The cells whose span touches [lo, hi] on one axis, a span past the grid's edge in the edge's
// cells. The same rule files the objects and answers the queries, so two spans that share a point
// share a cell.
void SectionIndex::cellSpan(float lo, float hi, bool horizontal, int* first, int* last) const {
    const float origin = horizontal ? originX_ : originY_, size = horizontal ? cellW_ : cellH_;
    const int top = (horizontal ? cols_ : rows_) - 1;
    auto clamped = [top](float cell) { return cell <= 0 ? 0 : cell >= float(top) ? top : static_cast<int>(cell); };
    *first = clamped(std::floor((lo - origin) / size));
    *last = clamped(std::floor((hi - origin) / size));
}

// Every tracked entry filed in the compressed grids from its current box.
void SectionIndex::rebuild() {
    nodes_.clear();
    wide_.clear();
    const size_t cells = static_cast<size_t>(cols_) * rows_;
    for (Grid& grid : grids_) {
        grid.head.clear();
        grid.items.clear();
        grid.start.assign(cells + 1, 0);
    }
    for (uint32_t i = 0; i < size(); ++i) {
        Entry& e = entries_[i];
        if (!e.tracked) continue;
        ++e.version;
        e.pending = false;
        e.place = kNowhere;
        if (e.box.never) continue;
        cellSpan(e.box.minX, e.box.maxX, true, &e.c0, &e.c1);
        cellSpan(e.box.minY, e.box.maxY, false, &e.r0, &e.r1);
        if ((e.c1 - e.c0 + 1) * (e.r1 - e.r0 + 1) > kMostCellsPerEntry) {
            e.place = kWide;
            wide_.push_back({i, e.version});
            continue;
        }
        e.place = kBuilt;
        e.filedKind = e.box.kind;
        std::vector<uint32_t>& start = grids_[e.filedKind].start;
        for (int r = e.r0; r <= e.r1; ++r)
            for (int c = e.c0; c <= e.c1; ++c) ++start[static_cast<size_t>(r) * cols_ + c + 1];
    }
    for (Grid& grid : grids_) {
        for (size_t c = 1; c < grid.start.size(); ++c) grid.start[c] += grid.start[c - 1];
        grid.items.resize(grid.start.back());
    }
    for (int kind = 0; kind < 4; ++kind) {
        Grid& grid = grids_[kind];
        if (grid.items.empty()) continue;
        cursor_.assign(grid.start.begin(), grid.start.end() - 1);
        for (uint32_t i = 0; i < size(); ++i) {
            const Entry& e = entries_[i];
            if (e.place != kBuilt || e.filedKind != kind) continue;
            for (int r = e.r0; r <= e.r1; ++r)
                for (int c = e.c0; c <= e.c1; ++c) grid.items[cursor_[static_cast<size_t>(r) * cols_ + c]++] = i;
        }
    }
}

// Files a moved entry under its current box; where the cells stay the same, the filing stays.
void SectionIndex::file(uint32_t i) {
    Entry& e = entries_[i];
    if (e.box.never) {
        ++e.version;
        e.place = kNowhere;
        return;
    }
    int c0, c1, r0, r1;
    cellSpan(e.box.minX, e.box.maxX, true, &c0, &c1);
    cellSpan(e.box.minY, e.box.maxY, false, &r0, &r1);
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMostCellsPerEntry) {
        if (e.place == kWide) return;
        ++e.version;
        e.place = kWide;
        wide_.push_back({i, e.version});
        return;
    }
    if ((e.place == kBuilt || e.place == kRefiled) && e.filedKind == e.box.kind && c0 == e.c0 && c1 == e.c1 &&
        r0 == e.r0 && r1 == e.r1)
        return;
    ++e.version;
    e.place = kRefiled;
    e.filedKind = e.box.kind;
    e.c0 = c0, e.c1 = c1, e.r0 = r0, e.r1 = r1;
    Grid& grid = grids_[e.filedKind];
    if (grid.head.empty()) grid.head.assign(static_cast<size_t>(cols_) * rows_, -1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            int32_t& head = grid.head[static_cast<size_t>(r) * cols_ + c];
            nodes_.push_back({{i, e.version}, head});
            head = static_cast<int32_t>(nodes_.size() - 1);
        }
}

bool SectionIndex::moved(const void* key) {
    auto range = std::equal_range(byKey_.begin(), byKey_.end(), std::make_pair(key, 0u),
                                  [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = range.first; it != range.second; ++it) {
        Entry& e = entries_[it->second];
        if (!e.tracked || e.pending) continue;
        e.pending = true;
        pending_.push_back(it->second);
    }
    return range.first != range.second;
}

// Moved entries read their rectangles and are filed again; a walk under way is offered those that
// now meet its rectangle further on.
void SectionIndex::refilePending() {
    for (const uint32_t i : pending_) {
        Entry& e = entries_[i];
        e.pending = false;
        e.box = boxOf(rectOf_(e.key));
        file(i);
        if (i < walkFrom_ || listed_[i] == query_ || walkBox_.never || !meets(walkBox_, e.box)) continue;
        listed_[i] = query_;
        walk_.insert(std::lower_bound(walk_.begin() + static_cast<std::ptrdiff_t>(walkNext_), walk_.end(), i), i);
    }
    pending_.clear();
    if (nodes_.size() > kNodesPerEntry * entries_.size() + 1024) rebuild();
}

bool SectionIndex::filedHere(uint32_t i, uint32_t version, Place place) const {
    const Entry& e = entries_[i];
    return e.place == place && e.version == version;
}

void SectionIndex::collectFromGrid(int kind, const Box& query, uint32_t from, std::vector<uint32_t>* out) {
    const Grid& grid = grids_[kind];
    if (grid.items.empty() && grid.head.empty()) return;
    auto offer = [&](uint32_t i) {
        if (seen_[i] == query_) return;
        seen_[i] = query_;
        if (i >= from && meets(query, entries_[i].box)) {
            listed_[i] = query_;
            out->push_back(i);
        }
    };
    int c0, c1, r0, r1;
    cellSpan(query.minX, query.maxX, true, &c0, &c1);
    cellSpan(query.minY, query.maxY, false, &r0, &r1);
    // A query over more cells than there are objects: look at each object once instead.
    if (static_cast<size_t>(c1 - c0 + 1) * (r1 - r0 + 1) >= entries_.size()) {
        for (uint32_t i = from; i < size(); ++i) {
            const Entry& e = entries_[i];
            if ((e.place == kBuilt || e.place == kRefiled) && e.filedKind == kind) offer(i);
        }
        return;
    }
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const size_t cell = static_cast<size_t>(r) * cols_ + c;
            if (!grid.items.empty())
                for (uint32_t k = grid.start[cell]; k < grid.start[cell + 1]; ++k)
                    if (entries_[grid.items[k]].place == kBuilt) offer(grid.items[k]);
            if (!grid.head.empty())
                for (int32_t n = grid.head[cell]; n >= 0; n = nodes_[static_cast<size_t>(n)].next) {
                    const Filing& f = nodes_[static_cast<size_t>(n)].filing;
                    if (filedHere(f.entry, f.version, kRefiled)) offer(f.entry);
                }
        }
}

void SectionIndex::collect(const Box& query, uint32_t from, std::vector<uint32_t>* out) {
    out->clear();
    if (++query_ == 0) {  // the stamps wrapped: start them over
        std::fill(seen_.begin(), seen_.end(), 0);
        std::fill(listed_.begin(), listed_.end(), 0);
        query_ = 1;
    }
    if (!query.never) {
        for (int kind = 0; kind < 4; ++kind) {
            // No width meets no width, no height no height.
            if ((kind & query.kind) != 0) continue;
            collectFromGrid(kind, query, from, out);
        }
        for (const Filing& f : wide_) {
            const uint32_t i = f.entry;
            if (i >= from && filedHere(i, f.version, kWide) && listed_[i] != query_ && meets(query, entries_[i].box)) {
                listed_[i] = query_;
                out->push_back(i);
            }
        }
    }
    for (const uint32_t i : always_)
        if (i >= from) {
            listed_[i] = query_;
            out->push_back(i);
        }
    if (!std::is_sorted(out->begin(), out->end())) std::sort(out->begin(), out->end());
}

void SectionIndex::begin(CGRect rect, uint32_t from) {
    walkFrom_ = UINT32_MAX;  // no walk takes the moved entries while the new one is gathered
    refilePending();
    walkBox_ = boxOf(rect);
    walkFrom_ = from;
    walkNext_ = 0;
    collect(walkBox_, from, &walk_);
}

bool SectionIndex::next(uint32_t* at) {
    if (!pending_.empty()) refilePending();
    if (walkNext_ >= walk_.size()) return false;
    *at = walk_[walkNext_++];
    walkFrom_ = *at + 1;
    return true;
}

void SectionIndex::offers(CGRect rect, uint32_t from, std::vector<uint32_t>* out) {
    begin(rect, from);
    out->assign(walk_.begin(), walk_.end());
    walkNext_ = walk_.size();
}

}  // namespace glimward
