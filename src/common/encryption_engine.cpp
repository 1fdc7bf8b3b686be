#include "vellum/common/encryption_engine.hpp"

#include "vellum/common/encryption_key_manager.hpp"
#include "vellum/common/encryption_state.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_buffer.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/storage_manager.hpp"

#include <cstring>

namespace vellum {

namespace {

constexpr idx_t CHECKSUM_SIZE = 8;

shared_ptr<EncryptionState> CreateState(DatabaseInstance &db, EncryptionTypes::CipherType cipher) {
	auto util = db.GetEncryptionUtil();
	auto state = util->CreateEncryptionState(cipher, EncryptionKey::KEY_SIZE);
	if (!state) {
		throw InternalException("Attempted to dereference shared_ptr that is NULL!");
	}
	return state;
}

EncryptionTypes::CipherType DatabaseCipher(AttachedDatabase &db) {
	return db.GetStorageManager().GetCipher();
}

} // namespace

const_data_ptr_t EncryptionEngine::GetKeyFromCache(DatabaseInstance &db, const std::string &key_id) {
	return EncryptionKeyManager::Get(db).GetKey(key_id);
}

bool EncryptionEngine::ContainsKey(DatabaseInstance &db, const std::string &key_id) {
	return EncryptionKeyManager::Get(db).HasKey(key_id);
}

void EncryptionEngine::AddKeyToCache(DatabaseInstance &db, data_ptr_t key, const std::string &key_id) {
	EncryptionKeyManager::Get(db).AddKey(key_id, key);
}

std::string EncryptionEngine::AddKeyToCache(DatabaseInstance &db, data_ptr_t key) {
	auto key_id = EncryptionKeyManager::GenerateRandomKeyID();
	AddKeyToCache(db, key, key_id);
	return key_id;
}

void EncryptionEngine::AddTempKeyToCache(DatabaseInstance &db) {
	auto &manager = EncryptionKeyManager::Get(db);
	if (manager.HasKey(TEMPORARY_KEY_ID)) {
		return;
	}
	auto state = CreateState(db, EncryptionTypes::GCM);
	data_t key[EncryptionKey::KEY_SIZE];
	state->GenerateRandomData(key, EncryptionKey::KEY_SIZE);
	manager.AddKey(TEMPORARY_KEY_ID, key);
}

void EncryptionEngine::EncryptBlock(AttachedDatabase &db, const std::string &key_id, FileBuffer &source,
                                    FileBuffer &target, idx_t delta) {
	auto &instance = db.GetDatabase();
	auto key = GetKeyFromCache(instance, key_id);
	auto state = CreateState(instance, DatabaseCipher(db));
	auto target_memory = target.InternalBuffer();
	state->GenerateRandomData(target_memory, NONCE_SIZE);
	state->InitializeEncryption(target_memory, NONCE_SIZE, key, EncryptionKey::KEY_SIZE);
	auto size = source.Size() + CHECKSUM_SIZE;
	auto written = state->Process(source.InternalBuffer() + delta, size, target_memory + delta, size);
	if (written != size) {
		throw IOException("Block encryption failure: in- and output size differ (%llu/%llu)", size, idx_t(written));
	}
	data_t tag[TAG_SIZE] = {};
	state->Finalize(target_memory + delta, 0, tag, TAG_SIZE);
	memcpy(target_memory + NONCE_SIZE, tag, TAG_SIZE);
}

void EncryptionEngine::DecryptBlock(AttachedDatabase &db, const std::string &key_id, data_ptr_t block,
                                    idx_t payload_size, idx_t delta) {
	auto &instance = db.GetDatabase();
	auto key = GetKeyFromCache(instance, key_id);
	auto state = CreateState(instance, DatabaseCipher(db));
	data_t nonce[NONCE_SIZE];
	data_t tag[TAG_SIZE];
	memcpy(nonce, block, NONCE_SIZE);
	memcpy(tag, block + NONCE_SIZE, TAG_SIZE);
	state->InitializeDecryption(nonce, NONCE_SIZE, key, EncryptionKey::KEY_SIZE);
	auto size = payload_size + CHECKSUM_SIZE;
	auto written = state->Process(block + delta, size, block + delta, size);
	if (written != size) {
		throw IOException("Block decryption failure: in- and output size differ (%llu/%llu)", size, idx_t(written));
	}
	state->Finalize(block + delta, 0, tag, TAG_SIZE);
}

void EncryptionEngine::EncryptTemporaryBuffer(DatabaseInstance &db, data_ptr_t buffer, idx_t size,
                                              data_ptr_t metadata) {
	AddTempKeyToCache(db);
	auto key = GetKeyFromCache(db, TEMPORARY_KEY_ID);
	// spilled buffers always use GCM, whatever the cipher of the database files
	auto state = CreateState(db, EncryptionTypes::GCM);
	memset(metadata, 0, TEMPORARY_METADATA_SIZE);
	state->GenerateRandomData(metadata, NONCE_SIZE);
	state->InitializeEncryption(metadata, NONCE_SIZE, key, EncryptionKey::KEY_SIZE);
	auto written = state->Process(buffer, size, buffer, size);
	if (written != size) {
		throw IOException("Temporary buffer encryption failure: in- and output size differ (%llu/%llu)", size,
		                  idx_t(written));
	}
	state->Finalize(buffer, 0, metadata + NONCE_SIZE, TAG_SIZE);
}

void EncryptionEngine::DecryptTemporaryBuffer(DatabaseInstance &db, data_ptr_t buffer, idx_t size,
                                              const_data_ptr_t metadata) {
	auto key = GetKeyFromCache(db, TEMPORARY_KEY_ID);
	auto state = CreateState(db, EncryptionTypes::GCM);
	data_t tag[TAG_SIZE];
	memcpy(tag, metadata + NONCE_SIZE, TAG_SIZE);
	state->InitializeDecryption(metadata, NONCE_SIZE, key, EncryptionKey::KEY_SIZE);
	auto written = state->Process(buffer, size, buffer, size);
	if (written != size) {
		throw IOException("Buffer decryption failure: in- and output size differ (%llu/%llu)", size, idx_t(written));
	}
	state->Finalize(buffer, 0, tag, TAG_SIZE);
}

} // namespace vellum
