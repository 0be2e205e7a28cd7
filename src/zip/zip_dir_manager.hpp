#pragma once
// Finds, reads and writes the central directory and end records of an open archive.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zip/file_system.hpp"
#include "zip/zip_dir_item.hpp"
#include "zip/zip_records.hpp"

namespace brv::zip {

class TZipDirManager {
 public:
  // `componentName` prefixes the messages of the errors raised here.
  TZipDirManager(IFile* stream, std::wstring componentName, bool bCreate);

  // True when an end record is found; with `openCorrupted` it still searches but answers true.
  bool HasCentralDirEnd(bool openCorrupted);
  bool FindCentralDirEnd();
  // Reads the directory; without a usable one (and `openCorrupted`) rebuilds it from local headers.
  void LoadDir(bool openCorrupted, bool oemNames);
  // Rebuilds the entry list from the local headers alone.
  void RebuildFromLocalHeaders(bool oemNames);
  void SaveDir(bool RecreateCDirEnd, bool oemNames);

  // Buffers one entry's variable parts are read into, kept from one entry to the next.
  struct CentralScratch {
    std::vector<uint8_t> name, extra, comment;
  };
  // Reads one central header with its name, extra fields and comment through `read` into
  // `item`; false when the bytes run out or are no central header.
  static bool ReadCentralEntry(const std::function<bool(void*, size_t)>& read, bool oemNames,
                               CentralScratch& scratch, TDirItem& item);
  // Where the central directory lies and how many entries it states; false when the end
  // records give no usable directory. Needs the end record found.
  bool LocateDir(uint64_t& start, uint64_t& end, uint64_t& count);

  TZipDirArray& Items() { return items_; }
  const TZipDirArray& Items() const { return items_; }
  // Binds another stream: a new archive is written beside the old one and then takes its place.
  void Bind(IFile* stream) { stream_ = stream; }

  // Where the end records and the directory lie, to be put back when writing a new archive fails.
  struct Layout {
    TZipCentralDirEnd end;
    std::string comment;
    bool endFound = false;
    uint64_t endOffset = 0;
    uint64_t centralDirOffset = 0;
  };
  Layout GetLayout() const { return {end_, comment_, endFound_, endOffset_, centralDirOffset_}; }
  void SetLayout(const Layout& layout);

  uint64_t CentralDirOffset() const { return centralDirOffset_; }
  void SetCentralDirOffset(uint64_t offset) { centralDirOffset_ = offset; }
  bool EndFound() const { return endFound_; }
  uint64_t EndOffset() const { return endOffset_; }
  const TZipCentralDirEnd& CentralDirEnd() const { return end_; }

 private:
  [[noreturn]] void Raise(int nativeError) const;
  bool TryLoadDir(bool oemNames);
  void CorrectOffsets();
  void RefuseSharedData() const;

  IFile* stream_;
  std::wstring componentName_;
  TZipDirArray items_;
  TZipCentralDirEnd end_;
  std::string comment_;
  bool endFound_ = false;
  uint64_t endOffset_ = 0;
  uint64_t centralDirOffset_ = 0;
};

}  // namespace brv::zip
