#pragma once
// Progress and failure events of the archive component, and the question asked when a file
// fails and no handler is assigned.
#include <cstdint>
#include <functional>
#include <string>

namespace brv::zip {

class TZipArchiver;

enum class TZipProcessOperation : uint8_t {
  poAdd, poMove, poDelete, poUpdate, poExtract, poTest, poRename, poChangeAttr, poChangeComment,
  poMakeSFX, poMerge
};
enum class TZipProgressPhase { ppStart, ppProcess, ppEnd };
enum class TZipAction { fxaRetry, fxaIgnore, fxaAbort };

using TZipProgressEvent = std::function<void(TZipArchiver* Sender, double Progress, TZipProcessOperation Operation,
                                             TZipProgressPhase ProgressPhase, bool& Cancel)>;
using TZipFileProgressEvent =
    std::function<void(TZipArchiver* Sender, const std::wstring& FileName, double Progress,
                       TZipProcessOperation Operation, TZipProgressPhase ProgressPhase, bool& Cancel)>;
using TZipProcessFileFailureEvent =
    std::function<void(TZipArchiver* Sender, const std::wstring& FileName, TZipProcessOperation Operation,
                       int NativeError, int ErrorCode, const std::wstring& ErrorMessage, TZipAction& Action)>;
using TZipOnDiskFullEvent =
    std::function<void(TZipArchiver* Sender, int VolumeNumber, const std::wstring& VolumeFileName, bool& Cancel)>;
using TZipConfirmProcessFileEvent = std::function<void(TZipArchiver* Sender, const std::wstring& FileName,
                                                       TZipProcessOperation Operation, bool& Confirm)>;
using TZipConfirmOverwriteEvent = std::function<void(TZipArchiver* Sender, const std::wstring& SourceFileName,
                                                     std::wstring& DestFileName, bool& Confirm)>;
using TZipNotifyEvent = std::function<void(TZipArchiver* Sender)>;

// Asks the user what to do about a failed file when no failure handler is assigned.
class IFailurePrompt {
 public:
  virtual ~IFailurePrompt() = default;
  // `allowRetry` false offers only Abort and Ignore.
  virtual TZipAction Ask(const std::wstring& message, bool allowRetry) = 0;
};

// Asks on the console when both ends are interactive; otherwise nobody can answer, so it aborts.
class ConsoleFailurePrompt : public IFailurePrompt {
 public:
  TZipAction Ask(const std::wstring& message, bool allowRetry) override;
};

}  // namespace brv::zip
