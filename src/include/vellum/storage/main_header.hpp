#pragma once

#include "vellum/common/typedefs.hpp"

#include <cstring>

namespace vellum {

class FileHandle;
class QueryContext;
class ReadStream;
class WriteStream;

//! The first header block of a database file: the magic bytes, the file format version, the
//! flags, the writing engine's version texts and the encryption parameters. Written once at
//! creation (and once more by a format upgrade), never encrypted. Integers are little-endian.
struct MainHeader {
	static constexpr idx_t MAGIC_BYTE_SIZE = 4;
	//! The magic starts after the 8-byte checksum of the header block.
	static constexpr idx_t MAGIC_BYTE_OFFSET = 8;
	static constexpr const char *MAGIC_BYTES = "VELL";
	static constexpr idx_t FLAG_COUNT = 4;
	//! Bit 0 of the first flag word: the file is encrypted.
	static constexpr uint64_t ENCRYPTED_DATABASE_FLAG = 1;
	static constexpr idx_t MAX_VERSION_SIZE = 32;
	static constexpr idx_t DB_IDENTIFIER_LEN = 16;
	static constexpr idx_t ENCRYPTION_METADATA_LEN = 8;
	static constexpr idx_t CANARY_BYTE_SIZE = 8;
	//! The known text whose encryption lets a key be tested before anything else is read.
	static constexpr const char *CANARY = "VELLCNRY";

	//! The file format version (64 to 67 readable).
	uint64_t version_number = 0;
	uint64_t flags[FLAG_COUNT] = {0, 0, 0, 0};
	data_t library_version[MAX_VERSION_SIZE] = {};
	data_t source_id[MAX_VERSION_SIZE] = {};
	//! Byte 0 the key derivation function, byte 1 the additional-data flag, byte 2 the cipher,
	//! byte 3 zero, bytes 4-7 the key length.
	data_t encryption_metadata[ENCRYPTION_METADATA_LEN] = {};
	//! 16 random bytes: the salt of the key derivation.
	data_t db_identifier[DB_IDENTIFIER_LEN] = {};
	data_t encrypted_canary[CANARY_BYTE_SIZE] = {};

	bool IsEncrypted() const {
		return flags[0] & ENCRYPTED_DATABASE_FLAG;
	}
	void SetEncrypted() {
		flags[0] |= ENCRYPTED_DATABASE_FLAG;
	}
	uint8_t GetKeyDerivationFunction() const {
		return encryption_metadata[0];
	}
	uint8_t GetCipher() const {
		return encryption_metadata[2];
	}

	//! The magic, the fields, and the running engine's version texts; zeros in place of the
	//! encryption fields when the file is not encrypted.
	void Write(WriteStream &stream) const;
	//! IOException "The file is not a valid Vellum database file!" for a wrong magic, and the
	//! version error for a format this engine cannot read.
	static MainHeader Read(ReadStream &stream);
	//! IOException "The file \"%s\" exists, but it is not a valid Vellum database file!" unless
	//! the open file is at least 12 bytes long and carries the magic at offset 8.
	static void CheckMagicBytes(QueryContext context, FileHandle &handle);
};

//! A new main header of that format version with all flags clear.
MainHeader ConstructMainHeader(idx_t version_number);
//! Reads a main header from a 4096-byte header payload.
MainHeader DeserializeMainHeader(data_ptr_t bytes);

} // namespace vellum
