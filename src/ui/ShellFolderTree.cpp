/*
 * Shows the shell's folders from the desktop down in a tree view, reading each level only when it
 * is needed. An item's lParam points to a Node in nodes_ that holds the folder's absolute PIDL and
 * whether its children have been read. Rebuild inserts the desktop and expands it; Notify answers
 * the expanding notification with Fill, which inserts the subfolders. Root and Selected start this
 * on first use through Populate. Nodes have to outlive the items that point to them, so items are
 * removed first. Menus and renaming go from the node's PIDL to the shell's own interfaces.
 */
#include "ShellFolderTree.h"

#include "Application.h"
#include "Error.h"
#include "Form.h"

#include <windowsx.h>

namespace ui {

namespace {


// A counted shell interface, released once.
template <class T>
class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() { Reset(); }
    void Reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    // Lets go of the interface held so far, because the call that receives this address overwrites
    // the pointer without releasing it.
    T** Out() {
        Reset();
        return &p_;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

struct CoStringTraits {
    static constexpr HandleKind kKind = HandleKind::ShellMemory;
    static PWSTR Invalid() { return nullptr; }
    static void Close(PWSTR s) { CoTaskMemFree(s); }
};
using UniqueCoString = UniqueHandle<PWSTR, CoStringTraits>;

// Gives an empty string when the shell has no name of this kind. The shell allocates the text, and
// the owner frees it after the copy is made.
std::wstring NameOf(PCIDLIST_ABSOLUTE pidl, SIGDN kind) {
    UniqueCoString name;
    PWSTR raw = nullptr;
    if (FAILED(SHGetNameFromIDList(pidl, kind, &raw))) return {};
    name.Reset(raw);
    return name.Get();
}

enum class FolderIcon { Closed, Open };

// Gives an index into the system image list, the one Rebuild attaches to the tree. With SHGFI_PIDL
// the first argument is read as a PIDL, not as a path. The zeroed structure makes the index 0 if
// the call fails.
int IconOf(PCIDLIST_ABSOLUTE pidl, FolderIcon icon) {
    SHFILEINFOW info{};
    UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | (icon == FolderIcon::Open ? SHGFI_OPENICON : 0);
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(pidl), 0, &info, sizeof(info), flags);
    return info.iIcon;
}

// The folder object of an absolute PIDL (the desktop for the empty one).
bool BindFolder(PCIDLIST_ABSOLUTE pidl, ComRef<IShellFolder>& folder) {
    ComRef<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(desktop.Out()))) return false;
    if (ILIsEmpty(pidl)) {
        *folder.Out() = desktop.Get();
        // Both ComRefs will release this pointer, so the copy needs a reference of its own.
        desktop->AddRef();
        return true;
    }
    return SUCCEEDED(desktop->BindToObject(pidl, nullptr, IID_IShellFolder, folder.OutVoid()));
}

// Asks the parent folder about the item's last ID. That ID points into pidl itself and is not
// freed. A failure gives 0, which callers read as having none of the attributes.
SFGAOF AttributesOf(PCIDLIST_ABSOLUTE pidl, SFGAOF wanted) {
    ComRef<IShellFolder> parent;
    PCUITEMID_CHILD last = nullptr;
    if (FAILED(SHBindToParent(pidl, IID_IShellFolder, parent.OutVoid(), &last))) return 0;
    // Goes in as the attributes asked about and comes back as those the item has. A folder may
    // report more than was asked, so callers mask the result.
    SFGAOF attrs = wanted;
    if (FAILED(parent->GetAttributesOf(1, &last, &attrs))) return 0;
    return attrs;
}

}  // namespace

ShellFolderTree::ShellFolderTree(TForm& form) : Control(form) {}

ShellFolderTree::~ShellFolderTree() {
    // The window may already have gone with its parent, hence IsWindow. It is destroyed before the
    // nodes, as its items point to them.
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    nodes_.clear();
    if (comReady_) OleUninitialize();
}

void ShellFolderTree::Create(Bounds bounds, const FontDesc& font) {
    Build({.windowClass = WC_TREEVIEWW,
           .style = WS_TABSTOP | WS_GROUP | TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS | TVS_SHOWSELALWAYS,
           .exStyle = WS_EX_CLIENTEDGE,
           .bounds = bounds,
           .font = font});
}

void ShellFolderTree::Created() { TreeView_SetIndent(hwnd_, form_.Scale(19)); }

void ShellFolderTree::Populate() {
    if (!shellReady_) Rebuild();
}

// Gives the Node behind an item, or null for no item or one the tree cannot read. The pointer is
// borrowed: nodes_ keeps ownership.
ShellFolderTree::Node* ShellFolderTree::NodeOf(HTREEITEM item) const {
    if (!item) return nullptr;
    TVITEMW tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    if (!TreeView_GetItem(hwnd_, &tv)) return nullptr;
    return reinterpret_cast<Node*>(tv.lParam);
}

// Adds one folder as the last child of parent, or at the root when parent is null. hasChildren
// only decides whether an expand button is drawn; the children themselves come from Fill.
HTREEITEM ShellFolderTree::Insert(HTREEITEM parent, UniquePidl pidl, bool hasChildren) {
    auto node = std::make_unique<Node>();
    std::wstring label = NameOf(pidl.Get(), SIGDN_NORMALDISPLAY);
    TVINSERTSTRUCTW ins{};
    ins.hParent = parent ? parent : TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    ins.item.pszText = label.data();
    ins.item.iImage = IconOf(pidl.Get(), FolderIcon::Closed);
    ins.item.iSelectedImage = IconOf(pidl.Get(), FolderIcon::Open);
    ins.item.cChildren = hasChildren ? 1 : 0;
    // The label and icons above are read from pidl, so it moves into the node only after them.
    node->pidl = std::move(pidl);
    ins.item.lParam = reinterpret_cast<LPARAM>(node.get());
    HTREEITEM item = TreeView_InsertItem(hwnd_, &ins);
    // The tree holds the Node's address, which stays the same when the vector grows because each
    // Node is allocated separately. If the insertion failed, the node is freed on return.
    if (item) nodes_.push_back(std::move(node));
    return item;
}

void ShellFolderTree::Rebuild() {
    // The folders live only in the tree's window: reading them needs it (and so its form's).
    if (!Handle()) return;
    if (!shellReady_) {
        // Set once and not cleared here, so a later Rebuild reloads the folders without
        // initialising OLE again. The destructor's single OleUninitialize then balances it.
        shellReady_ = true;
        // The shell's menus and renaming need OLE on this thread.
        comReady_ = SUCCEEDED(OleInitialize(nullptr));
        SHFILEINFOW info{};
        auto images = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(
            L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
        if (images) TreeView_SetImageList(hwnd_, images, TVSIL_NORMAL);  // the system's; never freed
    }
    // Items go before the nodes that their lParams point to.
    TreeView_DeleteAllItems(hwnd_);
    nodes_.clear();
    PIDLIST_ABSOLUTE raw = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &raw))) return;
    HTREEITEM root = Insert(nullptr, UniquePidl(raw), /*hasChildren=*/true);
    if (!root) return;
    // Expanding sends TVN_ITEMEXPANDING, and Notify then fills in the first level.
    TreeView_Expand(hwnd_, root, TVE_EXPAND);
    TreeView_SelectItem(hwnd_, root);
}

// Reads a folder's subfolders into the tree, once: filled is set before the work, so later calls
// return at once, even after a failure. A folder that cannot be read or has nothing to show loses
// its expand button.
void ShellFolderTree::Fill(HTREEITEM item) {
    Node* node = NodeOf(item);
    if (!node || node->filled) return;
    node->filled = true;
    ComRef<IShellFolder> folder;
    // EnumObjects may return S_FALSE, a success code, with no enumerator when there is nothing to
    // list; the test below is therefore against S_OK.
    ComRef<IEnumIDList> items;
    // Folders only; hidden ones are left out by not asking for them.
    if (!BindFolder(node->pidl.Get(), folder) ||
        folder->EnumObjects(hwnd_, SHCONTF_FOLDERS, items.Out()) != S_OK || !items) {
        TVITEMW tv{};
        tv.mask = TVIF_CHILDREN;
        tv.hItem = item;
        tv.cChildren = 0;
        TreeView_SetItem(hwnd_, &tv);
        return;
    }
    bool any = false;
    PITEMID_CHILD child = nullptr;
    while (items->Next(1, &child, nullptr) == S_OK) {
        // The enumerator allocates each ID for the caller. Giving it an owner at once covers every
        // continue below.
        UniquePidl owned(reinterpret_cast<PIDLIST_ABSOLUTE>(child));
        SFGAOF attrs = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_STREAM | SFGAO_HIDDEN;
        PCUITEMID_CHILD c = child;
        if (FAILED(folder->GetAttributesOf(1, &c, &attrs))) continue;
        // A file that the shell can open like a folder (an archive) is still a file.
        if (!(attrs & SFGAO_FOLDER) || (attrs & (SFGAO_STREAM | SFGAO_HIDDEN))) continue;
        // The child's ID is relative to this folder, while nodes keep absolute PIDLs, so the two
        // are joined into a new list.
        UniquePidl full(ILCombine(node->pidl.Get(), child));
        if (!full) continue;
        // Insert stands to the left of || so that it runs for each child; with any first, only one
        // folder would be added.
        any = Insert(item, std::move(full), (attrs & SFGAO_HASSUBFOLDER) != 0) || any;
    }
    if (!any) {
        TVITEMW tv{};
        tv.mask = TVIF_CHILDREN;
        tv.hItem = item;
        tv.cChildren = 0;
        TreeView_SetItem(hwnd_, &tv);
    }
}

HTREEITEM ShellFolderTree::Root() {
    Populate();
    return TreeView_GetRoot(hwnd_);
}

HTREEITEM ShellFolderTree::Selected() {
    Populate();
    return TreeView_GetSelection(hwnd_);
}

// Gives the item's text as the tree shows it, cut to what fits in MAX_PATH characters with the
// terminator.
std::wstring ShellFolderTree::Label(HTREEITEM item) const {
    wchar_t buf[MAX_PATH] = {};
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buf;
    tv.cchTextMax = MAX_PATH;
    TreeView_GetItem(hwnd_, &tv);
    return buf;
}

// Reads the level if need be without expanding it on screen.
std::vector<std::wstring> ShellFolderTree::ChildLabels(HTREEITEM item) {
    Fill(item);
    std::vector<std::wstring> labels;
    for (HTREEITEM c = TreeView_GetChild(hwnd_, item); c; c = TreeView_GetNextSibling(hwnd_, c))
        labels.push_back(Label(c));
    return labels;
}

std::wstring ShellFolderTree::SelectedPath() {
    Node* node = NodeOf(Selected());
    if (!node) return {};
    std::wstring path = NameOf(node->pidl.Get(), SIGDN_DESKTOPABSOLUTEPARSING);
    // A parsing name that starts with "::{" is a class identifier, as virtual folders have instead
    // of a file system path. The display name is returned for those.
    if (path.rfind(L"::{", 0) == 0) path = NameOf(node->pidl.Get(), SIGDN_NORMALDISPLAY);
    return path;
}

// Walks down from the desktop, at each level taking the child that is the target or one of its
// ancestors. For C:\Windows that can be the desktop, This PC, the C: drive, then Windows. When no
// child leads further the result is false, the selection is not set here, and the levels opened on
// the way stay open.
bool ShellFolderTree::SelectPath(const std::wstring& path) {
    PIDLIST_ABSOLUTE raw = nullptr;
    if (FAILED(SHParseDisplayName(path.c_str(), nullptr, &raw, 0, nullptr))) return false;
    UniquePidl target(raw);
    HTREEITEM item = Root();
    while (item) {
        Node* node = NodeOf(item);
        if (ILIsEqual(node->pidl.Get(), target.Get())) {
            TreeView_SelectItem(hwnd_, item);
            TreeView_EnsureVisible(hwnd_, item);
            return true;
        }
        // The children have to exist before the search below. If expanding then asks Fill for them
        // again, the filled flag makes that call return at once.
        Fill(item);
        TreeView_Expand(hwnd_, item, TVE_EXPAND);
        HTREEITEM next = nullptr;
        for (HTREEITEM c = TreeView_GetChild(hwnd_, item); c && !next; c = TreeView_GetNextSibling(hwnd_, c)) {
            Node* n = NodeOf(c);
            // FALSE accepts an ancestor at any depth, not just the direct parent.
            if (n && (ILIsEqual(n->pidl.Get(), target.Get()) || ILIsParent(n->pidl.Get(), target.Get(), FALSE)))
                next = c;
        }
        item = next;
    }
    return false;
}

// Builds the shell's own menu for the folder, waits for a choice and carries it out. Rename is the
// exception: it starts label editing in the tree, and EndLabelEdit finishes it.
void ShellFolderTree::ShowContextMenu(HTREEITEM item, POINT screen) {
    Node* node = NodeOf(item);
    if (!node) return;
    ComRef<IContextMenu> menu;
    if (ILIsEmpty(node->pidl.Get())) {
        // The desktop has no parent folder to ask: its own folder gives its menu.
        ComRef<IShellFolder> desktop;
        if (FAILED(SHGetDesktopFolder(desktop.Out())) ||
            FAILED(desktop->CreateViewObject(hwnd_, IID_IContextMenu, menu.OutVoid())))
            return;
    } else {
        ComRef<IShellFolder> parent;
        PCUITEMID_CHILD last = nullptr;
        if (FAILED(SHBindToParent(node->pidl.Get(), IID_IShellFolder, parent.OutVoid(), &last))) return;
        if (FAILED(parent->GetUIObjectOf(hwnd_, 1, &last, IID_IContextMenu, nullptr, menu.OutVoid()))) return;
    }
    UniqueMenu popup(CreatePopupMenu());
    if (!popup) return;
    // Command IDs start at 1 because TrackPopupMenuEx returns 0 when nothing is chosen. The shell
    // counts its commands from 0, so kFirst is taken off again: a returned 19 is its command 18.
    constexpr UINT kFirst = 1;
    if (FAILED(menu->QueryContextMenu(popup.Get(), 0, kFirst, 0x7FFF, CMF_NORMAL | CMF_CANRENAME)))
        return;
    // While the menu is up, the folder it belongs to shows marked; the selection stays.
    menuItem_ = item;
    TreeView_SelectDropTarget(hwnd_, item);
    UINT cmd = TrackPopupMenuEx(popup.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, hwnd_,
                                nullptr);
    TreeView_SelectDropTarget(hwnd_, nullptr);
    menuItem_ = nullptr;
    if (!cmd) return;
    // Stays empty when no verb is supplied, and the command then goes to InvokeCommand like the
    // others.
    wchar_t verb[64] = {};
    menu->GetCommandString(cmd - kFirst, GCS_VERBW, nullptr, reinterpret_cast<LPSTR>(verb), 64);
    if (lstrcmpiW(verb, L"rename") == 0) {
        TreeView_EditLabel(hwnd_, item);
        return;
    }
    CMINVOKECOMMANDINFO invoke{};
    invoke.cbSize = sizeof(invoke);
    invoke.hwnd = hwnd_;
    invoke.lpVerb = MAKEINTRESOURCEA(cmd - kFirst);
    invoke.nShow = SW_SHOWNORMAL;
    menu->InvokeCommand(&invoke);
}

// Renames the folder through the shell, then brings the node and its label up to date. Each path
// returns false, so the tree drops the typed text and shows what is set here: the shell's display
// name, which may differ from what was typed.
bool ShellFolderTree::EndLabelEdit(const NMTVDISPINFOW& info) {
    Node* node = NodeOf(info.item.hItem);
    if (!info.item.pszText || !node) return false;  // editing cancelled
    if (Label(info.item.hItem) == info.item.pszText) return false;  // nothing to rename
    ComRef<IShellFolder> parent;
    PCUITEMID_CHILD last = nullptr;
    if (FAILED(SHBindToParent(node->pidl.Get(), IID_IShellFolder, parent.OutVoid(), &last))) return false;
    PITEMID_CHILD renamed = nullptr;
    if (FAILED(parent->SetNameOf(hwnd_, last, info.item.pszText, SHGDN_INFOLDER, &renamed)) || !renamed)
        return false;
    UniquePidl renamedOwner(reinterpret_cast<PIDLIST_ABSOLUTE>(renamed));
    UniquePidl parentPidl(ILClone(node->pidl.Get()));
    if (!parentPidl) return false;
    // Swaps the last ID of the path: Desktop, Docs, Old is cut to Desktop, Docs and joined with
    // the new ID to give Desktop, Docs, New.
    ILRemoveLastID(parentPidl.Get());
    UniquePidl full(ILCombine(parentPidl.Get(), renamed));
    if (!full) return false;
    node->pidl = std::move(full);
    // The levels below carry the old name: read them again when next expanded.
    TreeView_Expand(hwnd_, info.item.hItem, TVE_COLLAPSE | TVE_COLLAPSERESET);
    // The collapse above removed the child items, so Fill has to be allowed to run again or the
    // folder would stay empty.
    node->filled = false;
    std::wstring label = NameOf(node->pidl.Get(), SIGDN_NORMALDISPLAY);
    TVITEMW tv{};
    tv.mask = TVIF_TEXT | TVIF_CHILDREN;
    tv.hItem = info.item.hItem;
    tv.pszText = label.data();
    // Brings the expand button back without checking for subfolders; Fill takes it away again if
    // there are none.
    tv.cChildren = 1;
    TreeView_SetItem(hwnd_, &tv);
    return false;  // the label is already the shell's new name
}

LRESULT ShellFolderTree::Notify(NMHDR* nm) {
    switch (nm->code) {
    case TVN_ITEMEXPANDINGW: {
        auto* tv = reinterpret_cast<NMTREEVIEWW*>(nm);
        // The children are inserted before the item opens, and returning FALSE lets the expansion
        // go ahead.
        if (tv->action & TVE_EXPAND) Fill(tv->itemNew.hItem);
        return FALSE;
    }
    case NM_RCLICK: {
        // Where the click was, not where the pointer may have gone since.
        DWORD pos = GetMessagePos();
        // These macros keep the sign. On a monitor left of the primary one x can be -10, which
        // LOWORD would turn into 65526.
        POINT screen{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
        TVHITTESTINFO hit{};
        hit.pt = screen;
        ScreenToClient(hwnd_, &hit.pt);
        HTREEITEM item = TreeView_HitTest(hwnd_, &hit);
        // A click beside the items opens the menu of the selected folder instead.
        if (!item || !(hit.flags & TVHT_ONITEM)) item = Selected();
        ShowContextMenu(item, screen);
        return TRUE;
    }
    case TVN_BEGINLABELEDITW: {
        auto* info = reinterpret_cast<NMTVDISPINFOW*>(nm);
        Node* node = NodeOf(info->item.hItem);
        bool can = node && (AttributesOf(node->pidl.Get(), SFGAO_CANRENAME) & SFGAO_CANRENAME);
        // The answer is reversed: TRUE tells the tree to cancel the edit.
        return can ? FALSE : TRUE;
    }
    case TVN_ENDLABELEDITW:
        return EndLabelEdit(*reinterpret_cast<NMTVDISPINFOW*>(nm)) ? TRUE : FALSE;
    }
    return 0;
}

}  // namespace ui
