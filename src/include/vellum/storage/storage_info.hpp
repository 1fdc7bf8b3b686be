#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

class Deserializer;
class Serializer;

//! The id of a block: blocks of a database file count from 0, in-memory buffers take ids from
//! FIRST_TRANSIENT_BLOCK_ID upward.
using block_id_t = int64_t;

//! No block.
static constexpr block_id_t INVALID_BLOCK = -1;
//! The first id above every block of a database file (2^62 + 96); ids from here upward are
//! transient: the block lives in memory and, when it must survive eviction, in temporary storage.
static constexpr block_id_t FIRST_TRANSIENT_BLOCK_ID = 4611686018427388000LL;
//! The default size of one block allocation, header included.
static constexpr idx_t DEFAULT_BLOCK_ALLOC_SIZE = 262144;
//! The default block header: the checksum.
static constexpr idx_t DEFAULT_BLOCK_HEADER_SIZE = 8;
//! The block header of an encrypted database file: nonce, tag and checksum.
static constexpr idx_t DEFAULT_ENCRYPTION_BLOCK_HEADER_SIZE = 40;
//! The vector size every database file is written with.
static constexpr idx_t STORAGE_VECTOR_SIZE = 2048;
//! The default number of rows of a row group (60 vectors).
static constexpr idx_t DEFAULT_ROW_GROUP_SIZE = 122880;

//! Sizes and limits of the database file.
struct Storage {
	//! The three header blocks at the start of a file are this large each.
	static constexpr idx_t FILE_HEADER_SIZE = 4096;
	//! Where block 0 starts: after the main header and the two database headers.
	static constexpr idx_t BLOCK_START = FILE_HEADER_SIZE * 3;
	static constexpr idx_t MIN_BLOCK_ALLOC_SIZE = 16384;
	static constexpr idx_t MAX_BLOCK_ALLOC_SIZE = 262144;
	static constexpr idx_t MAX_BLOCK_HEADER_SIZE = 128;

	//! InvalidInputException unless the size is a power of two from 16384 to 262144.
	static void VerifyBlockAllocSize(idx_t block_alloc_size);
	//! InvalidInputException unless the size is a multiple of 8 from 8 to 128.
	static void VerifyBlockHeaderSize(idx_t block_header_size);
};

//! A byte position inside the usable area of a block: the older pointer form, still used by
//! index storage and table entries of older files.
struct BlockPointer {
	BlockPointer() : block_id(INVALID_BLOCK), offset(0) {
	}
	BlockPointer(block_id_t block_id, uint32_t offset) : block_id(block_id), offset(offset) {
	}

	block_id_t block_id;
	uint32_t offset;

	bool IsValid() const {
		return block_id != INVALID_BLOCK;
	}
	bool operator==(const BlockPointer &other) const {
		return block_id == other.block_id && offset == other.offset;
	}

	//! 100 "block_id", 101 "offset" (left out when 0).
	void Serialize(Serializer &serializer) const;
	static BlockPointer Deserialize(Deserializer &deserializer);
};

//! A position inside a chain of metadata sub-blocks, as stored: `block_pointer` holds the block
//! id in bits 0-55 and the sub-block index in bits 56-63 (all ones: no pointer), `offset` the
//! byte position inside the sub-block.
struct MetaBlockPointer {
	static constexpr idx_t INVALID_POINTER = ~idx_t(0);

	MetaBlockPointer() : block_pointer(INVALID_POINTER), offset(0) {
	}
	MetaBlockPointer(idx_t block_pointer, uint32_t offset) : block_pointer(block_pointer), offset(offset) {
	}

	idx_t block_pointer;
	uint32_t offset;

	bool IsValid() const {
		return block_pointer != INVALID_POINTER;
	}
	//! The block id: the low 56 bits; INVALID_BLOCK for the invalid pointer.
	block_id_t GetBlockId() const;
	//! The sub-block index: the high 8 bits.
	uint32_t GetBlockIndex() const;
	bool operator==(const MetaBlockPointer &other) const {
		return block_pointer == other.block_pointer && offset == other.offset;
	}

	//! 100 "block_pointer" and 101 "offset", each left out when 0.
	void Serialize(Serializer &serializer) const;
	static MetaBlockPointer Deserialize(Deserializer &deserializer);
};

} // namespace vellum
