#pragma once
// The settings file ("quorvane.cfg.json"): one JSON document kept in memory in
// flat form (every member a JSON pointer to a primitive) and written back nested.
// Keys are dotted names ("Window.Fullscreen.Enabled"): each dot is a level of the
// file, except where a member spells the rest of the key with its dots or a value
// stands where a group would have to be; there the rest is one member name
// ("gA" and "gA.b" are the members "gA" and "gA.b" of one group). Any key can be saved.
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Corran {

class Config {
  public:
    // Binds the object to a file and reads it (Reload).
    explicit Config(std::string path);
    ~Config();

    // Every read and write of the object takes this lock, from any thread. Hold it
    // across a group of changes that must reach the file together, ending with Save:
    // no other thread's save can then write half of them.
    std::unique_lock<std::recursive_mutex> Lock();

    // Reads the file again; unsaved changes are lost. A missing file, the path
    // "None" or one that does not parse leaves the configuration empty; so does one
    // over 16 MiB, nested deeper than 64 levels or holding more than 65,536 values,
    // which is moved aside like a file that does not parse.
    void Reload();
    // Writes the file (through a new temporary file beside it, flushed to the disk, and a rename) when something changed
    // since it was last read or written: indented, or compact where indenting would
    // take it past the 16 MiB that Reload reads. Failures (a text still over that
    // size among them) are logged; the file on disk is then left as it was and the
    // next call tries again.
    void Save();
    // Receives the notices meant for the user (the file set aside because it could
    // not be read; saves failing, told once until a save works again), on the thread
    // that noticed, outside the configuration's lock. Notices from before a handler is
    // set are handed to it here.
    void SetNoticeHandler(std::function<void(const std::string&)> handler);
    // A copy of the nested document as last read or written.
    nlohmann::json GetJsonRoot();
    // Calls read with the nested document under the lock, without copying it; read
    // must not keep a reference to it.
    void ReadJsonRoot(const std::function<void(const nlohmann::json&)>& read);

    // Typed reads answer the default for a missing key or a value of another kind.
    bool GetBool(const std::string& key, bool defaultValue = false);
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    std::string GetString(const std::string& key, const std::string& defaultValue = "");

    // Setters change memory only; call Save to write.
    void SetBool(const std::string& key, bool value);
    void SetInt(const std::string& key, int32_t value);
    void SetUInt(const std::string& key, uint32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    // Removes exactly the member at the key; members below it stay.
    void Erase(const std::string& key);
    // Removes the key's whole subtree, then saves.
    void EraseBlock(const std::string& key);
    // Stores a whole JSON value at the key (no missing levels are created), then saves.
    void SetBlock(const std::string& key, nlohmann::json value);

  protected:
    nlohmann::json Lookup(const std::string& key);
    // The flat member (a JSON pointer) that key names in the flat document.
    std::string ResolvePointer(const std::string& key) const;

  private:
    static std::string EscapeToken(const std::string& name);
    static std::string UnescapeToken(const std::string& token);
    // The member names of a pointer, unescaped.
    static std::vector<std::string> SplitPointer(const std::string& pointer);
    // names[first..] joined with dots.
    static std::string JoinNames(const std::vector<std::string>& names, size_t first);
    // The nested form of the flat document; never fails.
    nlohmann::json Nest() const;
    // Moves the members below pointer up to dotted names beside it (see ResolvePointer).
    void FoldMembersBelow(const std::string& pointer);
    // Removes the null members (emptied groups) on the path to pointer, which now holds a value.
    void DropEmptyGroupsAbove(const std::string& pointer);
    // Files saved while an emptied group's null stood in the way hold the group's later
    // settings as dotted names beside it ("CVars.gA.b" beside "CVars": null): they move
    // into the group. Returns how many moved.
    size_t RegroupNamesBesideEmptyGroups();
    void SetFlat(const std::string& key, nlohmann::json value);
    void ReadFile();
    void WriteIfChanged();
    void MoveAside();
    // Queues a notice for the handler; DeliverNotices hands the queue over.
    void Notice(const std::string& message);
    void DeliverNotices();
    // Logs logLine and tells the user reason, once while saves keep failing.
    void ReportSaveFailure(const std::string& logLine, const std::string& reason);

    std::recursive_mutex mMutex;
    nlohmann::json mFlattenedJson;
    nlohmann::json mNestedJson;
    nlohmann::json mPreviousFlattenedJson;
    std::string mPath;
    std::function<void(const std::string&)> mNoticeHandler;
    std::vector<std::string> mPendingNotices;
    bool mSaveFailing = false;
};

} // namespace Corran
