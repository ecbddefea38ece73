// The picture frame: the single picture file loaded at Start, the folder taken one entry per
// frame, and the copy of FramePicture onto the screen in its cell, at its own size or fitted.
#include "../app/Main.h"
#include "../dialogs/PictPositionDlg.h"
#include "../dialogs/PictSettingsDlg.h"
#include "../ui/Error.h"
#include "Flashing.h"

namespace engine {

Picture WhitePicture(HDC screen, int width, int height) {
    Picture picture;
    picture.bitmap.Reset(CreateCompatibleBitmap(screen, width, height));
    if (!picture.bitmap) throw ui::Error(SystemErrorText(GetLastError()));
    picture.width = width;
    picture.height = height;
    ui::MemoryDC dc(screen);
    if (!dc) throw ui::Error(L"Out of system resources");
    ui::SelectObjectScope select(dc.Get(), picture.bitmap.Get());
    RECT all{0, 0, width, height};
    FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return picture;
}

void PreloadPicture() { PreloadPictureFile(MainForm->PictPathEdit.Text(), *FramePicture); }

void DrawPictureFrame() {
    if (PictSettingsForm->UsedFolderCheckBox.Checked())
        PictureFolderStep(FolderSearch, PictSettingsForm->PictFolderEdit.Text(), *FramePicture);
    const PictureRect where =
        PlacePicture(FramePicture->width, FramePicture->height, GetSystemMetrics(SM_CXSCREEN),
                     GetSystemMetrics(SM_CYSCREEN), PictPositionForm->RadioButton2.Checked(),
                     PictPositionForm->FlatCells());
    DrawPicture(ScreenCanvas->Handle(), *FramePicture, where);
}

}  // namespace engine
