#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/storage/object_cache.hpp"

#include <mutex>
#include <string>
#include <unordered_map>

namespace vellum {

class ClientContext;
class DatabaseInstance;

//! 32 bytes of key material, locked in memory against paging and wiped when released. Made
//! from a source that is wiped in turn.
class EncryptionKey {
public:
	static constexpr idx_t KEY_SIZE = 32;

	explicit EncryptionKey(data_ptr_t key);
	~EncryptionKey();
	EncryptionKey(const EncryptionKey &) = delete;
	EncryptionKey &operator=(const EncryptionKey &) = delete;

	const_data_ptr_t GetPtr() const {
		return key;
	}

private:
	data_t key[KEY_SIZE];
};

//! The keys of a database instance by key id (a byte string compared exactly), in the
//! instance's object cache. The storage code refers to a derived key by its id only. Guards
//! itself; a pointer from GetKey stays valid until the key is deleted.
class EncryptionKeyManager : public ObjectCacheEntry {
public:
	static constexpr idx_t SALT_SIZE = 16;
	static constexpr idx_t KEY_ID_SIZE = 8;
	//! PBKDF2-HMAC-SHA256 rounds of the key derivation.
	static constexpr uint32_t PBKDF2_ITERATIONS = 100000;

	static EncryptionKeyManager &Get(ClientContext &context);
	static EncryptionKeyManager &Get(DatabaseInstance &db);
	static std::string ObjectType();
	std::string GetObjectType() override;

	//! Stores a copy of the 32 bytes unless the id is taken; the caller's bytes are wiped.
	void AddKey(const std::string &key_id, data_ptr_t key);
	bool HasKey(const std::string &key_id) const;
	//! OutOfRangeException for an unknown id.
	const_data_ptr_t GetKey(const std::string &key_id) const;
	void DeleteKey(const std::string &key_id);

	//! Derives the 32-byte database key from the user's text (its Base64-decoded bytes when it is
	//! valid Base64) and the 16-byte salt with PBKDF2-HMAC-SHA256; the text and every copy of it
	//! are wiped and the text emptied.
	static void DeriveKey(std::string &user_key, const_data_ptr_t salt, data_ptr_t derived_key);
	static void KeyDerivationFunctionPBKDF2(const_data_ptr_t user_key, idx_t user_key_size, const_data_ptr_t salt,
	                                        data_ptr_t derived_key);
	//! The decoded bytes; ConversionException when the text is not Base64.
	static std::string Base64Decode(const std::string &key);
	//! 8 random bytes.
	static std::string GenerateRandomKeyID();

private:
	mutable std::mutex lock;
	std::unordered_map<std::string, unique_ptr<EncryptionKey>> derived_keys;
};

} // namespace vellum
