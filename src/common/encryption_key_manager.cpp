#include "vellum/common/encryption_key_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/secure_random.hpp"
#include "vellum/common/types/blob.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"

#include <mbedtls/md.h>
#include <mbedtls/pkcs5.h>
#include <mbedtls/platform_util.h>
#include <sys/mman.h>

namespace vellum {

namespace {

void WipeString(std::string &text) {
	if (!text.empty()) {
		mbedtls_platform_zeroize(&text[0], text.size());
	}
	text.clear();
}

} // namespace

EncryptionKey::EncryptionKey(data_ptr_t source) {
	memcpy(key, source, KEY_SIZE);
	mbedtls_platform_zeroize(source, KEY_SIZE);
	// best effort: a key that cannot be locked still works
	(void)mlock(key, KEY_SIZE);
}

EncryptionKey::~EncryptionKey() {
	mbedtls_platform_zeroize(key, KEY_SIZE);
	(void)munlock(key, KEY_SIZE);
}

EncryptionKeyManager &EncryptionKeyManager::Get(ClientContext &context) {
	return Get(DatabaseInstance::GetDatabase(context));
}

EncryptionKeyManager &EncryptionKeyManager::Get(DatabaseInstance &db) {
	auto &cache = db.GetObjectCache();
	auto manager = cache.Get<EncryptionKeyManager>(ObjectType());
	if (!manager) {
		cache.Put(ObjectType(), make_shared_ptr<EncryptionKeyManager>());
		manager = cache.Get<EncryptionKeyManager>(ObjectType());
	}
	// the cache keeps the manager alive as long as the instance
	return *manager;
}

std::string EncryptionKeyManager::ObjectType() {
	return "encryption_keys";
}

std::string EncryptionKeyManager::GetObjectType() {
	return ObjectType();
}

void EncryptionKeyManager::AddKey(const std::string &key_id, data_ptr_t key) {
	std::lock_guard<std::mutex> guard(lock);
	if (derived_keys.find(key_id) != derived_keys.end()) {
		mbedtls_platform_zeroize(key, EncryptionKey::KEY_SIZE);
		return;
	}
	derived_keys.emplace(key_id, make_uniq<EncryptionKey>(key));
}

bool EncryptionKeyManager::HasKey(const std::string &key_id) const {
	std::lock_guard<std::mutex> guard(lock);
	return derived_keys.find(key_id) != derived_keys.end();
}

const_data_ptr_t EncryptionKeyManager::GetKey(const std::string &key_id) const {
	std::lock_guard<std::mutex> guard(lock);
	auto entry = derived_keys.find(key_id);
	if (entry == derived_keys.end()) {
		throw OutOfRangeException("no encryption key is held under the requested key id");
	}
	return entry->second->GetPtr();
}

void EncryptionKeyManager::DeleteKey(const std::string &key_id) {
	std::lock_guard<std::mutex> guard(lock);
	derived_keys.erase(key_id);
}

std::string EncryptionKeyManager::Base64Decode(const std::string &key) {
	return Blob::FromBase64(key);
}

void EncryptionKeyManager::KeyDerivationFunctionPBKDF2(const_data_ptr_t user_key, idx_t user_key_size,
                                                       const_data_ptr_t salt, data_ptr_t derived_key) {
	mbedtls_md_context_t context;
	mbedtls_md_init(&context);
	auto info = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
	int result = info ? mbedtls_md_setup(&context, info, 1) : -1;
	if (result == 0) {
		result = mbedtls_pkcs5_pbkdf2_hmac(&context, user_key, user_key_size, salt, SALT_SIZE, PBKDF2_ITERATIONS,
		                                   uint32_t(EncryptionKey::KEY_SIZE), derived_key);
	}
	mbedtls_md_free(&context);
	if (result != 0) {
		throw InternalException("could not derive the encryption key");
	}
}

void EncryptionKeyManager::DeriveKey(std::string &user_key, const_data_ptr_t salt, data_ptr_t derived_key) {
	std::string decoded;
	bool is_base64 = true;
	try {
		decoded = Base64Decode(user_key);
	} catch (ConversionException &) {
		is_base64 = false;
	}
	auto &material = is_base64 ? decoded : user_key;
	try {
		KeyDerivationFunctionPBKDF2(const_data_ptr_cast(material.data()), material.size(), salt, derived_key);
	} catch (...) {
		WipeString(decoded);
		WipeString(user_key);
		throw;
	}
	WipeString(decoded);
	WipeString(user_key);
}

std::string EncryptionKeyManager::GenerateRandomKeyID() {
	data_t bytes[KEY_ID_SIZE];
	FillSecureRandom(bytes, KEY_ID_SIZE);
	return std::string(char_ptr_cast(bytes), KEY_ID_SIZE);
}

} // namespace vellum
