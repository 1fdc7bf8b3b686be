#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/encryption_engine.hpp"
#include "vellum/common/encryption_key_manager.hpp"
#include "vellum/common/encryption_state.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/secure_random.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/encryption/aes_cipher_state.hpp"
#include "vellum/storage/single_file_block_manager.hpp"
#include "vellum/storage/storage_manager.hpp"

#include <cstring>

// The encryption of a database file: its key is derived from the user's key and the 16-byte
// salt of the main header with PBKDF2-HMAC-SHA256, tested against the encrypted canary before
// anything else is read, and kept in the instance's key cache; only its cache id travels on.

namespace vellum {

namespace {

constexpr idx_t CANARY_IV_SIZE = 16;

void EncryptCanary(MainHeader &main_header, EncryptionState &state, const_data_ptr_t derived_key) {
	data_t iv[CANARY_IV_SIZE] = {};
	state.InitializeEncryption(iv, CANARY_IV_SIZE, derived_key, EncryptionKey::KEY_SIZE);
	state.Process(const_data_ptr_cast(MainHeader::CANARY), MainHeader::CANARY_BYTE_SIZE, main_header.encrypted_canary,
	              MainHeader::CANARY_BYTE_SIZE);
}

bool DecryptCanary(MainHeader &main_header, EncryptionState &state, const_data_ptr_t derived_key) {
	data_t iv[CANARY_IV_SIZE] = {};
	data_t decrypted[MainHeader::CANARY_BYTE_SIZE];
	state.InitializeDecryption(iv, CANARY_IV_SIZE, derived_key, EncryptionKey::KEY_SIZE);
	state.Process(main_header.encrypted_canary, MainHeader::CANARY_BYTE_SIZE, decrypted, MainHeader::CANARY_BYTE_SIZE);
	return memcmp(decrypted, MainHeader::CANARY, MainHeader::CANARY_BYTE_SIZE) == 0;
}

VellCatalog &GetVellCatalog(AttachedDatabase &db) {
	auto &catalog = db.GetCatalog();
	if (!catalog.IsVellCatalog()) {
		throw InternalException("An encrypted database file needs a native catalog");
	}
	return static_cast<VellCatalog &>(catalog);
}

} // namespace

void SingleFileBlockManager::FillDBIdentifier(data_ptr_t db_identifier) {
	// the salt of the key derivation: drawn from the operating system, not a seeded generator
	FillSecureRandom(db_identifier, MainHeader::DB_IDENTIFIER_LEN);
}

void SingleFileBlockManager::StoreDBIdentifier(MainHeader &main_header, const data_ptr_t db_identifier) {
	memcpy(main_header.db_identifier, db_identifier, MainHeader::DB_IDENTIFIER_LEN);
}

void SingleFileBlockManager::StoreEncryptionMetadata(MainHeader &main_header) const {
	auto &encryption = options.encryption_options;
	auto metadata = main_header.encryption_metadata;
	memset(metadata, 0, MainHeader::ENCRYPTION_METADATA_LEN);
	metadata[0] = encryption.kdf;
	metadata[1] = encryption.additional_authenticated_data ? 1 : 0;
	metadata[2] = db.GetStorageManager().GetCipher();
	metadata[3] = 0;
	uint32_t key_length = encryption.key_length;
	memcpy(metadata + 4, &key_length, sizeof(uint32_t));
}

void SingleFileBlockManager::StoreEncryptedCanary(MainHeader &main_header, const std::string &key_id) {
	auto &instance = db.GetDatabase();
	auto key = EncryptionEngine::GetKeyFromCache(instance, key_id);
	auto cipher = EncryptionTypes::CipherType(main_header.GetCipher());
	auto state = instance.GetEncryptionUtil()->CreateEncryptionState(cipher, EncryptionKey::KEY_SIZE);
	EncryptCanary(main_header, *state, key);
}

void SingleFileBlockManager::InitializeEncryption(MainHeader &main_header) {
	auto &encryption = options.encryption_options;
	auto &instance = db.GetDatabase();
	auto &storage_manager = db.GetStorageManager();
	FillDBIdentifier(options.db_identifier);
	if (!encryption.user_key) {
		throw InternalException("Attempted to dereference shared_ptr that is NULL!");
	}
	data_t derived_key[EncryptionKey::KEY_SIZE];
	EncryptionKeyManager::DeriveKey(*encryption.user_key, options.db_identifier, derived_key);
	encryption.user_key.reset();
	if (storage_manager.GetCipher() == EncryptionTypes::INVALID) {
		storage_manager.SetCipher(EncryptionTypes::GCM);
	}
	main_header.SetEncrypted();
	encryption.kdf = EncryptionTypes::PBKDF2;
	encryption.derived_key_id = EncryptionEngine::AddKeyToCache(instance, derived_key);
	auto &catalog = GetVellCatalog(db);
	catalog.SetEncryptionKeyId(encryption.derived_key_id);
	catalog.SetIsEncrypted();
	StoreEncryptionMetadata(main_header);
	StoreDBIdentifier(main_header, options.db_identifier);
	StoreEncryptedCanary(main_header, encryption.derived_key_id);
}

void SingleFileBlockManager::CheckAndAddEncryptionKey(MainHeader &main_header) {
	if (!options.encryption_options.user_key) {
		throw InternalException("Attempted to dereference shared_ptr that is NULL!");
	}
	CheckAndAddEncryptionKey(main_header, *options.encryption_options.user_key);
}

void SingleFileBlockManager::CheckAndAddEncryptionKey(MainHeader &main_header, std::string &user_key) {
	auto &instance = db.GetDatabase();
	if (main_header.GetKeyDerivationFunction() != EncryptionTypes::PBKDF2) {
		throw IOException("Cannot open encrypted database \"%s\": its key derivation function (%s) is not supported",
		                  path,
		                  EncryptionTypes::KDFToString(
		                      EncryptionTypes::KeyDerivationFunction(main_header.GetKeyDerivationFunction())));
	}
	uint32_t key_length;
	memcpy(&key_length, main_header.encryption_metadata + 4, sizeof(uint32_t));
	if (key_length != EncryptionKey::KEY_SIZE) {
		throw IOException("Cannot open encrypted database \"%s\": its key length of %llu bytes is not supported", path,
		                  idx_t(key_length));
	}
	data_t derived_key[EncryptionKey::KEY_SIZE];
	EncryptionKeyManager::DeriveKey(user_key, main_header.db_identifier, derived_key);
	auto cipher = EncryptionTypes::CipherType(main_header.GetCipher());
	auto state = instance.GetEncryptionUtil()->CreateEncryptionState(cipher, EncryptionKey::KEY_SIZE);
	if (!DecryptCanary(main_header, *state, derived_key)) {
		AESCipherState::SecureClearData(derived_key, EncryptionKey::KEY_SIZE);
		throw IOException("Wrong encryption key used to open the database file");
	}
	options.encryption_options.derived_key_id = EncryptionEngine::AddKeyToCache(instance, derived_key);
	auto &catalog = GetVellCatalog(db);
	catalog.SetEncryptionKeyId(options.encryption_options.derived_key_id);
	catalog.SetIsEncrypted();
}

void SingleFileBlockManager::OpenEncryptedDatabase(MainHeader &main_header) {
	auto &encryption = options.encryption_options;
	if (!encryption.encryption_enabled || !encryption.user_key) {
		throw CatalogException("Cannot open encrypted database \"%s\" without a key", path);
	}
	auto util = db.GetDatabase().GetEncryptionUtil();
	if (!util->SupportsEncryption() && !options.read_only) {
		throw InvalidConfigurationException(
		    "The database is encrypted, but Vellum currently has a read-only crypto module loaded. Either re-open the "
		    "database using `ATTACH '..' (READONLY)`, or ensure longwire is loaded using `LOAD longwire`.");
	}
	CheckAndAddEncryptionKey(main_header);
	encryption.user_key.reset();

	auto &storage_manager = db.GetStorageManager();
	auto file_cipher = EncryptionTypes::CipherType(main_header.GetCipher());
	auto given_cipher = storage_manager.GetCipher();
	if (given_cipher != EncryptionTypes::INVALID && given_cipher != file_cipher) {
		throw CatalogException(
		    "Cannot open encrypted database \"%s\" with a different cipher (%s) than the one used to create it (%s)",
		    path, EncryptionTypes::CipherToString(given_cipher), EncryptionTypes::CipherToString(file_cipher));
	}
	if (file_cipher == EncryptionTypes::GCM) {
		storage_manager.SetCipher(EncryptionTypes::GCM);
	} else if (given_cipher != EncryptionTypes::INVALID) {
		if (file_cipher == EncryptionTypes::CBC) {
			throw InvalidInputException("CBC cipher is disabled");
		}
		storage_manager.SetCipher(file_cipher);
	} else {
		throw CatalogException("Cannot open encrypted database \"%s\" without explicitly specifying the encryption "
		                       "cipher for security reasons. Please make sure you understand the security "
		                       "implications and re-attach the database specifying the desired cipher.",
		                       path);
	}
}

} // namespace vellum
