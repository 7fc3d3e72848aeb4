#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

/// Items known by their index, binned into the square cells of a grid over x and z, so that
/// those near a place are found without looking at every one. An item spans the cells its box
/// meets; whatever lies beyond the grid counts in its border cells.
///
/// A query gives each item whose cells meet the query box once, in ascending index order, so a
/// loop over the answer sees what a loop over all items in order would, less the ones whose box
/// misses the query box. An item with an undefined or infinite coordinate is in every answer,
/// and a query box with one gets every item: such values compare unlike any place.
/// Allocates nothing once it has held as many items as it holds.
class CellGrid {
 public:
  /// Cells of `cellSize` (grown until there are at most `maxCells`) covering min..max; no items.
  void reset(glm::vec2 min, glm::vec2 max, float cellSize, int maxCells = 1 << 14);
  /// No items; the cells stay.
  void clear();
  void insert(int item, glm::vec2 min, glm::vec2 max);
  void insert(int item, glm::vec2 at) { insert(item, at, at); }
  /// Appends the items whose cells meet min..max to `out`, each once, ascending.
  void query(glm::vec2 min, glm::vec2 max, std::vector<int>& out) const;
  size_t size() const { return items_; }
  /// The most one query can append before its repeats are dropped: room for that in a kept
  /// buffer spares allocations in play.
  size_t mostFound() const { return entries_.size() + all_.size(); }
  float cellSize() const { return cell_; }

 private:
  struct Entry {
    int item;
    int next;  // the cell's next entry; -1 ends it
  };
  bool cellRange(glm::vec2 min, glm::vec2 max, int& x0, int& x1, int& z0, int& z1) const;
  int column(float v, float origin, int count) const;

  glm::vec2 origin_{0.0f};
  float cell_ = 1.0f, inverseCell_ = 1.0f;
  int nx_ = 1, nz_ = 1;
  std::vector<int> head_{-1};  // first entry of each cell
  std::vector<Entry> entries_;
  std::vector<int> usedCells_;  // cells with entries, to empty them quickly
  std::vector<int> everywhere_;  // items at no definite place
  std::vector<int> all_;         // every item once, for a query at no definite place
  size_t items_ = 0;
};

}  // namespace platform
