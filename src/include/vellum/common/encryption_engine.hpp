#pragma once

#include "vellum/common/typedefs.hpp"

#include <string>

namespace vellum {

class AttachedDatabase;
class DatabaseInstance;
class FileBuffer;

//! Encrypts and decrypts database blocks and spilled buffers with keys taken from the
//! instance's key manager. Every operation uses a fresh cipher state and a fresh random nonce;
//! decryption checks the authentication tag. No state of its own.
class EncryptionEngine {
public:
	static constexpr idx_t NONCE_SIZE = 16;
	static constexpr idx_t TAG_SIZE = 16;
	//! Nonce and tag of a spilled buffer.
	static constexpr idx_t TEMPORARY_METADATA_SIZE = 32;
	//! The key id of the instance's key for spilled buffers.
	static constexpr const char *TEMPORARY_KEY_ID = "temp_key";

	static const_data_ptr_t GetKeyFromCache(DatabaseInstance &db, const std::string &key_id);
	static bool ContainsKey(DatabaseInstance &db, const std::string &key_id);
	//! Stores the 32 bytes under the id unless it is taken; the bytes are wiped in both cases.
	static void AddKeyToCache(DatabaseInstance &db, data_ptr_t key, const std::string &key_id);
	//! Stores the 32 bytes under a new random id and returns it.
	static std::string AddKeyToCache(DatabaseInstance &db, data_ptr_t key);
	//! Creates the instance's key for spilled buffers unless it exists.
	static void AddTempKeyToCache(DatabaseInstance &db);

	//! Writes into target's memory: a random nonce at 0, the tag at 16, and the encrypted bytes
	//! from delta to the end of source (the checksum and the payload) at the same offsets.
	//! source keeps its plaintext.
	static void EncryptBlock(AttachedDatabase &db, const std::string &key_id, FileBuffer &source, FileBuffer &target,
	                         idx_t delta);
	//! Decrypts in place the payload_size + 8 bytes from delta of a block laid out as above and
	//! checks its tag; InvalidInputException when the tag does not match.
	static void DecryptBlock(AttachedDatabase &db, const std::string &key_id, data_ptr_t block, idx_t payload_size,
	                         idx_t delta);
	//! Encrypts size bytes in place with the instance's temporary key (AES-GCM) and fills the 32
	//! bytes of metadata: nonce, then tag.
	static void EncryptTemporaryBuffer(DatabaseInstance &db, data_ptr_t buffer, idx_t size, data_ptr_t metadata);
	static void DecryptTemporaryBuffer(DatabaseInstance &db, data_ptr_t buffer, idx_t size,
	                                   const_data_ptr_t metadata);
};

} // namespace vellum
