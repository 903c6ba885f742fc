// Menus as data: creating, loading from a module's tables, reading and
// changing items, destroying. Showing a popup menu belongs to the controls
// layer (TrackPopupMenuEx), which reads the items through core::GetMenuItems.
//
// Menu handles come from a typed handle table, checked on every use.
#include <algorithm>

#include "platform/api/kernel.h"
#include "platform/core/core.h"
#include "platform/core/window_system.h"
#include "platform/kernel/services.h"

namespace core {
namespace {

// Builds and edits menus that live in the shared handle table of State(). A menu owns a vector of
// items, and an item names its submenu by handle only, so each step down the tree is a fresh table
// lookup. Calls that work on one item resolve it through Locate and then read or change it in
// place. Pointers obtained this way point into the item vector, so they must not be used after an
// insert or erase on that menu.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE;
// Returned for an item that cannot be found, and by GetMenuItemID also for an item that opens a
// submenu. Zero could not serve, since it is a valid set of flags.
constexpr UINT kMissing = 0xFFFFFFFF;

MenuData* FindMenu(HMENU menu) { return State().menus.Find(menu, kernel::HandleType::Menu); }

MenuData* FindMenuOrFail(HMENU menu) {
  MenuData* m = FindMenu(menu);
  if (m == nullptr) SetLastError(1401);   // ERROR_INVALID_MENU_HANDLE
  return m;
}

HMENU NewMenu(bool popup) {
  auto menu = std::make_unique<MenuData>();
  menu->popup = popup;
  return State().menus.Add(std::move(menu), kernel::HandleType::Menu);
}

// The submenu handles are gathered first because Remove ends the life of the MenuData that m
// points to. The menu leaves the table before the recursion, so a handle met a second time is no
// longer found and the descent stops there.
void FreeMenu(HMENU menu) {
  MenuData* m = FindMenu(menu);
  if (m == nullptr) return;
  std::vector<HMENU> subs;
  for (const auto& item : m->items) {
    if (item.submenu != nullptr) subs.push_back(item.submenu);
  }
  State().menus.Remove(menu);
  for (HMENU sub : subs) FreeMenu(sub);
}

// The item an MF_BYCOMMAND / MF_BYPOSITION reference names. By command, the
// search goes into submenus as on the platform; *owner is the menu holding it.
MenuItemData* Locate(HMENU menu, UINT item, UINT flags, MenuData** owner = nullptr) {
  MenuData* m = FindMenu(menu);
  if (m == nullptr) return nullptr;
  // A position counts only within this menu and never descends. Without this flag the reference is
  // a command id.
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (owner != nullptr) *owner = m;
    return &m->items[item];
  }
  for (auto& entry : m->items) {
    if (entry.submenu == nullptr && entry.id == item && (entry.flags & MF_SEPARATOR) == 0) {
      if (owner != nullptr) *owner = m;
      return &entry;
    }
  }
  // Submenus are searched only after all of this menu's own items failed, so an id used at both
  // levels resolves to the outer one. The recursive call that finds the item also sets owner.
  for (auto& entry : m->items) {
    if (entry.submenu != nullptr) {
      if (MenuItemData* found = Locate(entry.submenu, item, flags, owner)) return found;
    }
  }
  return nullptr;
}

HMENU BuildMenu(const std::vector<res::MenuItem>& items, bool popup) {
  HMENU menu = NewMenu(popup);
  if (menu == nullptr) return nullptr;
  for (const auto& src : items) {
    MenuItemData item;
    item.text = src.text;
    item.id = src.id;
    item.flags = src.flags & ~MF_POPUP;
    if (!src.popup.empty() || (src.flags & MF_POPUP)) {
      item.submenu = BuildMenu(src.popup, true);
      item.flags |= MF_POPUP;
      item.id = 0;
    }
    // The menu is looked up again for each item because the recursive BuildMenu above may have
    // added menus to the table, and no pointer is held across that.
    FindMenu(menu)->items.push_back(std::move(item));
  }
  return menu;
}

MenuItemData MakeItem(UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text) {
  MenuItemData item;
  // MF_BYPOSITION describes how the caller addressed the menu, not the item, so it is not stored.
  item.flags = flags & ~(MF_BYPOSITION);
  if (flags & MF_POPUP) {
    item.submenu = reinterpret_cast<HMENU>(idOrSubmenu);
  } else {
    item.id = static_cast<UINT>(idOrSubmenu);
  }
  // For separators and owner-drawn items the text argument is not read as a string; on the
  // platform an owner-drawn item may pass any value there.
  if ((flags & MF_SEPARATOR) == 0 && (flags & MF_OWNERDRAW) == 0 && text != nullptr) item.text = text;
  return item;
}

}  // namespace

// When the handle names no menu, out keeps its earlier contents.
bool GetMenuItems(HMENU menu, std::vector<MenuItemView>& out) {
  MenuData* m = FindMenu(menu);
  if (m == nullptr) return false;
  out.clear();
  for (const auto& item : m->items) out.push_back({item.text, item.id, item.flags, item.submenu});
  return true;
}

}  // namespace core

using namespace core;

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

HMENU LoadMenu(HINSTANCE instance, LPCWSTR name) {
  // A null instance means the running program's own image. A missing table, a null name and an
  // unmatched name all end in the same error below.
  if (instance == nullptr) instance = kernel::CurrentProcessImage();
  const res::Table* table = instance != nullptr ? kernel::ModuleResources(instance) : nullptr;
  if (table != nullptr && name != nullptr) {
    for (const auto& menu : table->menus) {
      if (res::Name(menu.id).Matches(name)) return BuildMenu(menu.items, false);
    }
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

// Submenus are destroyed too, at every depth. One that must survive has to be detached with
// RemoveMenu first.
BOOL DestroyMenu(HMENU menu) {
  if (FindMenuOrFail(menu) == nullptr) return FALSE;
  FreeMenu(menu);
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuData* m = FindMenuOrFail(menu);
  if (m == nullptr || position < 0 || position >= static_cast<int>(m->items.size())) return nullptr;
  return m->items[position].submenu;
}

int GetMenuItemCount(HMENU menu) {
  MenuData* m = FindMenuOrFail(menu);
  return m == nullptr ? -1 : static_cast<int>(m->items.size());
}

UINT GetMenuItemID(HMENU menu, int position) {
  MenuData* m = FindMenuOrFail(menu);
  if (m == nullptr || position < 0 || position >= static_cast<int>(m->items.size())) return kMissing;
  const auto& item = m->items[position];
  return item.submenu != nullptr ? kMissing : item.id;
}

int GetMenuString(HMENU menu, UINT item, LPWSTR out, int maxCount, UINT flags) {
  MenuItemData* entry = Locate(menu, item, flags);
  if (entry == nullptr) return 0;
  int length = static_cast<int>(entry->text.size());
  // Without a buffer the full length is returned, so a caller can size one. Otherwise the text is
  // cut to leave room for the terminator: "Open" with maxCount 3 gives "Op" and returns 2.
  if (out == nullptr || maxCount <= 0) return length;
  int n = std::min(length, maxCount - 1);
  std::copy(entry->text.begin(), entry->text.begin() + n, out);
  out[n] = 0;
  return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItemData* entry = Locate(menu, item, flags);
  if (entry == nullptr) return kMissing;
  if (entry->submenu != nullptr) {
    int count = GetMenuItemCount(entry->submenu);
    // The submenu's item count sits above the low byte of flags: three items with only MF_POPUP
    // (0x10) set give 0x310. A submenu handle that has died counts as 0 items.
    return (static_cast<UINT>(std::max(count, 0)) << 8) | (entry->flags & 0xFF) | MF_POPUP;
  }
  return entry->flags;
}

DWORD EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuItemData* entry = Locate(menu, item, enable);
  if (entry == nullptr) return kMissing;
  DWORD previous = entry->flags & (MF_GRAYED | MF_DISABLED);
  // The enable argument carries both the lookup mode and the new state; with neither state bit
  // set, the item becomes enabled.
  entry->flags = (entry->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return previous;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuItemData* entry = Locate(menu, item, check);
  if (entry == nullptr) return kMissing;
  DWORD previous = entry->flags & MF_CHECKED;
  entry->flags = (entry->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return previous;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  MenuData* owner = nullptr;
  if (Locate(menu, check, flags, &owner) == nullptr) return FALSE;
  // Only the menu that holds the checked item is swept. With first 10, last 12 and check 11, items
  // 10 and 12 lose their mark and 11 gains it.
  for (size_t i = 0; i < owner->items.size(); ++i) {
    auto& entry = owner->items[i];
    UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) : entry.id;
    if (key < first || key > last || entry.submenu != nullptr) continue;
    entry.flags = (entry.flags & ~MF_CHECKED) | (key == check ? MF_CHECKED : 0);
  }
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text) {
  MenuData* m = FindMenuOrFail(menu);
  if (m == nullptr) return FALSE;
  if ((flags & MF_POPUP) && FindMenu(reinterpret_cast<HMENU>(idOrSubmenu)) == nullptr) return FALSE;
  m->items.push_back(MakeItem(flags, idOrSubmenu, text));
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubmenu, LPCWSTR text) {
  if ((flags & MF_POPUP) && FindMenu(reinterpret_cast<HMENU>(idOrSubmenu)) == nullptr) return FALSE;
  MenuData* owner = nullptr;
  size_t index = 0;
  if (flags & MF_BYPOSITION) {
    owner = FindMenuOrFail(menu);
    if (owner == nullptr) return FALSE;
    index = std::min<size_t>(position, owner->items.size());   // past the end: appended
  } else {
    MenuItemData* before = Locate(menu, position, MF_BYCOMMAND, &owner);
    if (before == nullptr) return FALSE;
    // By command, the new item goes in front of the found one, in whichever submenu holds it. The
    // pointer is turned into an index for the insert.
    index = static_cast<size_t>(before - owner->items.data());
  }
  owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(index), MakeItem(flags, idOrSubmenu, text));
  return TRUE;
}

namespace {

BOOL RemoveItem(HMENU menu, UINT position, UINT flags, bool destroySubmenu) {
  MenuData* owner = nullptr;
  MenuItemData* entry = Locate(menu, position, flags, &owner);
  if (entry == nullptr) return FALSE;
  // The submenu handle is read before the erase, after which entry no longer refers to this item.
  HMENU sub = entry->submenu;
  owner->items.erase(owner->items.begin() + (entry - owner->items.data()));
  if (destroySubmenu && sub != nullptr) DestroyMenu(sub);
  return TRUE;
}

}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, true); }
// The detached submenu stays in the table, so the caller can attach it elsewhere or must destroy
// it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return RemoveItem(menu, position, flags, false); }

BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info) {
  if (info == nullptr) return FALSE;
  MenuItemData* entry = Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (entry == nullptr) return FALSE;
  if (info->fMask & MIIM_ID) info->wID = entry->id;
  if (info->fMask & MIIM_STATE) info->fState = entry->flags & kStateBits;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = entry->submenu;
  if (info->fMask & MIIM_DATA) info->dwItemData = entry->data;
  if (info->fMask & MIIM_TYPE) {
    info->fType = entry->flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_MENUBREAK | MF_MENUBARBREAK);
    if (info->dwTypeData != nullptr && info->cch > 0) {
      // On entry cch is the buffer size with terminator, on return the length copied without it:
      // "Close" with cch 4 yields "Clo" and 3. Without a buffer it returns the full length.
      UINT n = std::min<UINT>(static_cast<UINT>(entry->text.size()), info->cch - 1);
      std::copy(entry->text.begin(), entry->text.begin() + n, info->dwTypeData);
      info->dwTypeData[n] = 0;
      info->cch = n;
    } else {
      info->cch = static_cast<UINT>(entry->text.size());
    }
  }
  return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info) {
  if (info == nullptr) return FALSE;
  MenuItemData* entry = Locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (entry == nullptr) return FALSE;
  if (info->fMask & MIIM_ID) entry->id = info->wID;
  if (info->fMask & MIIM_STATE) entry->flags = (entry->flags & ~kStateBits) | (info->fState & kStateBits);
  if (info->fMask & MIIM_SUBMENU) {
    entry->submenu = info->hSubMenu;
    // MF_POPUP is kept in step with the handle. The submenu replaced here is only detached, not
    // destroyed.
    entry->flags = info->hSubMenu != nullptr ? (entry->flags | MF_POPUP) : (entry->flags & ~MF_POPUP);
  }
  if (info->fMask & MIIM_DATA) entry->data = info->dwItemData;
  if (info->fMask & MIIM_TYPE) {
    entry->flags = (entry->flags & ~(MF_SEPARATOR | MF_OWNERDRAW)) | (info->fType & (MF_SEPARATOR | MF_OWNERDRAW));
    // A type update also replaces the text: a separator or a null dwTypeData clears it, and
    // otherwise the string is read up to its terminator, without regard to cch.
    entry->text = (info->fType & MF_SEPARATOR) || info->dwTypeData == nullptr ? u"" : std::u16string(info->dwTypeData);
  }
  return TRUE;
}
