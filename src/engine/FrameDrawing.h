// Drawing a frame: a picture copied or laid over the screen (with its scaled copies kept for the
// sizes it is drawn at), a line of text, and a see-through frame blended with what lies beneath.
#pragma once
#include "../core/engine/TextPlacement.h"
#include "PictureLoad.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Makes the picture at the size of `where` ready for DrawPicture when that is not its bitmap's size
// and it is to be scaled smoothly or laid over the screen (a transparent picture): scaled
// smoothly, or by the nearest pixel. Fails with the system error of too little memory.
void PrepareDrawing(Picture& picture, const PictureRect& where, bool smooth);

// What lies beneath a frame, for a transparent picture: a surface holding the pixels under the
// canvas's, the canvas's (x, y) being the surface's (x + dx, y + dy).
struct Beneath {
    HDC dc = nullptr;
    int dx = 0, dy = 0;
};

// Copies the whole picture onto the rectangle of the canvas, within `clip` (canvas coordinates):
// one to one at its bitmap's size; otherwise the copy PrepareDrawing made when there is one, else the
// canvas's own stretch (StretchBlt, SRCCOPY). A transparent picture is laid over what `beneath`
// holds. Draws nothing for an empty picture or a rectangle marked not to draw.
void DrawPicture(HDC canvas, const Picture& picture, const PictureRect& where, bool smooth,
                 const Rect& clip, const Beneath& beneath);

// Draws a see-through frame on `target` (canvas coordinates): `draw` paints the frame whole onto
// a 32-bit copy of what `beneath` holds under the target, shifted by (dx, dy) from the canvas,
// with that copy as what lies beneath it; the result goes opacity percent of the way from what
// lay beneath, then onto the canvas in one copy. Reads `beneath` in bands when `bands`.
using DrawOnto = std::function<void(HDC dc, int dx, int dy, const Beneath& beneath)>;
void DrawSeeThrough(HDC canvas, const Rect& target, const Beneath& beneath, int opacity, bool bands,
                    const DrawOnto& draw);

// Draws the line at (x, y) in the selected font, only the characters whose cells reach `clip`,
// a few thousand a call at most; `ends` is room for the characters' advances.
void DrawTextLine(HDC dc, const std::wstring& text, int x, int y, const Rect& clip, std::vector<int>& ends);
// The same in `font` and `color`, on `back` when opaque, its cell's top left at (x, y).
void DrawTextAt(HDC dc, const std::wstring& text, const LOGFONTW& font, int x, int y, COLORREF color, COLORREF back,
                bool opaque, const Rect& clip, std::vector<int>& ends);

}  // namespace engine
