#include "lang/message_text.hpp"

#include <vector>

#include "common/fill_in.hpp"
#include "lang/messages.hpp"

namespace brv::lang {

namespace {

constexpr std::wstring_view kMarker = L"*|*";

size_t TrimmedLength(const std::wstring& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && text[first] <= L' ') ++first;
  while (last > first && text[last - 1] <= L' ') --last;
  return last - first;
}

// Joins the pieces around each marker with line breaks. Empty leading pieces add nothing, but
// the break before the last piece is always there.
std::wstring JoinMarkedPieces(const std::wstring& text) {
  std::vector<std::wstring> pieces;
  size_t pos = 0;
  for (size_t hit; (hit = text.find(kMarker, pos)) != std::wstring::npos; pos = hit + kMarker.size()) {
    pieces.push_back(text.substr(pos, hit - pos));
  }
  pieces.push_back(text.substr(pos));
  std::wstring result;
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    if (result.empty()) {
      result = pieces[i];
    } else {
      result += L"\r\n" + pieces[i];
    }
  }
  return result + L"\r\n" + pieces.back();
}

}  // namespace

std::wstring Text(const Messages& messages, const Message& message, const std::vector<std::wstring>& values) {
  return FillIn(messages.Text(message), values);
}

std::wstring ResolveMessage(const std::optional<std::wstring>& fileText, const std::wstring& fallback) {
  std::wstring text = ExpandLineBreaks(fileText ? *fileText : fallback);
  if (TrimmedLength(text) <= 2) return fallback;
  if (text.find(kMarker) == std::wstring::npos) return text;
  return JoinMarkedPieces(text);
}

std::wstring MessageIn(const LanguageFile& file, const Message& message) {
  std::wstring value;
  const bool found = file.FindValue(L"misc", message.id, value);
  return ResolveMessage(found ? std::optional<std::wstring>(value) : std::nullopt, message.german);
}

}  // namespace brv::lang
