#pragma once
// Test helpers: a fresh folder under the system's temporary folder, removed with its contents
// at the end, and whole-file reads and writes of raw bytes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace brv::test {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("brv-" + prefix + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // A test may have taken the write permission away; give it back so that all goes.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path File(const std::string& name) const { return path_ / name; }
  std::wstring W() const { return path_.wstring(); }

 private:
  std::filesystem::path path_;
};

inline void Put(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string Get(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace brv::test
