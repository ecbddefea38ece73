// Rows and columns for a window of our own: each control takes the next row of a column (or a
// cell of it), and a frame's and the window's size follow from what they hold. All in design
// pixels (at 96 pixels per inch); the form scales them as it scales any bounds.
//
//     ui::Column page({16, 40, 408});
//     ui::Column shown = page.Group();                  // rows inside a group box
//     ScreenCopyRB.Create(shown.Row(17), ...);          // one control, one row
//     MaskButton.Create(shown.Row(26, 120), ...);       // a row only 120 wide
//     auto [left, right] = shown.Cells<2>(22, {210, ui::kRest});  // a row of two cells
//     ShownGroupBox.Create(page.Close(shown), ...);     // the frame around its rows
//     SetClientSize({page.Right() + 16, page.Bottom() + 8});
#pragma once
#include "Scaling.h"

#include <array>
#include <initializer_list>
#include <span>
#include <vector>

namespace ui {

// A cell's width that takes what the row's other cells and their gaps leave (shared equally
// among such cells).
inline constexpr int kRest = -1;

struct Spacing {
    int rowGap = 7;        // between a row and the next
    int cellGap = 8;       // between the cells of a row
    int groupCaption = 22; // from a group box's top to its first row
    int groupInset = 10;   // from a group box's sides to its rows
    int groupBottom = 8;   // from a group's last row to the box's bottom
};

class Column {
public:
    Column(Bounds area, Spacing spacing = {}) : left_(area.left), top_(area.top), width_(area.width),
                                                 next_(area.top), spacing_(spacing) {}

    // The next row across the column's whole width, or only width of it from the left (a button).
    Bounds Row(int height);
    Bounds Row(int height, int width);
    // The next row cut into cells, left to right, of the given widths (kRest for the rest).
    std::vector<Bounds> Cells(int height, std::span<const int> widths);
    std::vector<Bounds> Cells(int height, std::initializer_list<int> widths) {
        return Cells(height, std::span<const int>(widths.begin(), widths.size()));
    }
    template <std::size_t n>
    std::array<Bounds, n> Cells(int height, std::initializer_list<int> widths) {
        const std::vector<Bounds> all = Cells(height, widths);
        std::array<Bounds, n> cells{};
        for (std::size_t i = 0; i < n && i < all.size(); ++i) cells[i] = all[i];
        return cells;
    }
    // Room left empty below the last row.
    void Skip(int height) { next_ += height; }

    // A column for the rows inside a group box that starts at the next row.
    Column Group() const;
    // The group box's bounds around the rows of group (made by Group), which this column goes on
    // below.
    Bounds Close(const Column& group);

    int Left() const { return left_; }
    int Right() const { return left_ + width_; }
    int Width() const { return width_; }
    int Top() const { return top_; }
    // Below the last row (no gap after it); the top when there is none.
    int Bottom() const { return rows_ ? next_ - spacing_.rowGap : top_; }
    // Where the next row would start.
    int Next() const { return next_; }

private:
    int left_, top_, width_;
    int next_;
    int rows_ = 0;
    Spacing spacing_;
};

// A control of `height` in a cell of a taller row, level with the row's middle: a label beside
// a box, a check box beside a spin box.
constexpr Bounds Beside(Bounds cell, int height = 16) {
    return {cell.left, cell.top + (cell.height - height) / 2, cell.width, height};
}

// The largest of the columns' bottoms: of pages laid out over one another, the tallest.
int LowestBottom(std::initializer_list<const Column*> columns);

}  // namespace ui
