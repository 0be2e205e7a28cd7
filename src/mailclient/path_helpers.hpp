#pragma once
// Path texts as the whole program handles them: plain strings with backslashes.
#include <functional>
#include <string>
#include <string_view>

namespace brv::mailclient {

// The path with a trailing backslash; an empty path gives a single backslash.
std::wstring CheckPfadEnd(std::wstring path);

// Whether one folder holds the other, compared as case-sensitive text after adding backslashes.
bool PathsOverlap(const std::wstring& a, const std::wstring& b);

// Width of a text in pixels, drawn in the font of the label that will show it.
using TextWidth = std::function<int(std::wstring_view)>;

// Replaces leading folders by "...\" (and finally drops drive and folders) until the path fits.
std::wstring ShortenPath(const std::wstring& path, const TextWidth& width, int maxWidth);

}  // namespace brv::mailclient
