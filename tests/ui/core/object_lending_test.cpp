/*
 * Tests IsReadableText against committed, guarded and freed memory, and checks that
 * ExchangeObjectPointer lends one pointer's target to another while ExchangeObjectPointerChecked
 * gives it back.
 */
#include "ui/core/object_lending.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace tovik {
namespace {

TEST(ObjectLending, IsReadableTextAsksTheMemoryManager) {
  int value = 5;
  EXPECT_EQ(IsReadableText(&value), 1);
  EXPECT_EQ(IsReadableText(nullptr), 0);
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  // Two pages are committed so that a readable page sits directly before the one that gets locked.
  auto* pages = static_cast<char*>(
      VirtualAlloc(nullptr, 2 * system.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(pages, nullptr);
  DWORD old;
  VirtualProtect(pages + system.dwPageSize, system.dwPageSize, PAGE_NOACCESS, &old);
  EXPECT_EQ(IsReadableText(pages), 1);
  EXPECT_EQ(IsReadableText(pages + system.dwPageSize - 2), 0);  // runs into the locked page
  EXPECT_EQ(IsReadableText(pages + system.dwPageSize), 0);
  VirtualFree(pages, 0, MEM_RELEASE);
  // Once the pages are released, the same address is no longer readable.
  EXPECT_EQ(IsReadableText(pages), 0);
}

TEST(ObjectLending, LendAndGiveBack) {
  int own = 1, lent = 2;
  int* borrower = &own;
  int* lender = &lent;
  ExchangeObjectPointer(borrower, lender);
  // After the first exchange, borrower points at lent, and the checked exchange then restores both
  // pointers.
  EXPECT_EQ(*borrower, 2);
  ExchangeObjectPointerChecked(lender, *AddressOf(borrower));
  EXPECT_EQ(borrower, &own);
  EXPECT_EQ(lender, &lent);
}

}  // namespace
}  // namespace tovik
