// Strings, menus and dialog templates read from a module's tables.
#include <filesystem>

#include "core_test_support.h"
#include "platform/api/kernel.h"
#include "platform/gdi/services.h"

namespace core_test {
namespace {

class Resources : public CoreTest {
 protected:
  void SetUp() override {
    // The base set-up runs first because the copy goes into root_. The copy must in turn be there
    // before LoadLibrary looks for it as \Demo.exe.
    CoreTest::SetUp();
    std::filesystem::copy_file(std::string(PELDA_ROM_DIR) + "/Demo.exe", root_ + "/Demo.exe");
    module_ = LoadLibrary(u"\\Demo.exe");
    ASSERT_NE(module_, nullptr);
  }
  HMODULE module_ = nullptr;
};

TEST_F(Resources, LoadStringCopiesAtMostOneLessThanTheBufferAndTerminates) {
  // The capacity counts the terminator: 5 leaves room for "0123" and a zero, and the answer is 4.
  // At 64 the text fits whole, and the answer is its own length of 10.
  struct Case {
    int capacity;
    int returned;
    std::u16string text;
  } cases[] = {{1, 0, u""}, {2, 1, u"0"}, {5, 4, u"0123"}, {10, 9, u"012345678"}, {11, 10, u"0123456789"},
               {64, 10, u"0123456789"}};
  for (const Case& c : cases) {
    // At 80 elements the array is larger than the largest capacity, so the mark just behind the
    // stated end can be read in each case.
    WCHAR buffer[80];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(LoadString(module_, 3, buffer, c.capacity), c.returned) << c.capacity;
    EXPECT_EQ(std::u16string(buffer), c.text) << c.capacity;
    EXPECT_EQ(buffer[c.capacity], u'#') << "wrote past the buffer at capacity " << c.capacity;
  }
  WCHAR untouched[2] = {u'#', u'#'};
  // With no capacity nothing is written, not even a terminator. The same call with a null buffer
  // instead answers the length of the string.
  EXPECT_EQ(LoadString(module_, 3, untouched, 0), 0);
  EXPECT_EQ(untouched[0], u'#');
  EXPECT_EQ(LoadString(module_, 3, nullptr, 0), 10);
  int length = 0;
  LPCWSTR text = LoadStringPointer(module_, 3, &length);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text, length), u"0123456789");
  WCHAR missing[8] = {u'x', 0};
  // A missing string still empties the buffer, so the 'x' is overwritten and old text cannot pass
  // for a result.
  EXPECT_EQ(LoadString(module_, 99, missing, 8), 0);
  EXPECT_EQ(missing[0], 0);
}

TEST_F(Resources, MenuDataLoadsQueriesChangesAndDies) {
  HMENU bar = LoadMenu(module_, MAKEINTRESOURCE(100));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(LoadMenu(module_, MAKEINTRESOURCE(101)), nullptr);
  EXPECT_EQ(GetMenuItemCount(bar), 1);
  HMENU file = GetSubMenu(bar, 0);
  ASSERT_NE(file, nullptr);
  // An item that opens a submenu has no command id and answers with all bits set.
  EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFFFFFFu);
  EXPECT_EQ(GetMenuItemCount(file), 3);
  EXPECT_EQ(GetMenuItemID(file, 0), 201u);
  EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  // By command the search reaches into submenus.
  EXPECT_EQ(GetMenuState(bar, 202, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  // The answer is the state before the change, hence MF_GRAYED. The change is made through bar and
  // read through file, which shows that both reach the same item.
  EXPECT_EQ(EnableMenuItem(bar, 202, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(GetMenuState(file, 202, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(CheckMenuItem(file, 0, MF_BYPOSITION | MF_CHECKED), 0u);
  EXPECT_EQ(GetMenuState(file, 201, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  // All bits set means that no such item exists; zero could not say so, since it is a valid
  // earlier state.
  EXPECT_EQ(EnableMenuItem(file, 999, MF_GRAYED), 0xFFFFFFFFu);
  WCHAR text[8];
  // Room for three holds two characters and the terminator, and the terminator is not counted in
  // the answer.
  EXPECT_EQ(GetMenuString(file, 201, text, 3, MF_BYCOMMAND), 2);
  EXPECT_EQ(std::u16string(text), u"Op");
  EXPECT_TRUE(AppendMenu(file, MF_STRING, 203, u"Last"));
  // Inserting at position 0 moves the others down by one. With the appended item there are now
  // five, so 203 is found at position 4.
  EXPECT_TRUE(InsertMenu(file, 0, MF_BYPOSITION | MF_STRING, 200, u"First"));
  EXPECT_EQ(GetMenuItemID(file, 0), 200u);
  EXPECT_EQ(GetMenuItemID(file, 4), 203u);
  EXPECT_TRUE(DeleteMenu(file, 200, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(file), 4);
  std::vector<core::MenuItemView> items;
  ASSERT_TRUE(core::GetMenuItems(file, items));
  EXPECT_EQ(items.back().text, u"Last");
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_EQ(GetMenuItemCount(bar), -1);
  EXPECT_EQ(GetMenuItemCount(file), -1);   // submenus die with their menu
  // The handle is dead after the first call, so destroying it again fails.
  EXPECT_FALSE(DestroyMenu(bar));
}

TEST_F(Resources, PopupMenusBuiltByHand) {
  HMENU popup = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  EXPECT_TRUE(AppendMenu(sub, MF_STRING, 1, u"One"));
  // For MF_POPUP the id argument carries the submenu's handle.
  EXPECT_TRUE(AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Sub"));
  EXPECT_TRUE(AppendMenu(popup, MF_STRING | MF_CHECKED, 2, u"Two"));
  EXPECT_TRUE(AppendMenu(popup, MF_STRING, 3, u"Three"));
  // The radio group lies in the menu holding the item to check.
  EXPECT_TRUE(CheckMenuRadioItem(popup, 1, 3, 3, MF_BYCOMMAND));
  // Item 2 was appended with a check mark, so this shows that the old mark is cleared and not only
  // that the new one is set.
  EXPECT_EQ(GetMenuState(popup, 2, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(GetMenuState(popup, 3, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(GetMenuState(sub, 1, MF_BYCOMMAND) & MF_CHECKED, 0u);
  // Position 0 is the entry that opens sub. Taking it out leaves sub alive and no longer tied to
  // popup, which is why both are destroyed separately below.
  EXPECT_TRUE(RemoveMenu(popup, 0, MF_BYPOSITION));
  EXPECT_EQ(GetMenuItemCount(sub), 1);   // removed, not destroyed
  DestroyMenu(popup);
  DestroyMenu(sub);
}

TEST_F(Resources, IconsAreMadeAtTheAskedSizeFromTheBestImage) {
  // A size that is given is met exactly. When both sizes are zero the flag decides: 32 with
  // LR_DEFAULTSIZE and 16 without it.
  struct Case {
    int cx, cy;
    UINT flags;
    int width;
  } cases[] = {{16, 16, 0, 16}, {32, 32, 0, 32}, {24, 24, 0, 24}, {0, 0, LR_DEFAULTSIZE, 32}, {0, 0, 0, 16}};
  for (const Case& c : cases) {
    auto icon = static_cast<HICON>(LoadImage(module_, MAKEINTRESOURCE(5), IMAGE_ICON, c.cx, c.cy, c.flags));
    ASSERT_NE(icon, nullptr) << c.cx;
    int width = 0, height = 0;
    ASSERT_TRUE(gdi::IconSize(icon, &width, &height));
    EXPECT_EQ(width, c.width) << c.cx;
    // An icon loaded without LR_SHARED belongs to the caller, so each turn destroys its own.
    DestroyIcon(icon);
  }
  EXPECT_EQ(LoadImage(module_, MAKEINTRESOURCE(6), IMAGE_ICON, 16, 16, 0), nullptr);
  // LoadIcon hands out a shared icon: the second call gives the same handle, and the caller does
  // not destroy it.
  HICON shared = LoadIcon(module_, MAKEINTRESOURCE(5));
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(LoadIcon(module_, MAKEINTRESOURCE(5)), shared);
}

}  // namespace
}  // namespace core_test
