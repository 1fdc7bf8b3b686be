#include "vellum/storage/object_cache.hpp"

#include "vellum/main/database.hpp"

namespace vellum {

ObjectCache &ObjectCache::GetObjectCache(ClientContext &context) {
	return DatabaseInstance::GetDatabase(context).GetObjectCache();
}

} // namespace vellum
