// An entry's compact name and the extra fields held behind it: every kind of name reads back
// as it was given, and renaming, copying and changing the fields leave the other part alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zip/zip_dir_item.hpp"

namespace brv::zip::test {
namespace {

TZipExtraFieldDataBlock Field(uint16_t id, std::vector<uint8_t> data) {
  TZipExtraFieldDataBlock b;
  b.headerID = id;
  b.dataSize = static_cast<uint16_t>(data.size());
  b.pData = std::move(data);
  return b;
}

std::wstring LongName(size_t n, wchar_t c) { return std::wstring(n, c); }

TEST(DirItemStorage, NamesReadBackAsGiven) {
  const std::vector<std::wstring> names = {
      L"",
      L"a",
      L"folder000/msg0000.eml",
      L"ordner/\u00e4\u00f6\u00fc\u00df.txt",        // every character fits a byte
      L"\u4e2d\u6587/\u0441\u043b\u043e\u0432\u043e",  // wider characters
      L"mixed \u00ff\u0100",                          // just past a byte
      LongName(0x7FFE, L'x'),
      LongName(0x7FFF, L'y'),  // from here the length is written in 32 bits
      LongName(70000, L'\u0101'),
  };
  for (const std::wstring& name : names) {
    TDirItem item;
    item.Name = name;
    EXPECT_EQ(item.Name.Wide(), name) << name.size();
    EXPECT_EQ(item.Name.size(), name.size());
    EXPECT_EQ(item.Name.empty(), name.empty());
    EXPECT_TRUE(item.Name == name);
    for (size_t i = 0; i < name.size(); i += 997) EXPECT_EQ(item.Name[i], name[i]);
    if (!name.empty()) {
      EXPECT_EQ(item.Name.back(), name.back());
    }
  }
}

TEST(DirItemStorage, NameAndFieldsKeepEachOther) {
  TDirItem item;
  item.AddExtraField(Field(0x1234, {1, 2, 3}));  // fields before any name
  item.Name = std::wstring(L"first/name.txt");
  item.AddExtraField(Field(0x5642, std::vector<uint8_t>(47, 9)));
  item.AddExtraField(Field(0x0007, {}));
  item.Name = std::wstring(L"\u4e2d/renamed and longer than before.txt");  // wide now

  auto fields = item.ExtraFields();
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].headerID, 0x1234);
  EXPECT_EQ(fields[0].pData, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(fields[1].headerID, 0x5642);
  EXPECT_EQ(fields[1].pData, std::vector<uint8_t>(47, 9));
  EXPECT_EQ(fields[2].headerID, 0x0007);
  EXPECT_TRUE(fields[2].pData.empty());
  EXPECT_EQ(item.Extras().Count(), 3u);
  EXPECT_EQ(item.Extras().Bytes(), 4u + 3 + 4 + 47 + 4);

  TDirItem copy = item;
  copy.RemoveExtraFields([](uint16_t id) { return id == 0x5642; });
  EXPECT_EQ(copy.Name.Wide(), L"\u4e2d/renamed and longer than before.txt");
  ASSERT_EQ(copy.ExtraFields().size(), 2u);
  EXPECT_EQ(copy.ExtraFields()[1].headerID, 0x0007);
  EXPECT_EQ(item.ExtraFields().size(), 3u);  // the copy is a copy

  copy.Name = std::wstring();
  EXPECT_TRUE(copy.Name.empty());
  EXPECT_EQ(copy.ExtraFields().size(), 2u);
  copy.RemoveExtraFields([](uint16_t) { return true; });
  EXPECT_TRUE(copy.Extras().Empty());

  TDirItem moved = std::move(item);
  EXPECT_EQ(moved.Name.Wide(), L"\u4e2d/renamed and longer than before.txt");
  EXPECT_EQ(moved.ExtraFields().size(), 3u);
}

TEST(DirItemStorage, TheIndexFindsTheFirstOfEqualNames) {
  TZipDirArray list;
  for (int i = 0; i < 5000; ++i) {
    TDirItem item;
    item.Name = L"f" + std::to_wstring(i);
    list.Add(std::move(item));
  }
  TDirItem again;
  again.Name = std::wstring(L"f42");
  list.Add(std::move(again));
  for (int i = 0; i < 5000; i += 7) EXPECT_EQ(list.Find(L"f" + std::to_wstring(i)), size_t(i));
  EXPECT_EQ(list.Find(L"f42"), 42u);
  EXPECT_FALSE(list.Find(L"f5000").has_value());
  list.Truncate(100);
  EXPECT_EQ(list.Find(L"f99"), 99u);
  EXPECT_FALSE(list.Find(L"f100").has_value());
}

}  // namespace
}  // namespace brv::zip::test
