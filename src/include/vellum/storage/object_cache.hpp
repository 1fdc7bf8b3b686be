#pragma once

#include "vellum/common/shared_ptr.hpp"

#include <mutex>
#include <string>
#include <unordered_map>

namespace vellum {

class ClientContext;

//! An object kept in a database's object cache.
class ObjectCacheEntry {
public:
	virtual ~ObjectCacheEntry();

	//! The kind of the object, so that a reader can check before it casts.
	virtual std::string GetObjectType() = 0;
};

//! A map from key text to shared cached objects, owned by the database instance; its own
//! lock makes every operation safe from any thread.
class ObjectCache {
public:
	//! The object under the key, or null.
	shared_ptr<ObjectCacheEntry> GetObject(const std::string &key);
	//! The object under the key when it is of the type T, else null.
	template <class T>
	shared_ptr<T> Get(const std::string &key) {
		auto object = GetObject(key);
		if (!object || object->GetObjectType() != T::ObjectType()) {
			return nullptr;
		}
		return shared_ptr<T>(std::static_pointer_cast<T>(object));
	}
	//! Stores the object under the key unless the key is taken: the entry already there stays,
	//! so two threads that race to create one shared object end up using the same one.
	void Put(std::string key, shared_ptr<ObjectCacheEntry> value);
	void Delete(const std::string &key);

	static ObjectCache &GetObjectCache(ClientContext &context);

private:
	std::mutex lock;
	std::unordered_map<std::string, shared_ptr<ObjectCacheEntry>> cache;
};

} // namespace vellum
