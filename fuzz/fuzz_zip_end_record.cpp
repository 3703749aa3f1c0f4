// Zip end records: the input is a whole zip file, sized from its end records (zip64
// ones too) before libzip would read its directory. A size the sizer lets through is
// within the caps and inside the file.
#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ZipDirectory.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto read = [data, size](uint64_t offset, size_t count, uint8_t* out) {
        if (offset > size || count > size - offset) {
            return false;
        }
        std::memcpy(out, data + offset, count);
        return true;
    };
    const Corran::ZipDirectorySize sized = Corran::SizeZipDirectory(read, size);
    if (sized.fault.empty() && (sized.entries > Corran::kMaxArchiveEntries ||
                                sized.bytes > Corran::kMaxZipDirectoryBytes || sized.bytes > size)) {
        std::abort();
    }
    return 0;
}
