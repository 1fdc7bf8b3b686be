#include "vellum/storage/external_file_cache.hpp"

#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

ExternalFileCache::ExternalFileCache(DatabaseInstance &db, bool enable) : db(db), enable(enable) {}

void ExternalFileCache::SetEnabled(bool enable_p) {
	enable = enable_p;
}

bool ExternalFileCache::IsEnabled() const {
	return enable;
}

ExternalFileCache &ExternalFileCache::Get(DatabaseInstance &db) {
	return db.GetExternalFileCache();
}

ExternalFileCache &ExternalFileCache::Get(ClientContext &context) {
	return DatabaseInstance::GetDatabase(context).GetExternalFileCache();
}

} // namespace vellum
