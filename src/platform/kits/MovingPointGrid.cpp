#include "platform/kits/MovingPointGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/CellGrid.h"

namespace platform {

namespace {

bool finite(glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

void MovingPointGrid::reset(glm::vec2 min, glm::vec2 max, float cellSize, int maxCells) {
  // The same cells as a CellGrid over the same box.
  const CellGrid::Cells cells = CellGrid::cellsCovering(min, max, cellSize, maxCells);
  origin_ = cells.origin;
  cell_ = cells.size;
  nx_ = cells.nx, nz_ = cells.nz;
  inverseCell_ = 1.0f / cell_;
  everywhere_ = nx_ * nz_;
  head_.assign(size_t(everywhere_) + 1, -1);
  cellOfItem_.assign(cellOfItem_.size(), kNowhere);
  std::fill(next_.begin(), next_.end(), -1);
  std::fill(prev_.begin(), prev_.end(), -1);
  placed_ = 0;
}

void MovingPointGrid::move(int item, int cell) {
  const size_t i = size_t(item);
  if (i >= cellOfItem_.size()) {
    cellOfItem_.resize(i + 1, kNowhere);
    next_.resize(i + 1, -1);
    prev_.resize(i + 1, -1);
  }
  if (cellOfItem_[i] == cell) return;
  if (cellOfItem_[i] == kNowhere) ++placed_;
  else unlink(item);
  link(item, cell);
}

void MovingPointGrid::unlink(int item) {
  const size_t i = size_t(item);
  if (prev_[i] >= 0) next_[size_t(prev_[i])] = next_[i];
  else head_[size_t(cellOfItem_[i])] = next_[i];
  if (next_[i] >= 0) prev_[size_t(next_[i])] = prev_[i];
  next_[i] = prev_[i] = -1;
}

void MovingPointGrid::link(int item, int cell) {
  // In index order, so that an answer from one cell needs no sorting; moves are rare, lists short.
  const size_t i = size_t(item);
  int before = -1, after = head_[size_t(cell)];
  while (after >= 0 && after < item) before = after, after = next_[size_t(after)];
  prev_[i] = before;
  next_[i] = after;
  if (before >= 0) next_[size_t(before)] = item;
  else head_[size_t(cell)] = item;
  if (after >= 0) prev_[size_t(after)] = item;
  cellOfItem_[i] = cell;
}

void MovingPointGrid::query(glm::vec2 min, glm::vec2 max, std::vector<int>& out) const {
  const size_t start = out.size();
  if (!finite(min) || !finite(max)) {
    for (size_t i = 0; i < cellOfItem_.size(); ++i)
      if (cellOfItem_[i] != kNowhere) out.push_back(int(i));
    return;
  }
  take(everywhere_, out);
  const int x0 = column(min.x, origin_.x, nx_), x1 = column(max.x, origin_.x, nx_);
  const int z0 = column(min.y, origin_.y, nz_), z1 = column(max.y, origin_.y, nz_);
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) take(z * nx_ + x, out);
  // A point is in one cell only, and each cell's are in order: sorting, where several cells gave
  // points, is all it takes to give each once and ascending.
  const auto from = out.begin() + std::ptrdiff_t(start);
  if (!std::is_sorted(from, out.end())) std::sort(from, out.end());
}

}  // namespace platform
