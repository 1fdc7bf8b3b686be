#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/serializer/write_stream.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"

namespace vellum {

//! A byte stream over a chain of metadata sub-blocks: each sub-block starts with the pointer to
//! the next one (all ones at the end of the chain), values may straddle sub-blocks. Belongs to
//! one thread. Destroying it releases the pin only: Flush first to finish the chain.
class MetadataWriter : public WriteStream {
public:
	explicit MetadataWriter(MetadataManager &manager,
	                        optional_ptr<vector<MetaBlockPointer>> written_pointers = nullptr);
	MetadataWriter(const MetadataWriter &) = delete;
	MetadataWriter &operator=(const MetadataWriter &) = delete;
	~MetadataWriter() override;

	void WriteData(const_data_ptr_t buffer, idx_t write_size) override;

	//! The current position; a fresh writer allocates its first sub-block here, so a returned
	//! position always has room behind it.
	MetaBlockPointer GetMetaBlockPointer();
	BlockPointer GetBlockPointer();
	//! Zeroes the rest of the current sub-block and releases its pin.
	void Flush();
	//! Records the sub-blocks written from now on (and the current one, when it has room left).
	void SetWrittenPointers(optional_ptr<vector<MetaBlockPointer>> written_pointers);

	MetadataManager &GetManager() {
		return manager;
	}

protected:
	//! The source of new sub-blocks.
	virtual MetadataHandle NextHandle();

private:
	void NextBlock();
	data_ptr_t BasePtr();
	data_ptr_t Ptr();

private:
	MetadataManager &manager;
	MetadataHandle block;
	MetadataPointer current_pointer;
	optional_ptr<vector<MetaBlockPointer>> written_pointers;
	idx_t capacity;
	idx_t offset;
};

} // namespace vellum
