// The layer's one file-system record. It exists for its clock: the shell's timer reads the
// 64-bit current-time method.

#include "sqlite3_api_wrapper.hpp"

#include <chrono>

extern "C" int unixCurrentTimeInt64(sqlite3_vfs *vfs, sqlite3_int64 *now) {
	auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
	*now = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
	return 0;
}

namespace {

sqlite3_vfs dummy_vfs = {
    3,       // iVersion
    0,       // szOsFile
    0,       // mxPathname
    nullptr, // pNext
    "dummy", // zName
    nullptr, // pAppData
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    unixCurrentTimeInt64,
    nullptr,
    nullptr,
    nullptr,
};

} // namespace

sqlite3_vfs *vellum_shell_sqlite3_vfs_find(const char *name) {
	return &dummy_vfs;
}
