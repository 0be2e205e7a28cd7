#include "restore/zip_check_archives.hpp"

#include <utility>

#include "common/codepage.hpp"
#include "restore/restore_ports.hpp"
#include "restore/system_path.hpp"
#include "zip/zip_archiver.hpp"

namespace brv::catalogue {

ArchiveTestResult ZipCheckArchives::TestEveryMember(const std::wstring& archive) {
  // Without its central directory the engine would rebuild the list from the local headers,
  // and an archive cut short would pass as a smaller whole one.
  ArchiveTestResult result;
  struct PutBack {
    zip::TZipArchiver& archiver;
    bool openCorrupted;
    zip::TZipProcessFileFailureEvent onFailure;
    ~PutBack() {
      archiver.OnProcessFileFailure = std::move(onFailure);
      archiver.OpenCorruptedArchives = openCorrupted;
      try {
        archiver.CloseArchive();
      } catch (const std::exception&) {
        // Read-only: closing cannot lose anything.
      }
    }
  } putBack{archiver_, std::exchange(archiver_.OpenCorruptedArchives, false), archiver_.OnProcessFileFailure};
  // Each failure is the result here, not a question for the program's box; the test goes on.
  archiver_.OnProcessFileFailure = [&result](zip::TZipArchiver*, const std::wstring& file, zip::TZipProcessOperation,
                                             int, int, const std::wstring& message, zip::TZipAction& action) {
    result.damaged.push_back(DamagedMember{file, message});
    action = zip::TZipAction::fxaIgnore;
  };
  try {
    archiver_.FileName = SystemPath(archive);
    archiver_.OpenArchive(zip::kModeReadDenyNone);
    archiver_.TestFiles(L"*.*", zip::kDefaultSearchAttr, L"");
    result.members.reserve(archiver_.Entries().Count());
    for (const zip::TDirItem& item : archiver_.Entries()) {
      std::wstring name = item.Name;
      if (item.IsFolder() && !name.empty() && name.back() != L'/' && name.back() != L'\\') name += L'/';
      result.members.push_back(std::move(name));
    }
  } catch (const zip::EZipException& e) {
    throw ArchiveError(e.Message());
  } catch (const std::exception& e) {
    throw ArchiveError(Utf8ToWide(e.what()));
  }
  result.cancelled = cancelRequested_ && cancelRequested_();
  return result;
}

}  // namespace brv::catalogue
