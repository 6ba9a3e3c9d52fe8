#include "SectionIndex.h"

#include <algorithm>
#include <cmath>

namespace glimward {

namespace {

// Rectangles up to this size go into the grid; larger ones are tested one by one (a level's big
// ground pieces are few in any one section).
constexpr float kLargest = 64.0f;
// Grid cells: at least this size, and at most this many across either way.
constexpr float kSmallestCell = 8.0f;
constexpr int kMostCells = 128;

bool finite(float value) { return std::isfinite(value); }

}  // namespace

// The same edges CGRectIntersectsRect takes: a negative size runs from origin + size to origin.
SectionIndex::Entry SectionIndex::bounds(CGRect rect) {
    Entry e{};
    const float x2 = rect.origin.x + rect.size.width, y2 = rect.origin.y + rect.size.height;
    e.minX = rect.size.width < 0 ? x2 : rect.origin.x;
    e.maxX = rect.size.width < 0 ? rect.origin.x : x2;
    e.minY = rect.size.height < 0 ? y2 : rect.origin.y;
    e.maxY = rect.size.height < 0 ? rect.origin.y : y2;
    e.never = std::isnan(e.minX) || std::isnan(e.maxX) || std::isnan(e.minY) || std::isnan(e.maxY);
    e.kind = static_cast<uint8_t>((e.minX == e.maxX ? kNoWidth : 0) | (e.minY == e.maxY ? kNoHeight : 0));
    return e;
}

// CGRectIntersectsRect on the stored edges: touching edges do not count.
bool SectionIndex::meets(const Entry& a, const Entry& b) {
    return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

void SectionIndex::clear() {
    entries_.clear();
    byKey_.clear();
    wide_.clear();
    always_.clear();
    changes_ = 0;
    valid_ = true;
}

void SectionIndex::add(const void* key, CGRect rect) {
    Entry e = bounds(rect);
    e.key = key;
    e.tracked = true;
    byKey_.emplace_back(key, size());
    entries_.push_back(e);
}

void SectionIndex::addUntracked(const void* key) {
    Entry e{};
    e.key = key;
    always_.push_back(size());
    byKey_.emplace_back(key, size());
    entries_.push_back(e);
}

void SectionIndex::finish() {
    std::sort(byKey_.begin(), byKey_.end());
    for (int kind = 0; kind < 4; ++kind) buildGrid(kind);
    seen_.assign(entries_.size(), 0);
    query_ = 0;
}

bool SectionIndex::moved(const void* key) {
    auto range = std::equal_range(byKey_.begin(), byKey_.end(), std::make_pair(key, 0u),
                                  [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = range.first; it != range.second; ++it) {
        Entry& e = entries_[it->second];
        if (!e.tracked || e.moved) continue;
        e.moved = true;
        always_.push_back(it->second);
        ++changes_;
    }
    return range.first != range.second;
}

// The cells whose span touches [lo, hi] on one axis; false when none does. The same rule files the
// objects and answers the queries, so two spans that share a point share a cell.
bool SectionIndex::cellRange(const Grid& grid, float lo, float hi, bool horizontal, int* first, int* last) const {
    const float origin = horizontal ? grid.originX : grid.originY;
    const int count = horizontal ? grid.cols : grid.rows;
    const float a = std::floor((lo - origin) / grid.cell), b = std::floor((hi - origin) / grid.cell);
    if (!(b >= 0) || !(a <= float(count - 1))) return false;
    *first = a < 0 ? 0 : static_cast<int>(a);
    *last = b > float(count - 1) ? count - 1 : static_cast<int>(b);
    return true;
}

void SectionIndex::buildGrid(int kind) {
    Grid& grid = grids_[kind];
    grid.all.clear();
    grid.items.clear();
    grid.cols = grid.rows = 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (uint32_t i = 0; i < size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.tracked || e.never || e.kind != kind) continue;
        if (!finite(e.minX) || !finite(e.maxX) || !finite(e.minY) || !finite(e.maxY) || e.maxX - e.minX > kLargest ||
            e.maxY - e.minY > kLargest) {
            wide_.push_back(i);
            continue;
        }
        if (grid.all.empty()) {
            minX = e.minX, minY = e.minY, maxX = e.maxX, maxY = e.maxY;
        } else {
            minX = std::min(minX, e.minX), minY = std::min(minY, e.minY);
            maxX = std::max(maxX, e.maxX), maxY = std::max(maxY, e.maxY);
        }
        grid.all.push_back(i);
    }
    if (grid.all.empty()) return;
    grid.originX = minX;
    grid.originY = minY;
    grid.cell = std::max({kSmallestCell, (maxX - minX) / kMostCells, (maxY - minY) / kMostCells});
    // The far edge's own cell too: no object is clamped into a cell its span does not touch.
    grid.cols = static_cast<int>(std::floor((maxX - minX) / grid.cell)) + 1;
    grid.rows = static_cast<int>(std::floor((maxY - minY) / grid.cell)) + 1;
    grid.start.assign(static_cast<size_t>(grid.cols) * grid.rows + 1, 0);
    // Count each cell's objects, turn the counts into starts, then fill behind a cursor per cell.
    auto eachCell = [&](uint32_t i, auto&& visit) {
        const Entry& e = entries_[i];
        int c0, c1, r0, r1;
        if (!cellRange(grid, e.minX, e.maxX, true, &c0, &c1) || !cellRange(grid, e.minY, e.maxY, false, &r0, &r1))
            return;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) visit(static_cast<size_t>(r) * grid.cols + c);
    };
    for (uint32_t i : grid.all) eachCell(i, [&](size_t cell) { ++grid.start[cell + 1]; });
    for (size_t c = 1; c < grid.start.size(); ++c) grid.start[c] += grid.start[c - 1];
    grid.items.resize(grid.start.back());
    grid.cursor.assign(grid.start.begin(), grid.start.end() - 1);
    for (uint32_t i : grid.all) eachCell(i, [&](size_t cell) { grid.items[grid.cursor[cell]++] = i; });
}

void SectionIndex::offerFromGrid(const Grid& grid, const Entry& query, uint32_t from, std::vector<uint32_t>* out) {
    auto offer = [&](uint32_t i) {
        const Entry& e = entries_[i];
        if (i >= from && !e.moved && meets(query, e)) out->push_back(i);
    };
    int c0, c1, r0, r1;
    if (!cellRange(grid, query.minX, query.maxX, true, &c0, &c1) ||
        !cellRange(grid, query.minY, query.maxY, false, &r0, &r1))
        return;
    // A query wider than the grid holds objects: look at each object once instead.
    if (static_cast<size_t>(c1 - c0 + 1) * (r1 - r0 + 1) >= grid.all.size()) {
        for (uint32_t i : grid.all) offer(i);
        return;
    }
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const size_t cell = static_cast<size_t>(r) * grid.cols + c;
            for (uint32_t k = grid.start[cell]; k < grid.start[cell + 1]; ++k) {
                const uint32_t i = grid.items[k];
                if (seen_[i] == query_) continue;
                seen_[i] = query_;
                offer(i);
            }
        }
}

void SectionIndex::offers(CGRect rect, uint32_t from, std::vector<uint32_t>* out) {
    out->clear();
    if (++query_ == 0) {  // the stamps wrapped: start them over
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
    const Entry query = bounds(rect);
    if (!query.never) {
        for (int kind = 0; kind < 4; ++kind) {
            // No width meets no width, no height no height.
            if ((kind & query.kind) != 0) continue;
            offerFromGrid(grids_[kind], query, from, out);
        }
        for (uint32_t i : wide_) {
            const Entry& e = entries_[i];
            if (i >= from && !e.moved && (e.kind & query.kind) == 0 && meets(query, e)) out->push_back(i);
        }
    }
    for (uint32_t i : always_)
        if (i >= from) out->push_back(i);
    std::sort(out->begin(), out->end());
}

}  // namespace glimward
