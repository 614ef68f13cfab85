// temp_dir.h - a fresh folder for one test, removed with everything in it.
#ifndef PEMRICK_TESTS_PLATFORM_TEMP_DIR_H_
#define PEMRICK_TESTS_PLATFORM_TEMP_DIR_H_

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pemrick-XXXXXX").string();
    // mkdtemp replaces the six X's in the buffer it is given, so it needs a writable string and
    // not a literal.
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    // A test may have taken away its folder's write permission, and then the entries could not be
    // removed. The error code keeps both calls from throwing out of the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the first object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  static void Write(const std::string& file, const std::string& text) {
    // The unnamed stream is closed at the end of the statement, so the text is in the file on
    // return.
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
};

#endif  // PEMRICK_TESTS_PLATFORM_TEMP_DIR_H_
