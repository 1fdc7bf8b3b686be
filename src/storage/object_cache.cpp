#include "vellum/storage/object_cache.hpp"

#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

ObjectCacheEntry::~ObjectCacheEntry() = default;

shared_ptr<ObjectCacheEntry> ObjectCache::GetObject(const std::string &key) {
	std::lock_guard<std::mutex> guard(lock);
	auto entry = cache.find(key);
	if (entry == cache.end()) {
		return nullptr;
	}
	return entry->second;
}

void ObjectCache::Put(std::string key, shared_ptr<ObjectCacheEntry> value) {
	std::lock_guard<std::mutex> guard(lock);
	cache.emplace(std::move(key), std::move(value));
}

void ObjectCache::Delete(const std::string &key) {
	std::lock_guard<std::mutex> guard(lock);
	cache.erase(key);
}

ObjectCache &ObjectCache::GetObjectCache(ClientContext &context) {
	return DatabaseInstance::GetDatabase(context).GetObjectCache();
}

} // namespace vellum
