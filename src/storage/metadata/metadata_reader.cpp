#include "vellum/storage/metadata/metadata_reader.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"

#include <cstring>

namespace vellum {

namespace {

constexpr idx_t NEXT_POINTER_SIZE = sizeof(idx_t);

} // namespace

MetadataReader::MetadataReader(MetadataManager &manager_p, MetaBlockPointer pointer,
                               optional_ptr<vector<MetaBlockPointer>> read_pointers_p, BlockReaderType type_p)
    : manager(manager_p), type(type_p), next_pointer(pointer), has_next_block(true), read_pointers(read_pointers_p),
      index(0), offset(0), next_offset(pointer.offset), capacity(0) {
}

MetadataReader::MetadataReader(MetadataManager &manager_p, BlockPointer pointer)
    : MetadataReader(manager_p, MetadataManager::FromBlockPointer(pointer, manager_p.GetMetadataBlockSize())) {
}

MetadataReader::~MetadataReader() = default;

data_ptr_t MetadataReader::BasePtr() {
	return block.handle.Ptr() + index * manager.GetMetadataBlockSize();
}

data_ptr_t MetadataReader::Ptr() {
	return BasePtr() + offset;
}

void MetadataReader::ReadNextBlock(QueryContext context) {
	if (!has_next_block) {
		throw IOException("No more data remaining in MetadataReader");
	}
	if (read_pointers) {
		read_pointers->push_back(next_pointer);
	}
	auto pointer = type == BlockReaderType::KNOWN_BLOCKS ? manager.FromDiskPointer(next_pointer)
	                                                     : manager.RegisterDiskPointer(next_pointer);
	block = manager.Pin(context, pointer);
	current_pointer = pointer;
	index = pointer.slot;
	idx_t next_block;
	memcpy(&next_block, BasePtr(), NEXT_POINTER_SIZE);
	if (next_block == ~idx_t(0)) {
		has_next_block = false;
	} else {
		next_pointer = MetaBlockPointer(next_block, 0);
	}
	if (next_offset < NEXT_POINTER_SIZE) {
		next_offset = NEXT_POINTER_SIZE;
	}
	if (next_offset > manager.GetMetadataBlockSize()) {
		throw InternalException("next_offset cannot be bigger than block size");
	}
	offset = next_offset;
	next_offset = NEXT_POINTER_SIZE;
	capacity = manager.GetMetadataBlockSize();
}

void MetadataReader::ReadData(data_ptr_t buffer, idx_t read_size) {
	ReadData(QueryContext(), buffer, read_size);
}

void MetadataReader::ReadData(QueryContext context, data_ptr_t buffer, idx_t read_size) {
	if (read_size == 0) {
		return;
	}
	while (offset + read_size > capacity) {
		auto to_read = capacity - offset;
		if (to_read > 0) {
			memcpy(buffer, Ptr(), to_read);
			buffer += to_read;
			read_size -= to_read;
			offset += to_read;
		}
		ReadNextBlock(context);
	}
	memcpy(buffer, Ptr(), read_size);
	offset += read_size;
}

MetaBlockPointer MetadataReader::GetMetaBlockPointer() {
	if (capacity == 0) {
		throw InternalException("GetMetaBlockPointer called but there is no active pointer");
	}
	return manager.GetDiskPointer(current_pointer, uint32_t(offset));
}

vector<MetaBlockPointer> MetadataReader::GetRemainingBlocks(MetaBlockPointer last) {
	vector<MetaBlockPointer> result;
	while (has_next_block && (!last.IsValid() || next_pointer.block_pointer != last.block_pointer)) {
		result.push_back(next_pointer);
		ReadNextBlock(QueryContext());
	}
	return result;
}

} // namespace vellum
