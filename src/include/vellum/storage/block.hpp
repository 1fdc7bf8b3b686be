#pragma once

#include "vellum/common/file_buffer.hpp"
#include "vellum/storage/storage_info.hpp"

namespace vellum {

class BlockManager;

//! One persistent block of a database file in memory: a buffer of type BLOCK that carries its
//! block id. Not synchronised; its block handle guards it.
class Block : public FileBuffer {
public:
	//! A buffer sized from the block manager's allocation and header sizes.
	Block(Allocator &allocator, block_id_t id, BlockManager &block_manager);
	Block(Allocator &allocator, block_id_t id, idx_t block_alloc_size, idx_t block_header_size);
	//! Takes over the memory of source (left empty), with the payload header_size bytes in.
	Block(FileBuffer &source, block_id_t id, idx_t block_header_size);

	block_id_t id;
};

} // namespace vellum
