#include "vellum/storage/metadata/metadata_writer.hpp"

#include "vellum/common/file_buffer.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"

#include <cstring>

namespace vellum {

namespace {

constexpr idx_t NEXT_POINTER_SIZE = sizeof(idx_t);

} // namespace

MetadataWriter::MetadataWriter(MetadataManager &manager_p, optional_ptr<vector<MetaBlockPointer>> written_pointers_p)
    : manager(manager_p), written_pointers(written_pointers_p), capacity(0), offset(0) {
}

MetadataWriter::~MetadataWriter() = default;

MetadataHandle MetadataWriter::NextHandle() {
	return manager.AllocateHandle();
}

data_ptr_t MetadataWriter::BasePtr() {
	return block.handle.Ptr() + current_pointer.slot * manager.GetMetadataBlockSize();
}

data_ptr_t MetadataWriter::Ptr() {
	return BasePtr() + offset;
}

void MetadataWriter::NextBlock() {
	auto new_handle = NextHandle();
	if (capacity > 0) {
		// link the current sub-block to the new one
		idx_t next = new_handle.pointer.ToRaw();
		memcpy(BasePtr(), &next, NEXT_POINTER_SIZE);
	}
	block = std::move(new_handle);
	current_pointer = block.pointer;
	offset = NEXT_POINTER_SIZE;
	capacity = manager.GetMetadataBlockSize();
	idx_t end_of_chain = ~idx_t(0);
	memcpy(BasePtr(), &end_of_chain, NEXT_POINTER_SIZE);
	if (written_pointers) {
		written_pointers->push_back(manager.GetDiskPointer(current_pointer));
	}
}

void MetadataWriter::WriteData(const_data_ptr_t buffer, idx_t write_size) {
	if (write_size == 0) {
		return;
	}
	while (offset + write_size > capacity) {
		auto to_copy = capacity - offset;
		if (to_copy > 0) {
			memcpy(Ptr(), buffer, to_copy);
			buffer += to_copy;
			write_size -= to_copy;
			offset += to_copy;
		}
		NextBlock();
	}
	memcpy(Ptr(), buffer, write_size);
	offset += write_size;
}

MetaBlockPointer MetadataWriter::GetMetaBlockPointer() {
	if (offset >= capacity) {
		NextBlock();
	}
	return manager.GetDiskPointer(current_pointer, uint32_t(offset));
}

BlockPointer MetadataWriter::GetBlockPointer() {
	return MetadataManager::ToBlockPointer(GetMetaBlockPointer(), manager.GetMetadataBlockSize());
}

void MetadataWriter::Flush() {
	if (offset < capacity) {
		memset(Ptr(), 0, capacity - offset);
	}
	block.handle.Destroy();
}

void MetadataWriter::SetWrittenPointers(optional_ptr<vector<MetaBlockPointer>> written_pointers_p) {
	written_pointers = written_pointers_p;
	if (written_pointers && capacity > 0 && offset < capacity) {
		written_pointers->push_back(manager.GetDiskPointer(current_pointer));
	}
}

} // namespace vellum
