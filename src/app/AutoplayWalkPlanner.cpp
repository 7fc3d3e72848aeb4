/*
 * Plans a walk round rotated boxes on a grid built afresh for each call, so nothing is kept
 * between plans. planWalk lays a window over the two points, marks the cells whose centres fall
 * within an obstacle grown by the clearance, and moves both ends to free cells. An A* search then
 * gives a chain of cells, which is cut down to a few straight legs. walkBlocked applies the same
 * box test to an exact point instead of a cell centre.
 */
#include "app/AutoplayWalkPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>

namespace app {

namespace {

// The offset is measured along the box's own axes, so axisX must be of unit length for the
// comparison with metres to hold. Growing both half sizes keeps the corners square, and a point
// exactly on the grown edge counts as outside.
bool inside(const WalkObstacle& o, glm::vec2 p, float clearance) {
  const glm::vec2 d = p - o.center;
  const glm::vec2 axisZ(-o.axisX.y, o.axisX.x);
  return std::abs(glm::dot(d, o.axisX)) < o.halfSize.x + clearance &&
         std::abs(glm::dot(d, axisZ)) < o.halfSize.y + clearance;
}

/// The walkable cells of a square window of the ground.
class Grid {
 public:
  Grid(glm::vec2 min, glm::vec2 max, float cell) : min_(min), cell_(cell) {
    w_ = std::max(1, int(std::ceil((max.x - min.x) / cell)));
    h_ = std::max(1, int(std::ceil((max.y - min.y) / cell)));
    blocked_.assign(size_t(w_) * size_t(h_), 0);
  }
  int w() const { return w_; }
  int h() const { return h_; }
  int index(int x, int y) const { return y * w_ + x; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  // Cells off the grid count as blocked, so the searches can ask about neighbours without a range
  // check of their own.
  bool blocked(int x, int y) const { return !contains(x, y) || blocked_[size_t(index(x, y))] != 0; }
  // Points outside the window are clamped to the border cell, which keeps every index valid.
  glm::ivec2 cellOf(glm::vec2 p) const {
    return {std::clamp(int((p.x - min_.x) / cell_), 0, w_ - 1), std::clamp(int((p.y - min_.y) / cell_), 0, h_ - 1)};
  }
  glm::vec2 centre(glm::ivec2 c) const { return min_ + (glm::vec2(c) + 0.5f) * cell_; }

  void mark(const WalkObstacle& o, float clearance) {
    const glm::vec2 axisZ(-o.axisX.y, o.axisX.x);
    // Half extents of the upright rectangle round the rotated, grown box; only cells in it are
    // tested. Half sizes 2 and 1 turned by 45 degrees, without clearance, give 2.12 each way.
    const glm::vec2 reach = glm::abs(o.axisX) * (o.halfSize.x + clearance) + glm::abs(axisZ) * (o.halfSize.y + clearance);
    const glm::ivec2 lo = cellOf(o.center - reach), hi = cellOf(o.center + reach);
    for (int y = lo.y; y <= hi.y; ++y)
      for (int x = lo.x; x <= hi.x; ++x)
        if (inside(o, centre({x, y}), clearance)) blocked_[size_t(index(x, y))] = 1;
  }

  /// The free cell nearest c (c itself when free); c when none is within reach.
  glm::ivec2 nearestFree(glm::ivec2 c, int reach) const {
    if (!blocked(c.x, c.y)) return c;
    // Goes outward ring by ring and stops at the first with a free cell. A ring is set by the
    // larger of dx and dy, so a corner of ring 3, 4.24 cells off, is taken before a straight cell
    // of ring 4.
    for (int r = 1; r <= reach; ++r) {
      glm::ivec2 best(-1);
      float bestD = 1e30f;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          if (std::max(std::abs(dx), std::abs(dy)) != r || blocked(c.x + dx, c.y + dy)) continue;
          const float d = float(dx * dx + dy * dy);
          if (d < bestD) {
            bestD = d;
            best = {c.x + dx, c.y + dy};
          }
        }
      if (best.x >= 0) return best;
    }
    return c;
  }

  /// Every cell the straight line between two points crosses is free.
  bool clearLine(glm::vec2 a, glm::vec2 b) const {
    // Samples lie at most half a cell apart and include both ends; the minimum of one step avoids
    // dividing by zero when the points coincide.
    const int steps = std::max(1, int(std::ceil(glm::distance(a, b) / (cell_ * 0.5f))));
    for (int i = 0; i <= steps; ++i) {
      const glm::ivec2 c = cellOf(glm::mix(a, b, float(i) / float(steps)));
      if (blocked(c.x, c.y)) return false;
    }
    return true;
  }

 private:
  glm::vec2 min_;
  float cell_;
  int w_ = 0, h_ = 0;
  std::vector<uint8_t> blocked_;
};

/// A* from start to goal; the cells of the way, goal first; empty when there is none.
std::vector<glm::ivec2> search(const Grid& grid, glm::ivec2 start, glm::ivec2 goal) {
  const size_t n = size_t(grid.w()) * size_t(grid.h());
  std::vector<float> cost(n, 1e30f);
  std::vector<int> from(n, -1);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  // The cost with nothing in the way: 5 cells across and 2 up is 2 diagonal and 3 straight steps,
  // 5.83. It does not exceed the real cost, so the search may stop when the goal is first taken
  // from the queue.
  auto estimate = [&](glm::ivec2 c) {
    const float dx = float(std::abs(c.x - goal.x)), dy = float(std::abs(c.y - goal.y));
    return std::max(dx, dy) + 0.41421356f * std::min(dx, dy);
  };
  const int startIndex = grid.index(start.x, start.y), goalIndex = grid.index(goal.x, goal.y);
  cost[size_t(startIndex)] = 0.0f;
  open.push({estimate(start), startIndex});
  while (!open.empty()) {
    const auto [f, i] = open.top();
    open.pop();
    if (i == goalIndex) break;
    const glm::ivec2 c(i % grid.w(), i / grid.w());
    // A cell is pushed again each time its cost falls, and the older, dearer entries stay in the
    // queue. They are recognised here by a cost above the recorded one, with a little room for
    // rounding.
    if (f - estimate(c) > cost[size_t(i)] + 1e-3f) continue;  // a stale entry
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx == 0 && dy == 0) || grid.blocked(c.x + dx, c.y + dy)) continue;
        // A diagonal step needs both cells beside it free, so the way does not cut across a
        // blocked corner.
        if (dx != 0 && dy != 0 && (grid.blocked(c.x + dx, c.y) || grid.blocked(c.x, c.y + dy))) continue;
        const int j = grid.index(c.x + dx, c.y + dy);
        const float g = cost[size_t(i)] + (dx != 0 && dy != 0 ? 1.41421356f : 1.0f);
        if (g >= cost[size_t(j)]) continue;
        cost[size_t(j)] = g;
        from[size_t(j)] = i;
        open.push({g + estimate({c.x + dx, c.y + dy}), j});
      }
  }
  std::vector<glm::ivec2> way;
  // Without a predecessor the goal was not reached, unless it is the start itself, which gives a
  // way of one cell.
  if (from[size_t(goalIndex)] < 0 && goalIndex != startIndex) return way;
  // The start costs 0 and is never improved on, so its predecessor stays -1 and ends the chain.
  for (int i = goalIndex; i >= 0; i = from[size_t(i)]) way.push_back({i % grid.w(), i / grid.w()});
  return way;
}

}  // namespace

bool walkBlocked(const std::vector<WalkObstacle>& obstacles, glm::vec2 p, float clearance) {
  return std::any_of(obstacles.begin(), obstacles.end(), [&](const WalkObstacle& o) { return inside(o, p, clearance); });
}

std::vector<glm::vec2> planWalk(const std::vector<WalkObstacle>& obstacles, glm::vec2 from, glm::vec2 to,
                                const WalkPlanSettings& settings) {
  glm::vec2 lo = glm::min(from, to) - settings.margin, hi = glm::max(from, to) + settings.margin;
  const float half = settings.maxSide * 0.5f;
  // The window is cut to maxSide centred on the walker, which bounds the grid's size however far
  // the goal is.
  lo = glm::max(lo, from - half);
  hi = glm::min(hi, from + half);
  Grid grid(lo, hi, settings.cell);
  for (const WalkObstacle& o : obstacles) {
    const float r = glm::length(o.halfSize) + settings.clearance;
    if (o.center.x + r < lo.x || o.center.x - r > hi.x || o.center.y + r < lo.y || o.center.y - r > hi.y) continue;
    grid.mark(o, settings.clearance);
  }
  // Three metres in cells: 12 for a cell of 0.25 m.
  const int reach = int(std::ceil(3.0f / settings.cell));
  const glm::ivec2 start = grid.nearestFree(grid.cellOf(from), reach);
  const glm::ivec2 goal = grid.nearestFree(grid.cellOf(to), reach);
  // The point and its cell centre can differ in being blocked, so both must be free for the walk
  // to end exactly at to; otherwise it ends at the centre of the goal cell.
  const bool goalFree = !walkBlocked(obstacles, to, settings.clearance) && glm::all(glm::equal(grid.cellOf(to), goal));
  const glm::vec2 end = goalFree ? to : grid.centre(goal);
  std::vector<glm::ivec2> way = search(grid, start, goal);
  // With no way found the answer is the straight line, obstacles or not, so callers get at least
  // two points in every case.
  if (way.empty()) return {from, to};
  std::reverse(way.begin(), way.end());

  // Straightened: from each point on to the farthest cell of the way in a clear line.
  std::vector<glm::vec2> out{from};
  glm::vec2 at = grid.centre(way.front());
  // The centre of from's own cell is at most 0.71 of a cell away and would only add a needless
  // sidestep. It is kept when the start had to be moved farther than a cell.
  if (glm::distance(at, from) > settings.cell) out.push_back(at);
  size_t i = 0;
  while (i + 1 < way.size()) {
    // The next cell is taken without a line test, since the search already allowed that step; this
    // also makes the loop advance each time.
    size_t next = i + 1;
    while (next + 1 < way.size() && grid.clearLine(at, grid.centre(way[next + 1]))) ++next;
    i = next;
    at = grid.centre(way[i]);
    // The last cell's centre is left out because end takes its place.
    if (i + 1 < way.size()) out.push_back(at);
  }
  out.push_back(end);
  return out;
}

}  // namespace app
