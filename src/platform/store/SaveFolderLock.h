#pragma once
// One running game per save folder: an advisory lock on save.lock in the folder's real path,
// held from the store's opening to its end. The kernel lets go of it on any exit, a crash or a
// kill included. The writer locks the save file itself as well (a deleted lock file, a save
// linked from another folder).

#include <filesystem>
#include <string>

namespace bt {

class SaveFolderLock {
  public:
    enum class State {
        Held,     // this game has the folder
        InUse,    // another running game holds it
        Unlocked  // the lock file cannot be made or opened (an unusable folder): nothing to guard
    };

    explicit SaveFolderLock(const std::filesystem::path& dir);
    ~SaveFolderLock();  // closing the file lets the lock go
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    [[nodiscard]] State GetState() const noexcept { return state_; }
    [[nodiscard]] const std::string& Why() const noexcept { return why_; }  // when not Held

  private:
    int fd_ = -1;
    State state_ = State::Unlocked;
    std::string why_;
};

}  // namespace bt
