#pragma once
#include <string>

namespace qmtest {

// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Host path of a file inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes bytes to a file inside the folder (creating parent folders) and returns its host path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    static std::string Read(const std::string& hostPath);

private:
    std::string path_;
};

}  // namespace qmtest
