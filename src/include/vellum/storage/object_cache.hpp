#pragma once

#include "vellum/common/shared_ptr.hpp"

#include <mutex>
#include <string>
#include <unordered_map>

namespace vellum {

class ClientContext;

//! An object kept in a database instance's object cache.
class ObjectCacheEntry {
public:
	virtual ~ObjectCacheEntry() = default;
	//! The type tag the cache compares in typed lookups.
	virtual std::string GetObjectType() = 0;
};

//! Objects that live as long as their database instance, by key. Guards itself.
class ObjectCache {
public:
	//! The entry under the key as T when its type tag is T's; none otherwise.
	template <class T>
	shared_ptr<T> Get(const std::string &key) {
		std::lock_guard<std::mutex> guard(lock);
		auto entry = cache.find(key);
		if (entry == cache.end() || entry->second->GetObjectType() != T::ObjectType()) {
			return nullptr;
		}
		return std::static_pointer_cast<T>(entry->second);
	}
	//! Stores the entry unless the key is taken (the existing entry stays).
	void Put(const std::string &key, shared_ptr<ObjectCacheEntry> value) {
		std::lock_guard<std::mutex> guard(lock);
		cache.emplace(key, std::move(value));
	}

	static ObjectCache &GetObjectCache(ClientContext &context);

private:
	std::mutex lock;
	std::unordered_map<std::string, shared_ptr<ObjectCacheEntry>> cache;
};

} // namespace vellum
