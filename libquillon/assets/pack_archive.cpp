/*
 * Builds a zip through libzip in a fixed order: Open must succeed before Add or Finish, which use
 * the handle unchecked, and Finish comes last. The handle ends either in a successful zip_close or
 * in the destructor, which discards unwritten changes.
 */
#include "pack_archive.h"

#include <zip.h>

#include <fstream>
#include <utility>
#include <iterator>

PackArchive::PackArchive(std::filesystem::path target)
    : mTarget(std::move(target)), mTemporary(mTarget.string() + ".tmp") {}

PackArchive::~PackArchive() {
    if (mArchive != nullptr) {
        zip_discard(mArchive);
    }
}

bool PackArchive::Open() {
    int error = 0;
    mArchive = zip_open(mTemporary.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (mArchive == nullptr) {
        mError = "cannot create " + mTemporary.string();
        return false;
    }
    return true;
}

bool PackArchive::Add(const std::string& name, std::string bytes) {
    // The source borrows these bytes without copying, so they must stay put until zip_close; list
    // nodes don't move as more entries arrive.
    const std::string& kept = mEntries.emplace_back(std::move(bytes));
    zip_source_t* source = zip_source_buffer(mArchive, kept.data(), kept.size(), 0);
    if (source == nullptr || zip_file_add(mArchive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        mError = "cannot add " + name + ": " + zip_strerror(mArchive);
        // libzip owns the source only once zip_file_add succeeds; until then it is freed here.
        zip_source_free(source);
        return false;
    }
    return true;
}

bool PackArchive::Finish() {
    if (zip_close(mArchive) != 0) {
        mError = "cannot write " + mTemporary.string() + ": " + zip_strerror(mArchive);
        return false;
    }
    // A successful close has freed the handle, so clearing it keeps the destructor from discarding
    // it again.
    mArchive = nullptr;
    std::error_code renameError;
    std::filesystem::rename(mTemporary, mTarget, renameError);
    if (renameError) {
        mError = "cannot move " + mTemporary.string() + " to " + mTarget.string() + ": " + renameError.message();
        return false;
    }
    return true;
}

bool PackReadFile(const std::filesystem::path& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}
