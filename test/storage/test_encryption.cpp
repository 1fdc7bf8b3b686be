#include "../helpers/test_database.hpp"
#include "../helpers/error_capture.hpp"
#include "event_table_helpers.hpp"
#include "storage_test_helpers.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/encryption_engine.hpp"
#include "vellum/common/encryption_key_manager.hpp"
#include "vellum/common/encryption_state.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/blob.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/storage/encryption/aes_cipher_state.hpp"
#include "vellum/storage/encryption/hash_state.hpp"
#include "vellum/storage/main_header.hpp"
#include "vellum/storage/single_file_block_manager.hpp"

#include <cstring>
#include <gtest/gtest.h>

namespace vellum {

namespace {

AttachOptions KeyOptions(const std::string &key, const std::string &cipher = std::string()) {
	std::map<std::string, Value> options {{"encryption_key", Value(key)}};
	if (!cipher.empty()) {
		options["encryption_cipher"] = Value(cipher);
	}
	return WithOptions(std::move(options));
}

void CreateSchema(AttachedDatabase &attached, const std::string &name) {
	CreateSchemaInfo info;
	info.schema = name;
	attached.GetCatalog().CreateSchema(CatalogTransaction::GetSystemTransaction(attached.GetDatabase()), info);
}

bool HasSchema(AttachedDatabase &attached, const std::string &name) {
	auto transaction = CatalogTransaction::GetSystemTransaction(attached.GetDatabase());
	return attached.GetCatalog().GetSchema(transaction, name, OnEntryNotFound::RETURN_NULL) != nullptr;
}

//! Creates an encrypted file holding the schema "secret_schema".
void CreateEncryptedFile(const std::string &path, const std::string &key, const std::string &cipher = std::string()) {
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto attached = AttachFile(db, path, KeyOptions(key, cipher));
	CreateSchema(*attached, "secret_schema");
	ForceCheckpoint(*attached);
}

bool Contains(const std::vector<char> &bytes, const std::string &text) {
	return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

} // namespace

TEST(DatabaseEncryption, RoundTripsAnEncryptedFile) {
	TempDirectory temp;
	auto path = temp.Join("encrypted.db");
	CreateEncryptedFile(path, "correct horse battery staple");
	auto bytes = ReadFileBytes(path);
	EXPECT_EQ(std::string(bytes.data() + 8, 4), "VELL") << "the main header stays readable";
	EXPECT_FALSE(Contains(bytes, "secret_schema")) << "the catalog is not stored in the clear";
	// the main header names the derivation, the cipher and the key length
	EXPECT_EQ(bytes[116], char(EncryptionTypes::PBKDF2));
	EXPECT_EQ(bytes[118], char(EncryptionTypes::GCM));
	uint32_t key_length;
	memcpy(&key_length, bytes.data() + 120, sizeof(key_length));
	EXPECT_EQ(key_length, 32u);

	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto attached = AttachFile(db, path, KeyOptions("correct horse battery staple"));
	EXPECT_TRUE(HasSchema(*attached, "secret_schema"));
	auto &catalog = static_cast<VellCatalog &>(attached->GetCatalog());
	EXPECT_TRUE(catalog.GetIsEncrypted());
	EXPECT_TRUE(catalog.IsEncrypted());
	EXPECT_EQ(catalog.GetEncryptionCipher(), "GCM");
	EXPECT_TRUE(EncryptionEngine::ContainsKey(db, catalog.GetEncryptionKeyId()));
	// further checkpoints stay readable
	CreateSchema(*attached, "second_schema");
	ForceCheckpoint(*attached);
	attached.reset();
	auto again_instance = OpenTestInstance();
	auto &again = *again_instance;
	auto reopened = AttachFile(again, path, KeyOptions("correct horse battery staple"));
	EXPECT_TRUE(HasSchema(*reopened, "second_schema"));
}

TEST(DatabaseEncryption, TableDataRoundTripsAndIsAuthenticated) {
	TempDirectory temp;
	auto path = temp.Join("rows.db");
	constexpr idx_t ROWS = 20000;
	WriteEventsFile(path, ROWS, KeyOptions("table key", "CTR"));
	auto bytes = ReadFileBytes(path);
	EXPECT_FALSE(Contains(bytes, "event 1234")) << "row values are not stored in the clear";
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		auto attached = AttachFile(db, path, KeyOptions("table key", "CTR"));
		ExpectEvents(EventsTable(*attached), ROWS);
	}
	// damage in the last block (column data) is found when that block is read
	FlipByte(path, bytes.size() - 5000);
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto attached = AttachFile(db, path, KeyOptions("table key", "CTR"));
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { ScanEvents(EventsTable(*attached)); }),
	          "Computed AES tag differs from read AES tag, are you using the right key?");
}

TEST(DatabaseEncryption, RefusesWrongOrMissingKeys) {
	TempDirectory temp;
	auto path = temp.Join("keys.db");
	CreateEncryptedFile(path, "right key");
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		EXPECT_EQ(ErrorMessage<IOException>([&]() { AttachFile(db, path, KeyOptions("wrong key")); }),
		          "Wrong encryption key used to open the database file");
	}
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		EXPECT_EQ(ErrorMessage<CatalogException>([&]() { AttachFile(db, path); }),
		          "Cannot open encrypted database \"" + path + "\" without a key");
	}
	auto plain = temp.Join("plain.db");
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		AttachFile(db, plain);
	}
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	EXPECT_EQ(ErrorMessage<CatalogException>([&]() { AttachFile(db, plain, KeyOptions("some key")); }),
	          "A key is explicitly specified, but database \"" + plain + "\" is not encrypted");
}

TEST(DatabaseEncryption, DetectsTamperedBlocks) {
	TempDirectory temp;
	for (auto cipher : {"GCM", "CTR"}) {
		SCOPED_TRACE(cipher);
		auto path = temp.Join(std::string("tamper_") + cipher + ".db");
		CreateEncryptedFile(path, "key", cipher);
		auto original = ReadFileBytes(path);
		struct Case {
			const char *name;
			idx_t offset;
		};
		// the payload of block 0, its stored tag, and the payload of database header 1
		for (auto &test_case : {Case {"block payload", 12288 + 1000}, Case {"block tag", 12288 + 20},
		                        Case {"header payload", 4096 + 100}}) {
			SCOPED_TRACE(test_case.name);
			WriteFileBytes(path, original);
			FlipByte(path, test_case.offset);
			auto db_instance = OpenTestInstance();
			auto &db = *db_instance;
			EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { AttachFile(db, path, KeyOptions("key", cipher)); }),
			          "Computed AES tag differs from read AES tag, are you using the right key?");
		}
	}
}

TEST(DatabaseEncryption, SettlesTheCipher) {
	TempDirectory temp;
	auto gcm = temp.Join("gcm.db");
	auto ctr = temp.Join("ctr.db");
	CreateEncryptedFile(gcm, "key");
	CreateEncryptedFile(ctr, "key", "CTR");
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		auto attached = AttachFile(db, ctr, KeyOptions("key", "ctr"));
		EXPECT_TRUE(HasSchema(*attached, "secret_schema"));
		EXPECT_EQ(attached->GetStorageManager().GetCipher(), EncryptionTypes::CTR);
	}
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		EXPECT_EQ(ErrorMessage<CatalogException>([&]() { AttachFile(db, ctr, KeyOptions("key")); }),
		          "Cannot open encrypted database \"" + ctr +
		              "\" without explicitly specifying the encryption cipher for security reasons. Please make sure "
		              "you understand the security implications and re-attach the database specifying the desired "
		              "cipher.");
	}
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		EXPECT_EQ(ErrorMessage<CatalogException>([&]() { AttachFile(db, ctr, KeyOptions("key", "GCM")); }),
		          "Cannot open encrypted database \"" + ctr +
		              "\" with a different cipher (GCM) than the one used to create it (CTR)");
	}
	auto db_instance = OpenTestInstance();
	auto &db = *db_instance;
	auto attached = AttachFile(db, gcm, KeyOptions("key"));
	EXPECT_EQ(attached->GetStorageManager().GetCipher(), EncryptionTypes::GCM) << "GCM needs no explicit cipher";
}

TEST(DatabaseEncryption, Base64KeysDeriveTheirDecodedBytes) {
	data_t salt[16];
	memset(salt, 7, sizeof(salt));
	data_t from_text[32];
	data_t from_base64[32];
	std::string raw = "raw key bytes!";
	std::string encoded = "cmF3IGtleSBieXRlcyE=";
	ASSERT_EQ(Blob::FromBase64(encoded), raw);
	auto raw_copy = raw;
	EncryptionKeyManager::DeriveKey(raw_copy, salt, from_text);
	EXPECT_TRUE(raw_copy.empty()) << "the given key is wiped";
	EncryptionKeyManager::DeriveKey(encoded, salt, from_base64);
	EXPECT_EQ(memcmp(from_text, from_base64, 32), 0);
	data_t other_salt[16] = {};
	data_t salted[32];
	auto again = raw;
	EncryptionKeyManager::DeriveKey(again, other_salt, salted);
	EXPECT_NE(memcmp(from_text, salted, 32), 0) << "the salt changes the key";
	EXPECT_EQ(ErrorMessage<ConversionException>([&]() { Blob::FromBase64("abc"); }),
	          "Could not decode string \"abc\" as base64: length must be a multiple of 4");
}

TEST(DatabaseEncryption, EveryWriteTakesAFreshNonce) {
	TempDirectory temp;
	auto path = temp.Join("nonce.db");
	CreateEncryptedFile(path, "key");
	auto first = ReadFileBytes(path);
	{
		auto db_instance = OpenTestInstance();
		auto &db = *db_instance;
		auto attached = AttachFile(db, path, KeyOptions("key"));
		ForceCheckpoint(*attached);
		ForceCheckpoint(*attached);
	}
	auto second = ReadFileBytes(path);
	// database header 1 was rewritten: a new nonce
	EXPECT_NE(std::string(first.data() + 4096, 16), std::string(second.data() + 4096, 16));
}

TEST(AESCipherState, AuthenticatesBothModes) {
	data_t key[32];
	data_t nonce[16];
	for (idx_t i = 0; i < 32; i++) {
		key[i] = data_t(i);
	}
	memset(nonce, 3, sizeof(nonce));
	for (auto cipher : {EncryptionTypes::GCM, EncryptionTypes::CTR}) {
		SCOPED_TRACE(EncryptionTypes::CipherToString(cipher));
		std::string plain = "a message of some length, not a multiple of sixteen";
		std::string data = plain;
		data_t tag[16];
		AESCipherState encrypt(cipher, 32);
		encrypt.InitializeEncryption(nonce, 16, key, 32);
		encrypt.Process(const_data_ptr_cast(data.data()), data.size(), data_ptr_cast(&data[0]), data.size());
		encrypt.Finalize(nullptr, 0, tag, 16);
		EXPECT_NE(data, plain);

		auto decrypt_with = [&](std::string ciphertext, const data_t *use_key, data_t *use_tag) {
			AESCipherState decrypt(cipher, 32);
			decrypt.InitializeDecryption(nonce, 16, use_key, 32);
			decrypt.Process(const_data_ptr_cast(ciphertext.data()), ciphertext.size(),
			                data_ptr_cast(&ciphertext[0]), ciphertext.size());
			decrypt.Finalize(nullptr, 0, use_tag, 16);
			return ciphertext;
		};
		EXPECT_EQ(decrypt_with(data, key, tag), plain);
		auto tampered = data;
		tampered[3] ^= 1;
		EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { decrypt_with(tampered, key, tag); }),
		          "Computed AES tag differs from read AES tag, are you using the right key?");
		data_t other_key[32];
		memcpy(other_key, key, 32);
		other_key[0] ^= 1;
		EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { decrypt_with(data, other_key, tag); }),
		          "Computed AES tag differs from read AES tag, are you using the right key?");
	}
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { AESCipherState(EncryptionTypes::GCM, 20); }),
	          "Invalid AES key length for GCM");
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { EncryptionTypes::StringToCipher("cbc"); }),
	          "CBC encryption is disabled");
	EXPECT_EQ(EncryptionTypes::StringToCipher("gcm"), EncryptionTypes::GCM);
	EXPECT_EQ(EncryptionTypes::StringToCipher("aes"), EncryptionTypes::INVALID);
	AESCipherStateFactory factory;
	EXPECT_TRUE(factory.SupportsEncryption()) << "nonces come from the operating system";
	data_t random_a[16] = {};
	data_t random_b[16] = {};
	factory.CreateEncryptionState(EncryptionTypes::GCM, 32)->GenerateRandomData(random_a, 16);
	factory.CreateEncryptionState(EncryptionTypes::GCM, 32)->GenerateRandomData(random_b, 16);
	EXPECT_NE(memcmp(random_a, random_b, 16), 0);
}

TEST(HashState, ComputesStandardDigests) {
	char hex[64];
	SHA256State sha256;
	sha256.AddString("abc");
	sha256.FinishHex(hex);
	EXPECT_EQ(std::string(hex, 64), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
	SHA1State sha1;
	sha1.AddString("abc");
	sha1.FinishHex(hex);
	EXPECT_EQ(std::string(hex, 40), "a9993e364706816aba3e25717850c26c9cd0d89d");
	EXPECT_EQ(ComputeSha256Hash("abc").size(), 32u);
	EXPECT_EQ(ErrorMessage<std::runtime_error>(
	              [&]() { IsValidSha256Signature("key", std::string(255, 'x'), std::string(32, 'y')); }),
	          "Invalid input lengths, expected signature length 256, got 255, hash length 32, got 32");
}

} // namespace vellum
