#include "vellum/storage/database_header.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/serializer/read_stream.hpp"
#include "vellum/common/serializer/write_stream.hpp"
#include "vellum/storage/main_header.hpp"
#include "vellum/storage/storage_info.hpp"

namespace vellum {

void DatabaseHeader::Write(WriteStream &stream) const {
	stream.Write<uint64_t>(iteration);
	stream.Write<uint64_t>(meta_block);
	stream.Write<uint64_t>(free_list);
	stream.Write<uint64_t>(block_count);
	stream.Write<uint64_t>(block_alloc_size);
	stream.Write<uint64_t>(vector_size);
	stream.Write<uint64_t>(serialization_compatibility);
}

DatabaseHeader DatabaseHeader::Read(const MainHeader &main_header, ReadStream &stream) {
	DatabaseHeader header;
	header.iteration = stream.Read<uint64_t>();
	header.meta_block = stream.Read<uint64_t>();
	header.free_list = stream.Read<uint64_t>();
	header.block_count = stream.Read<uint64_t>();
	header.block_alloc_size = stream.Read<uint64_t>();
	if (header.block_alloc_size == 0) {
		header.block_alloc_size = DEFAULT_BLOCK_ALLOC_SIZE;
	}
	header.vector_size = stream.Read<uint64_t>();
	if (header.vector_size == 0) {
		header.vector_size = STORAGE_VECTOR_SIZE;
	}
	if (header.vector_size != STORAGE_VECTOR_SIZE) {
		throw IOException("Cannot read database file: Vellum's compiled vector size is %llu bytes, but the file has "
		                  "a vector size of %llu bytes.",
		                  STORAGE_VECTOR_SIZE, header.vector_size);
	}
	if (main_header.version_number == 64) {
		// format 64 predates the field: its data is serialization version 1
		header.serialization_compatibility = 1;
	} else {
		header.serialization_compatibility = stream.Read<uint64_t>();
	}
	return header;
}

DatabaseHeader DeserializeDatabaseHeader(const MainHeader &main_header, data_ptr_t bytes) {
	MemoryStream stream(bytes, Storage::FILE_HEADER_SIZE);
	return DatabaseHeader::Read(main_header, stream);
}

} // namespace vellum
