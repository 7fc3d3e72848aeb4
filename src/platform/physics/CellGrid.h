#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

/// Items known by their index (0 and up), binned into the square cells of a grid over x and z,
/// so that those near a place are found without looking at every one. An item spans the cells
/// its box meets; whatever lies beyond the grid counts in its border cells.
///
/// A query gives each item whose cells meet the query box once, in ascending index order, so a
/// loop over the answer sees what a loop over all items in order would, less the ones whose box
/// misses the query box. An item with an undefined or infinite coordinate is in every answer,
/// and a query box with one gets every item: such values compare unlike any place.
///
/// An answer holds at most as many items as the grid: a buffer kept for as many never grows,
/// wherever the items go.
class CellGrid {
 public:
  /// Square cells of at least `cellSize` (grown until there are at most `maxCells`) covering
  /// min..max, from `origin` (min, or 0 for a box at no definite place).
  struct Cells {
    glm::vec2 origin{0.0f};
    float size = 1.0f;
    int nx = 1, nz = 1;
  };
  static Cells cellsCovering(glm::vec2 min, glm::vec2 max, float cellSize, int maxCells);
  /// Cells of `cellSize` (grown until there are at most `maxCells`) covering min..max; no items.
  void reset(glm::vec2 min, glm::vec2 max, float cellSize, int maxCells = 1 << 14);
  /// No items; the cells stay.
  void clear();
  void insert(int item, glm::vec2 min, glm::vec2 max);
  /// An item at one point: in one cell.
  void insert(int item, glm::vec2 at);
  /// Appends the items whose cells meet min..max to `out`, each once, ascending.
  void query(glm::vec2 min, glm::vec2 max, std::vector<int>& out) const;
  size_t size() const { return all_.size(); }
  float cellSize() const { return cell_; }
  /// The most one query can append: room for that in a kept buffer spares allocations in play.
  size_t mostFound() const { return all_.size(); }

 private:
  struct Entry {
    int item;
    int next;  // the cell's next entry; -1 ends it
  };
  bool cellRange(glm::vec2 min, glm::vec2 max, int& x0, int& x1, int& z0, int& z1) const {
    x0 = column(min.x, origin_.x, nx_), x1 = column(max.x, origin_.x, nx_);
    z0 = column(min.y, origin_.y, nz_), z1 = column(max.y, origin_.y, nz_);
    return x0 <= x1 && z0 <= z1;
  }
  /// The cell that floor((v - origin) / cell) names, kept within the grid; truncation is floor
  /// from 0 up, and spares a call to floor.
  int column(float v, float origin, int count) const {
    // Clamped as a float first (an undefined f goes to 0: max keeps its first operand when
    // the comparison fails), so that no branch is needed.
    const float f = std::min(std::max(0.0f, (v - origin) * inverseCell_), float(count - 1));
    return int(f);
  }
  /// Adds the item to one cell's list.
  void link(int item, size_t cell);
  /// Appends the item unless this query has it already.
  void take(int item, std::vector<int>& out) const {
    if (seen_[size_t(item)] == query_) return;
    seen_[size_t(item)] = query_;
    out.push_back(item);
  }

  glm::vec2 origin_{0.0f};
  float cell_ = 1.0f, inverseCell_ = 1.0f;
  int nx_ = 1, nz_ = 1;
  std::vector<int> head_{-1}, tail_{-1};  // first and last entry of each cell: kept in the order put in
  std::vector<Entry> entries_;
  std::vector<int> usedCells_;  // cells with entries, to empty them quickly
  std::vector<int> everywhere_;  // items at no definite place
  std::vector<int> all_;         // every item once, for a query at no definite place
  mutable std::vector<uint32_t> seen_;  // per item: the last query that took it
  mutable uint32_t query_ = 0;
};

}  // namespace platform
