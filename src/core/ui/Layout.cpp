#include "Layout.h"

#include <algorithm>

namespace ui {

Bounds Column::Row(int height) {
    const Bounds row{left_, next_, width_, height};
    next_ += height + spacing_.rowGap;
    ++rows_;
    return row;
}

Bounds Column::Row(int height, int width) {
    Bounds row = Row(height);
    row.width = width;
    return row;
}

std::vector<Bounds> Column::Cells(int height, std::span<const int> widths) {
    const Bounds row = Row(height);
    int fixed = 0, rest = 0;
    for (int w : widths) {
        if (w == kRest) ++rest;
        else fixed += w;
    }
    const int gaps = widths.size() > 1 ? spacing_.cellGap * static_cast<int>(widths.size() - 1) : 0;
    const int left = std::max(0, row.width - fixed - gaps);
    std::vector<Bounds> cells;
    int x = row.left, restGiven = 0, restIndex = 0;
    for (int w : widths) {
        int width = w;
        if (w == kRest) {
            // The last of the rest takes what the division leaves, so the row ends at the edge.
            ++restIndex;
            width = restIndex == rest ? left - restGiven : left / rest;
            restGiven += width;
        }
        cells.push_back({x, row.top, width, height});
        x += width + spacing_.cellGap;
    }
    return cells;
}

Column Column::Group() const {
    return Column({left_ + spacing_.groupInset, next_ + spacing_.groupCaption, width_ - 2 * spacing_.groupInset},
                  spacing_);
}

Bounds Column::Close(const Column& group) {
    const int top = group.top_ - spacing_.groupCaption;
    const int bottom = group.Bottom() + spacing_.groupBottom;
    const Bounds frame{left_, top, width_, bottom - top};
    next_ = bottom + spacing_.rowGap;
    ++rows_;
    return frame;
}

int LowestBottom(std::initializer_list<const Column*> columns) {
    int lowest = 0;
    for (const Column* c : columns) lowest = std::max(lowest, c->Bottom());
    return lowest;
}

}  // namespace ui
