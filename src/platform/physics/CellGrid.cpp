#include "platform/physics/CellGrid.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool finite(glm::vec2 a, glm::vec2 b) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
}

}  // namespace

void CellGrid::reset(glm::vec2 min, glm::vec2 max, float cellSize, int maxCells) {
  origin_ = finite(min, max) ? min : glm::vec2(0.0f);
  const glm::vec2 extent = finite(min, max) ? glm::max(max - min, glm::vec2(0.0f)) : glm::vec2(0.0f);
  cell_ = std::max(cellSize, 1e-3f);
  // In double: a far-off extent gives counts no int holds.
  for (;;) {
    const double nx = std::floor(double(extent.x) / cell_) + 1.0, nz = std::floor(double(extent.y) / cell_) + 1.0;
    if (nx * nz <= double(std::max(maxCells, 1))) {
      nx_ = int(nx), nz_ = int(nz);
      break;
    }
    cell_ *= 2.0f;
  }
  inverseCell_ = 1.0f / cell_;
  head_.assign(size_t(nx_) * size_t(nz_), -1);
  usedCells_.clear();
  clear();
}

void CellGrid::clear() {
  for (int c : usedCells_) head_[size_t(c)] = -1;
  usedCells_.clear();
  entries_.clear();
  everywhere_.clear();
  all_.clear();
  items_ = 0;
}

int CellGrid::column(float v, float origin, int count) const {
  // The cell that floor((v - origin) / cell) names, kept within the grid; truncation is floor
  // from 0 up, and spares a call to floor.
  const float f = (v - origin) * inverseCell_;
  if (!(f > 0.0f)) return 0;
  return f < float(count) ? std::min(int(f), count - 1) : count - 1;
}

bool CellGrid::cellRange(glm::vec2 min, glm::vec2 max, int& x0, int& x1, int& z0, int& z1) const {
  x0 = column(min.x, origin_.x, nx_), x1 = column(max.x, origin_.x, nx_);
  z0 = column(min.y, origin_.y, nz_), z1 = column(max.y, origin_.y, nz_);
  return x0 <= x1 && z0 <= z1;
}

void CellGrid::insert(int item, glm::vec2 min, glm::vec2 max) {
  ++items_;
  all_.push_back(item);
  if (!finite(min, max)) {
    everywhere_.push_back(item);
    return;
  }
  int x0, x1, z0, z1;
  if (!cellRange(min, max, x0, x1, z0, z1)) return;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const int cell = z * nx_ + x;
      int& head = head_[size_t(cell)];
      if (head < 0) usedCells_.push_back(cell);
      entries_.push_back({item, head});
      head = int(entries_.size()) - 1;
      // A used cell has an entry: as much room as for them, so that a spread never allocates.
      if (usedCells_.capacity() < entries_.capacity()) usedCells_.reserve(entries_.capacity());
    }
}

void CellGrid::query(glm::vec2 min, glm::vec2 max, std::vector<int>& out) const {
  const size_t start = out.size();
  if (!finite(min, max)) {
    out.insert(out.end(), all_.begin(), all_.end());
  } else {
    out.insert(out.end(), everywhere_.begin(), everywhere_.end());
    int x0, x1, z0, z1;
    if (cellRange(min, max, x0, x1, z0, z1))
      for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
          for (int e = head_[size_t(z * nx_ + x)]; e >= 0; e = entries_[size_t(e)].next)
            out.push_back(entries_[size_t(e)].item);
  }
  std::sort(out.begin() + std::ptrdiff_t(start), out.end());
  out.erase(std::unique(out.begin() + std::ptrdiff_t(start), out.end()), out.end());
}

}  // namespace platform
