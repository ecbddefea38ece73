#include "TextPlacement.h"

#include <algorithm>
#include <map>

namespace engine {

int HorizontalX(HorizontalPlace place, int screenWidth, int textWidth) {
    switch (place) {
    case HorizontalPlace::Centre: return (screenWidth - textWidth) / 2;  // truncates toward zero, also below zero
    case HorizontalPlace::Right: return screenWidth - textWidth;
    default: return 0;
    }
}

int VerticalY(VerticalPlace place, int screenHeight, int textHeight) {
    switch (place) {
    case VerticalPlace::Centre: return (screenHeight - textHeight) / 2;
    case VerticalPlace::Bottom: return screenHeight - textHeight;
    default: return 0;
    }
}

namespace {

// Measures each height once.
class Memo {
public:
    explicit Memo(const MeasureAt& measure) : measure_(measure) {}
    const TextSize& At(int h) {
        auto it = seen_.find(h);
        if (it == seen_.end()) {
            it = seen_.emplace(h, measure_(h)).first;
            ++count_;
        }
        return it->second;
    }
    int Count() const { return count_; }
    // Widths never shrink as the height grows, over everything measured so far.
    bool Monotonic() const {
        int last = -1;
        for (const auto& [h, size] : seen_) {
            if (size.width < last) return false;
            last = size.width;
        }
        return true;
    }

private:
    const MeasureAt& measure_;
    std::map<int, TextSize> seen_;
    int count_ = 0;
};

constexpr int kCheckedNeighbours = 8;

int Clamp(int h) { return std::clamp(h, kLowestFitHeight, kHighestFitHeight); }

// The smallest h in [a, b] for which holds(h) is true, or b + 1; holds must be false then true
// along the range. Gallops out from a guess, then halves the bracket.
template <class Pred>
int FirstTrue(int a, int b, int guess, Pred holds) {
    if (a > b) return b + 1;
    int g = std::clamp(guess, a, b);
    int lo, hi;  // holds(lo) is false or lo == a - 1; holds(hi) is true or hi == b + 1
    if (holds(g)) {
        hi = g;
        lo = a - 1;
        for (long step = 1;; step *= 2) {
            long t = g - step;
            if (t < a) break;
            if (!holds(static_cast<int>(t))) {
                lo = static_cast<int>(t);
                break;
            }
            hi = static_cast<int>(t);
        }
    } else {
        lo = g;
        hi = b + 1;
        for (long step = 1;; step *= 2) {
            long t = g + step;
            if (t > b) break;
            if (holds(static_cast<int>(t))) {
                hi = static_cast<int>(t);
                break;
            }
            lo = static_cast<int>(t);
        }
    }
    while (hi - lo > 1) {
        int mid = lo + (hi - lo) / 2;
        if (holds(mid)) hi = mid;
        else lo = mid;
    }
    return hi;
}

// Where the width would reach the screen if it grew in proportion to the height.
int Guess(int h, int width, int screenWidth) {
    if (width <= 0) return kHighestFitHeight;
    long long g = static_cast<long long>(h) * screenWidth / width;
    return static_cast<int>(std::clamp<long long>(g, kLowestFitHeight, kHighestFitHeight));
}

FitResult Walk(int start, int screenWidth, Memo& memo) {
    int h = Clamp(start);
    while (memo.At(h).width < screenWidth && h < kHighestFitHeight) ++h;
    while (memo.At(h).width > screenWidth && h > kLowestFitHeight) --h;
    return {h, memo.At(h), memo.Count()};
}

}  // namespace

FitResult WalkFitHeight(int start, int screenWidth, const MeasureAt& measure) {
    Memo memo(measure);
    return Walk(start, screenWidth, memo);
}

FitResult FitHeight(int start, int screenWidth, const MeasureAt& measure) {
    Memo memo(measure);
    const int h0 = Clamp(start);
    const int w0 = memo.At(h0).width;
    int h = h0;
    if (w0 < screenWidth) {
        // Up: the first height whose width reaches the screen, or one below when it overshoots.
        int first = FirstTrue(h0 + 1, kHighestFitHeight, Guess(h0, w0, screenWidth),
                              [&](int x) { return memo.At(x).width >= screenWidth; });
        if (first > kHighestFitHeight) h = kHighestFitHeight;
        else h = memo.At(first).width == screenWidth ? first : first - 1;
    } else if (w0 > screenWidth) {
        // Down: the first height, going down, whose width is at most the screen's.
        int firstWider = FirstTrue(kLowestFitHeight, h0 - 1, Guess(h0, w0, screenWidth) + 1,
                                   [&](int x) { return memo.At(x).width > screenWidth; });
        h = firstWider == kLowestFitHeight ? kLowestFitHeight : firstWider - 1;
    }
    // The search is exact when wider comes with taller. Hinted fonts can break that by a pixel
    // or two, so the heights the walk would have passed just before the result are checked too;
    // any sign of a dip there, or among the heights measured, and the walk decides.
    bool passedOk = true;
    if (h > h0) {
        for (int x = h - 1; x > h0 && x >= h - kCheckedNeighbours; --x)
            passedOk = passedOk && memo.At(x).width < screenWidth;
    } else if (h < h0) {
        for (int x = h + 1; x < h0 && x <= h + kCheckedNeighbours; ++x)
            passedOk = passedOk && memo.At(x).width > screenWidth;
    }
    if (!passedOk || !memo.Monotonic()) return Walk(start, screenWidth, memo);
    return {h, memo.At(h), memo.Count()};
}

}  // namespace engine
