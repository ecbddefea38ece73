// A tree of the shell's namespace from the desktop down: folders only (no files, no hidden
// folders), the system's small icons, levels read when first expanded, the shell's own context
// menu on a right click, and in-place renaming through the shell.
#pragma once
#include "Controls.h"

#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

namespace ui {

struct PidlTraits {
    static constexpr HandleKind kKind = HandleKind::ShellMemory;
    static PIDLIST_ABSOLUTE Invalid() { return nullptr; }
    static void Close(PIDLIST_ABSOLUTE p) { CoTaskMemFree(p); }
};
using UniquePidl = UniqueHandle<PIDLIST_ABSOLUTE, PidlTraits>;

class ShellFolderTree : public Control {
public:
    explicit ShellFolderTree(TForm& form);
    ~ShellFolderTree() override;

    // Makes the empty tree window. The shell is not asked anything yet: reading the namespace
    // and the system's icons is slow, and a chooser made at start may never be opened.
    void Create(Bounds bounds, const FontDesc& font);
    // Fills the tree on its first showing or reading; later calls do nothing.
    void Populate();
    // Clears the tree: one top node for the desktop, expanded one level and selected.
    void Rebuild();

    // The tree is populated before any of these reads it.
    HTREEITEM Root();
    HTREEITEM Selected();
    // The selected folder's full parsing name from the desktop; a folder with no directory
    // (parsing name "::{...}") gives its display name. Empty when nothing is selected.
    std::wstring SelectedPath();
    // Expands the tree down to a folder given by its path and selects it.
    bool SelectPath(const std::wstring& path);
    // Reads a node's level now, as expanding it would; the labels of its children.
    std::vector<std::wstring> ChildLabels(HTREEITEM item);
    std::wstring Label(HTREEITEM item) const;
    // The shell's context menu of a node, as a right click over it opens it (over no node, the
    // selected one's); the desktop's is that of the desktop folder itself.
    void ShowContextMenu(HTREEITEM item, POINT screen);
    // The node whose context menu is open, if any.
    HTREEITEM MenuItem() const { return menuItem_; }

    LRESULT Notify(NMHDR* nm) override;

protected:
    void Created() override;
    void Rescaled() override { Created(); }

private:
    struct Node {
        UniquePidl pidl;
        bool filled = false;
    };
    Node* NodeOf(HTREEITEM item) const;
    HTREEITEM Insert(HTREEITEM parent, UniquePidl pidl, bool hasChildren);
    void Fill(HTREEITEM item);
    bool EndLabelEdit(const NMTVDISPINFOW& info);

    bool shellReady_ = false;  // OLE and the system's icons have been set up
    bool comReady_ = false;
    HTREEITEM menuItem_ = nullptr;
    std::vector<std::unique_ptr<Node>> nodes_;  // every node's data, owned here
};

}  // namespace ui
