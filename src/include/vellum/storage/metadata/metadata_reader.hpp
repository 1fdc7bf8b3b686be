#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/serializer/read_stream.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"

namespace vellum {

//! Reads a chain of metadata sub-blocks back as one byte stream. Nothing is read until the
//! first ReadData. Belongs to one thread.
class MetadataReader : public ReadStream {
public:
	MetadataReader(MetadataManager &manager, MetaBlockPointer pointer,
	               optional_ptr<vector<MetaBlockPointer>> read_pointers = nullptr,
	               BlockReaderType type = BlockReaderType::KNOWN_BLOCKS);
	//! From an older block pointer (index storage).
	MetadataReader(MetadataManager &manager, BlockPointer pointer);
	~MetadataReader() override;

	void ReadData(data_ptr_t buffer, idx_t read_size) override;
	void ReadData(QueryContext context, data_ptr_t buffer, idx_t read_size) override;

	//! The current position. InternalException before the first sub-block was read.
	MetaBlockPointer GetMetaBlockPointer();
	//! The sub-blocks of the chain from the next one to be read up to (not including) `last`;
	//! the reader is left past them.
	vector<MetaBlockPointer> GetRemainingBlocks(MetaBlockPointer last = MetaBlockPointer());

	MetadataManager &GetMetadataManager() {
		return manager;
	}

private:
	//! IOException "No more data remaining in MetadataReader" at the end of the chain.
	void ReadNextBlock(QueryContext context);
	data_ptr_t BasePtr();
	data_ptr_t Ptr();

private:
	MetadataManager &manager;
	BlockReaderType type;
	MetadataHandle block;
	MetadataPointer current_pointer;
	MetaBlockPointer next_pointer;
	bool has_next_block;
	optional_ptr<vector<MetaBlockPointer>> read_pointers;
	idx_t index;
	idx_t offset;
	idx_t next_offset;
	idx_t capacity;
};

} // namespace vellum
