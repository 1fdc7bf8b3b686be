#include "vellum/storage/block.hpp"

#include "vellum/storage/block_manager.hpp"

namespace vellum {

Block::Block(Allocator &allocator, block_id_t id_p, BlockManager &block_manager)
    : FileBuffer(allocator, FileBufferType::BLOCK, block_manager.GetBlockSize(),
                 block_manager.GetBlockHeaderSize()),
      id(id_p) {
}

Block::Block(Allocator &allocator, block_id_t id_p, idx_t block_alloc_size, idx_t block_header_size)
    : FileBuffer(allocator, FileBufferType::BLOCK, block_alloc_size - block_header_size, block_header_size),
      id(id_p) {
}

Block::Block(FileBuffer &source, block_id_t id_p, idx_t block_header_size)
    : FileBuffer(source, FileBufferType::BLOCK, block_header_size), id(id_p) {
}

} // namespace vellum
